// The help file beside the programs, and the main window's help button opening it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main_window_layout.h"
#include "settings_program_fixture.h"
#include "unique_handle.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

// Reads the file's bytes into one string; a missing or unreadable file yields an empty string,
// because the stream then gives no characters.
std::string ReadWhole(const std::wstring &path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HelpFile, IsACompiledHelpFileWithEveryPage)
{
    const std::string chm = ReadWhole(DistFolder() + L"help.chm");
    // An empty result means the file is missing, so this check stops the test before the signature
    // and name checks run on nothing.
    ASSERT_GE(chm.size(), 0x60u) << "help.chm is missing or empty";
    EXPECT_EQ(chm.substr(0, 4), "ITSF");
    // The directory of a compiled help file lists its files by name, uncompressed.
    for (const char *page : {"/index.html", "/keys.html", "/macro_keys.html", "/profiles.html", "/reset.html",
                             "/monitor.html", "/style.css", "/toc.hhc"})
        EXPECT_NE(chm.find(page), std::string::npos) << page << " is not in help.chm";
}

// Ends every process in `ids`, waiting up to 5 s for each to exit; an id that can no longer be
// opened is skipped.
void EndProcesses(const std::vector<DWORD> &ids)
{
    for (DWORD id : ids) {
        classlib::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
        if (!process) continue;
        ::TerminateProcess(process.get(), 0);
        ::WaitForSingleObject(process.get(), 5000);
    }
}

class HelpButton : public SettingsProgramTest {
protected:
    // Ends any help viewer the test started before the base teardown, so none outlive the test.
    void TearDown() override
    {
        EndProcesses(ProcessesNamed(L"hh.exe"));
        SettingsProgramTest::TearDown();
    }
};

TEST_F(HelpButton, OpensTheHelpViewer)
{
    // Viewers left from earlier runs are ended first, so the wait below only succeeds for one this
    // click starts.
    EndProcesses(ProcessesNamed(L"hh.exe"));
    startRunningWithMonitor();
    const SkinRect &help = FixedButtonLayout[FIXED_HELP].rect;
    ASSERT_TRUE(ClickWindow(window, (help.left + help.right) / 2, (help.top + help.bottom) / 2));
    EXPECT_TRUE(PumpUntil([] { return !ProcessesNamed(L"hh.exe").empty(); }, std::chrono::seconds(10)))
        << "no help viewer started";
    // The viewer runs as its own process, so the settings window must still be open.
    EXPECT_TRUE(::IsWindow(window)) << "the settings window closed";
}

}  // namespace
}  // namespace testsupport
