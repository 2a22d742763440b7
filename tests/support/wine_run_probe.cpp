// A test program for tests/support/wine_run_test.sh: each run adds a line to the host file
// named by Q9_PROBE_RUNS, and its one test fails.
#include <gtest/gtest.h>

#include <windows.h>
#include <fstream>
#include <string>

TEST(Probe, Fails)
{
    wchar_t hostPath[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_PROBE_RUNS", hostPath, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    std::wstring path = L"Z:" + std::wstring(hostPath, length);
    for (wchar_t &c : path)
        if (c == L'/') c = L'\\';
    std::ofstream(std::string(path.begin(), path.end()), std::ios::app) << "run\n";
    FAIL() << "the probe fails by design";
}
