// The sweep's start: it loads no windowing library. Wine spends tens of milliseconds
// bringing user32 (and with it gdi32 and win32u) into a new process, longer than the
// sweep takes over most INF folders.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>
#include "host_command.h"
#include "test_process.h"
#include "unique_handle.h"

namespace {

std::wstring FileNameOf(std::wstring path)
{
    path = path.substr(path.find_last_of(L"\\/") + 1);
    std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return path;
}

// The file names of the modules a program loads from its start to its end, as a debugger
// is told of them; false when it cannot be run to its end that way.
bool ModulesLoadedBy(const std::wstring &program, std::vector<std::wstring> &modules, DWORD &exitCode)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                          nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << testsupport::Utf8(program) << ", error " << ::GetLastError();
        return false;
    }
    classlib::UniqueHandle process(info.hProcess), thread(info.hThread);
    for (;;) {
        DEBUG_EVENT event{};
        if (!::WaitForDebugEvent(&event, 20000)) {
            ADD_FAILURE() << "no debug event within 20 s, error " << ::GetLastError();
            ::TerminateProcess(process.get(), 1);
            return false;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) ::CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT: {
            wchar_t name[MAX_PATH] = {};
            if (::GetMappedFileNameW(process.get(), event.u.LoadDll.lpBaseOfDll, name, MAX_PATH))
                modules.push_back(FileNameOf(name));
            else
                modules.push_back(L"(unnamed)");
            if (event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            // The first breakpoint is the debugger's own; anything else is the program's.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            exitCode = event.u.ExitProcess.dwExitCode;
            ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            return true;
        default:
            break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
}

TEST(InfSweepStart, LoadsNoWindowingLibrary)
{
    std::vector<std::wstring> modules;
    DWORD exitCode = 1;
    ASSERT_TRUE(ModulesLoadedBy(testsupport::DistFolder() + L"InfSweep.exe", modules, exitCode));
    EXPECT_EQ(exitCode, 0u);
    // It did load something, or the debugger heard of nothing at all.
    EXPECT_NE(std::find(modules.begin(), modules.end(), L"kernel32.dll"), modules.end());
    for (const wchar_t *windowing : {L"user32.dll", L"gdi32.dll", L"win32u.dll"}) {
        EXPECT_EQ(std::find(modules.begin(), modules.end(), windowing), modules.end())
            << "the sweep loaded " << testsupport::Utf8(windowing);
    }
}

}  // namespace
