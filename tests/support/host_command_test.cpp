// Host commands from a test under Wine: every character of the command reaches sh, the
// exit code comes back, a command that takes seconds is waited for to its end, and the
// test's own handles outlive a command.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_command.h"
#include "host_path.h"

namespace {

using testsupport::HostCommand;
using testsupport::RunHostCommand;
using testsupport::ShellQuoted;

std::wstring TemporaryFile()
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"hct", 0, name);
    return name;
}

std::string FileBytes(const std::wstring &path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(HostCommand, EveryCharacterOfTheCommandReachesTheShell)
{
    const std::wstring texts[] = {
        L"plain words",
        L"double \" quote and \\\" escaped one",
        L"back\\slashes\\\\ at the end\\\\",
        L"single ' quote, $HOME, `date`, ; and &",
        L"\u00e9t\u00e9 \u65e5\u672c",
    };
    for (const std::wstring &text : texts) {
        const std::wstring file = TemporaryFile();
        const std::string hostFile = testsupport::UnixPath(file);
        ASSERT_FALSE(hostFile.empty());
        EXPECT_TRUE(RunHostCommand("printf %s " + ShellQuoted(testsupport::Utf8(text)) + " >" + ShellQuoted(hostFile)));
        EXPECT_EQ(FileBytes(file), testsupport::Utf8(text));
        ::DeleteFileW(file.c_str());
    }
}

TEST(HostCommand, GivesTheCommandsExitCode)
{
    HostCommand failing("echo why >&2; exit 3");
    ASSERT_TRUE(failing.started());
    EXPECT_EQ(failing.wait(), 3);
    EXPECT_FALSE(RunHostCommand("false"));
    EXPECT_TRUE(RunHostCommand("true"));
}

// A busy machine takes seconds to start sh and xdotool through Wine.
TEST(HostCommand, WaitsForACommandThatTakesSeconds)
{
    EXPECT_TRUE(RunHostCommand("sleep 4"));
}

// Wine starts a host program without process or thread handles, yet its CreateProcessW
// leaves whatever its stack held in the thread's handle: closing that closed a handle of
// the test (seen: a file's lock, gone while the program under test opened the file). The
// stack below this frame is filled with the values of the test's handles first, so that
// the leftover names one of them.
__attribute__((noinline)) void FillStackWith(const std::vector<HANDLE> &handles)
{
    volatile std::uintptr_t stack[8192];
    for (size_t i = 0; i < sizeof stack / sizeof stack[0]; ++i)
        stack[i] = reinterpret_cast<std::uintptr_t>(handles[i % handles.size()]);
}

TEST(HostCommand, LeavesTheTestsHandlesOpen)
{
    std::vector<HANDLE> events;
    for (int i = 0; i < 512; ++i) events.push_back(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    for (int run = 0; run < 3; ++run) {
        FillStackWith(events);
        EXPECT_TRUE(RunHostCommand("true"));
    }
    size_t closed = 0;
    for (HANDLE event : events) {
        DWORD flags = 0;
        if (!::GetHandleInformation(event, &flags)) ++closed;
        else ::CloseHandle(event);
    }
    EXPECT_EQ(closed, 0u) << "a host command closed handles of the test";
}

}  // namespace
