// Host commands from a test under Wine: every character of the command reaches sh, the
// exit code comes back, and a command that takes seconds is waited for to its end.
#include <gtest/gtest.h>

#include <windows.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
