// Files and links at paths past MAX_PATH below the INF folder. The system's final path of
// a handle is not to be had everywhere there (Wine gives none from 268 characters on,
// that is from Windows paths of 264 characters), so the sweep must tell where a file
// lies some other way.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "file_system_link.h"
#include "inf_sweep_fixture.h"
#include "long_paths.h"

namespace {

using namespace infsweeptest;
using testsupport::Extended;

class InfSweepLongPathTest : public InfSweepLinkTest {
protected:
    // A path of exactly `length` characters below the INF folder's q9long, its folders
    // made: 44-character folders as long as they leave 20 to 64 characters for the name,
    // which is `fill` repeated and `extension`.
    std::wstring longPath(size_t length, wchar_t fill, const std::wstring &extension)
    {
        std::wstring path = InfFolder() + L"\\q9long\\";
        makeFolder(Extended(path));
        for (wchar_t folder = L'a'; path.size() + 45 + 20 <= length; ++folder) {
            path += std::wstring(44, folder) + L"\\";
            makeFolder(Extended(path));
        }
        return path + std::wstring(length - path.size() - extension.size(), fill) + extension;
    }
};

struct LongCase {
    size_t length;
    wchar_t fill;
    bool matching;
    const char *what;
};

TEST_F(InfSweepLongPathTest, DeletesMatchingFilesAtAnyPathLength)
{
    const std::vector<LongCase> cases = {
        {250, L'p', true, "short of MAX_PATH"},
        {263, L'p', true, "final path of 267 characters"},
        {264, L'p', true, "final path of 268 characters, where Wine gives none"},
        {265, L'p', true, "just past that"},
        {300, L'p', true, "300 characters"},
        {300, L'q', false, "300 characters, no id"},
        {520, L'p', true, "ten folders down"},
    };
    std::vector<std::wstring> paths;
    for (const auto &c : cases) {
        const std::wstring path = longPath(c.length, c.fill, L".inf");
        ASSERT_EQ(path.size(), c.length);
        paths.push_back(placeFileAt(Extended(path), c.matching ? InfText(kId) : InfText("USB\\VID_1234&PID_0001")));
    }

    runSweep();

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Exists(paths[i]), !cases[i].matching) << cases[i].length << " characters: " << cases[i].what;
}

TEST_F(InfSweepLongPathTest, PassesOverLinksOutOfTheInfFolderAtLongPaths)
{
    const auto outside = placeOutside(L"oem90.inf");
    const std::wstring fileLink = longPath(300, L'l', L".inf");
    ASSERT_TRUE(MakeHostLink(linkAt(Extended(fileLink)), outside));
    const std::wstring folderLink = longPath(290, L'd', L"");
    ASSERT_TRUE(MakeHostLink(linkAt(Extended(folderLink)), OutsideFolder()));
    ASSERT_EQ(FileBytes(Extended(folderLink + L"\\oem90.inf")), InfText(kId));
    const std::wstring inside = placeFileAt(Extended(longPath(300, L'p', L".inf")), InfText(kId));

    runSweep();

    EXPECT_EQ(FileBytes(outside), InfText(kId)) << "the sweep deleted through a link";
    EXPECT_EQ(FileBytes(Extended(fileLink)), InfText(kId)) << "the file link is passed over, not removed";
    EXPECT_FALSE(Exists(inside));
}

}  // namespace
