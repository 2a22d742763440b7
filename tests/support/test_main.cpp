// The main of every test program. Before any test it leaves the file named by
// Q9_START_ANNOUNCEMENT (a host path), so that scripts/wine-run can tell a program that
// Wine ended before it ran from a program that ran and failed; once the tests are over it
// writes their result there, which scripts/wine-run takes when Wine's loader fails on
// its way out after the program has ended. No key is down when the tests begin, and a
// skipped test fails the program.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdio>
#include <string>
#include "keys_left_down.h"
#include "unique_handle.h"

namespace {

// The announcement file (empty when none was asked for).
std::wstring AnnouncementPath()
{
    wchar_t hostPath[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_START_ANNOUNCEMENT", hostPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    // Wine shows the host's root as drive Z:.
    std::wstring path = L"Z:" + std::wstring(hostPath, length);
    for (wchar_t &c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Leaves the announcement file holding `text` (nothing, at the start).
void Announce(const std::string &text)
{
    const std::wstring path = AnnouncementPath();
    if (path.empty()) return;
    classlib::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file || text.empty()) return;
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int main(int argc, char **argv)
{
    Announce({});
    testsupport::ReleaseKeysLeftDown();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // A test that skips can never fail, so a skip is a failure here.
    if (const int skipped = testing::UnitTest::GetInstance()->skipped_test_count(); skipped > 0) {
        std::printf("%d test(s) skipped: a skip counts as a failure\n", skipped);
        std::fflush(stdout);
        result = 1;
    }
    Announce("result " + std::to_string(result) + "\n");
    return result;
}
