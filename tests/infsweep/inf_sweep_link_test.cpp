// Links that lead out of the INF folder, there before the sweep or swapped in while it
// runs, made from the host side: the sweep deletes nothing outside the folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "file_system_link.h"
#include "inf_sweep_fixture.h"
#include "while_sweep_reads.h"

namespace {

using namespace infsweeptest;

TEST_F(InfSweepLinkTest, DoesNotFollowALinkOutOfTheInfFolder)
{
    const auto outside = placeOutside(L"oem70.inf");
    const auto inside = placeFile(L"oem71.inf", InfText(kId));
    const std::wstring link = linkAt(InfFolder() + L"\\q9link");
    ASSERT_TRUE(MakeHostLink(link, OutsideFolder()));
    ASSERT_TRUE(IsReparsePoint(link)) << "Wine shows a host link to a folder as a reparse point";
    ASSERT_TRUE(Exists(link + L"\\oem70.inf")) << "the link does not lead to the outside folder";

    runSweep();

    EXPECT_TRUE(Exists(outside)) << "the sweep went through the link";
    EXPECT_FALSE(Exists(inside));
}

TEST_F(InfSweepLinkTest, PassesOverAFileLinkToAFileOutside)
{
    const auto outside = placeOutside(L"ext_target.inf");
    const auto inside = placeFile(L"oem72.inf", InfText(kId));
    const std::wstring link = linkAt(InfFolder() + L"\\ext_link.inf");
    ASSERT_TRUE(MakeHostLink(link, outside));
    ASSERT_FALSE(IsReparsePoint(link)) << "Wine shows a host link to a file as a plain file";
    ASSERT_EQ(FileBytes(link), InfText(kId)) << "the link does not lead to the outside file";

    runSweep();

    EXPECT_EQ(FileBytes(outside), InfText(kId)) << "the sweep deleted through the link";
    EXPECT_EQ(FileBytes(link), InfText(kId)) << "the link is passed over, not removed";
    EXPECT_FALSE(Exists(inside));
}

// The folder is listed as a plain folder, and replaced by a link to the outside folder
// while the sweep reads an earlier entry of the same listing.
TEST_F(InfSweepLinkTest, DoesNotEnterASubfolderSwappedForALinkAfterItWasListed)
{
    const auto outside = placeOutside(L"oem80.inf");
    const std::wstring parent = hostRemovedFolder(L"q9swap");
    // Listed in the order of their names.
    const std::wstring reading = parent + L"\\a_reading.inf";
    const std::wstring swapped = parent + L"\\b_sub";
    placeFileAt(swapped + L"\\oem80.inf", InfText(kId));
    const auto after = placeFileAt(parent + L"\\c_after.inf", InfText(kId));
    ASSERT_TRUE(MakeEndlessFile(reading));

    WhileSweepReads host(reading,
                         "mv " + HostWord(swapped) + " " + HostWord(swapped + L".aside") + "\nln -s \"$(realpath -e -- " +
                             HostWord(OutsideFolder()) + ")\" " + HostWord(swapped),
                         EndTheRead());
    runSweep();
    ASSERT_TRUE(host.succeeded()) << "the folder was not swapped while the sweep read the file before it";
    ASSERT_TRUE(IsReparsePoint(swapped));

    EXPECT_EQ(FileBytes(outside), InfText(kId)) << "the sweep went through the swapped folder";
    EXPECT_FALSE(Exists(after)) << "the sweep did not go on after the swapped folder";
}

// The file is checked and read as the folder's own entry; while it is read, its name is
// replaced by a link to a matching file outside, and then the id appears in it.
TEST_F(InfSweepLinkTest, DeletesTheFileItCheckedNotWhatItsNameLeadsToAfterwards)
{
    const auto outside = placeOutside(L"oem81.inf");
    const std::wstring folder = hostRemovedFolder(L"q9check");
    const std::wstring checked = folder + L"\\oem81.inf";
    ASSERT_TRUE(MakeEndlessFile(checked));

    WhileSweepReads host(checked,
                         "ln -s \"$(realpath -e -- " + HostWord(outside) + ")\" " + HostWord(folder + L"\\swap") +
                             "\nmv -T " + HostWord(folder + L"\\swap") + " " + HostWord(checked),
                         WriteAheadOfTheRead(kId));
    runSweep();
    ASSERT_TRUE(host.succeeded()) << "the file was not swapped while the sweep read it";

    EXPECT_EQ(FileBytes(outside), InfText(kId)) << "the sweep deleted what the checked file's name led to";
}

}  // namespace
