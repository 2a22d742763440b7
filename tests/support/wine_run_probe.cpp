// A test program for tests/support/wine_run_test.sh: each run adds a line to the host file
// named by Q9_PROBE_RUNS, and its one test fails, or passes when Q9_PROBE_PASSES is set,
// or skips when Q9_PROBE_SKIPS is set.
// With Q9_PROBE_EXIT_AFTER=N the process ends with status N once main has returned, as a
// loader that fails on the way out leaves it.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool Set(const wchar_t *name) { return ::GetEnvironmentVariableW(name, nullptr, 0) > 0; }

const bool kExitAfterRegistered = [] {
    std::atexit([] {
        wchar_t value[16] = {};
        if (::GetEnvironmentVariableW(L"Q9_PROBE_EXIT_AFTER", value, 16) > 0)
            ::ExitProcess(static_cast<UINT>(std::wcstoul(value, nullptr, 10)));
    });
    return true;
}();

}  // namespace

TEST(Probe, FailsUnlessAskedToPass)
{
    wchar_t hostPath[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_PROBE_RUNS", hostPath, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    std::wstring path = L"Z:" + std::wstring(hostPath, length);
    for (wchar_t &c : path)
        if (c == L'/') c = L'\\';
    std::ofstream(std::string(path.begin(), path.end()), std::ios::app) << "run\n";
    if (Set(L"Q9_PROBE_SKIPS")) GTEST_SKIP() << "the probe skips when asked";
    if (!Set(L"Q9_PROBE_PASSES")) FAIL() << "the probe fails by design";
}
