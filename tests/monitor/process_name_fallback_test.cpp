// The foreground program's name where its modules cannot be listed: a 64-bit program
// seen from the 32-bit monitor, or a program that refuses to have its memory read.
// The name then comes from the process's image and must be the one the module list
// gives wherever that list can be had.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <chrono>
#include <string>
#include "auto_switch.h"
#include "case_name.h"
#include "test_process.h"

using namespace std::chrono_literals;

namespace {

const std::wstring kProgram = L"monitor_foreground_program.exe";

// True once the process has refused the access that listing its modules needs.
bool RefusesModuleListing(DWORD processId)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    ::CloseHandle(process);
    return false;
}

TEST(ProcessModuleNameFallback, AProcessThatRefusesMemoryReadIsNamedByItsImage)
{
    testsupport::ChildProcess child(testsupport::TestsFolder() + kProgram, L"--hidden --deny-memory-read");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return RefusesModuleListing(child.id()); }, 10s));
    EXPECT_EQ(LowerCase(GetProcessModuleName(child.id())), kProgram);
    EXPECT_EQ(LowerCase(ProcessImageBaseName(child.id())), kProgram);
}

struct NameCase {
    const char *what;
    const wchar_t *fileName;
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

const NameCase kNames[] = {
    {"lower case", L"game.exe"},
    {"mixed case", L"Game.EXE"},
    {"spaces and two dots", L"My Game v1.2.exe"},
};

class ProcessNameSourcesTest : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"q9 process names " + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override
    {
        ::DeleteFileW(copy_.c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }
    std::wstring copyAs(const wchar_t *fileName)
    {
        copy_ = folder_ + fileName;
        ::CopyFileW((testsupport::TestsFolder() + kProgram).c_str(), copy_.c_str(), FALSE);
        return copy_;
    }

private:
    std::wstring folder_, copy_;
};

TEST_P(ProcessNameSourcesTest, ModuleListAndImageGiveTheSameName)
{
    const NameCase &c = GetParam();
    std::wstring moduleName;
    {
        testsupport::ChildProcess child(copyAs(c.fileName), L"--hidden");
        ASSERT_TRUE(child.started());
        // The module list is complete once the process has loaded; until then the
        // image name stands in.
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] {
                HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, child.id());
                HMODULE first = nullptr;
                DWORD needed = 0;
                wchar_t name[MAX_PATH] = {};
                const bool listed = process && ::EnumProcessModules(process, &first, sizeof first, &needed) &&
                                    needed >= sizeof first && ::GetModuleBaseNameW(process, first, name, MAX_PATH) > 0;
                if (process) ::CloseHandle(process);
                return listed;
            },
            10s));
        moduleName = GetProcessModuleName(child.id());
        EXPECT_EQ(ProcessImageBaseName(child.id()), c.fileName);
        child.terminate();
        child.wait(5s);
    }
    EXPECT_EQ(moduleName, c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Names, ProcessNameSourcesTest, ::testing::ValuesIn(kNames), testsupport::CaseName<NameCase>);

TEST(ProcessModuleNameFallback, AProcessThatDoesNotExistHasNoImageName)
{
    EXPECT_EQ(ProcessImageBaseName(0xFFFFFFF0u), L"");
    EXPECT_EQ(GetProcessModuleName(0xFFFFFFF0u), UNKNOWN_MODULE_NAME);
}

}  // namespace
