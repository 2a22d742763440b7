// The main of every test program. Before any test it leaves the file named by
// Q9_START_ANNOUNCEMENT (a host path), so that scripts/wine-run can tell a program that
// Wine ended before it ran from a program that ran and failed; and no key is down when
// the tests begin.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include "keys_left_down.h"
#include "unique_handle.h"

namespace {

void AnnounceStart()
{
    wchar_t hostPath[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_START_ANNOUNCEMENT", hostPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    // Wine shows the host's root as drive Z:.
    std::wstring path = L"Z:" + std::wstring(hostPath, length);
    for (wchar_t &c : path)
        if (c == L'/') c = L'\\';
    classlib::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

}  // namespace

int main(int argc, char **argv)
{
    AnnounceStart();
    testsupport::ReleaseKeysLeftDown();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
