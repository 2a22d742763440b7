// Child processes and windows of other processes, for tests where programs meet.
#pragma once
#include <windows.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "unique_handle.h"

namespace testsupport {

// The folder of the shipped programs (dist) and of the test programs.
std::wstring DistFolder();
std::wstring TestsFolder();
// Where the tests keep their screenshots (made when missing, with a trailing backslash):
// build/<triplet>/screenshots/, under scripts/wine-tests the session's own subfolder, so
// that sessions side by side never take each other's pictures.
std::wstring ScreenshotsFolder();
// A folder of the running test's own under TestsFolder()\`area` (made when missing, with
// a trailing backslash), named by its suite, name and case: tests that run side by side
// in other sessions never share it, nor the programs they start from it.
std::wstring TestWorkFolder(const std::wstring &area);

// CreateProcessW of `program` with `commandLine` (its first word the program's name).
// Wine itself sometimes fails to bring a new process up when the machine is busy: the
// new process ends before it runs and CreateProcessW reports ERROR_INTERNAL_ERROR. Only
// that failure is tried again, three tries in all; any other error is the answer. Every
// failed try is reported on stderr with the program and its error, and the error of the
// last try is left in GetLastError().
bool StartProcess(const std::wstring &program, const std::wstring &commandLine, PROCESS_INFORMATION &info);

// One try of StartProcess: CreateProcessW with the program, its writable command line
// and the process information to fill; false with the error in GetLastError(). The tests
// of the tries pass their own, which counts the tries or plays Wine's failure.
using CreateProcessTry = std::function<bool(const std::wstring &program, wchar_t *commandLine, PROCESS_INFORMATION &info)>;
bool StartProcess(const std::wstring &program, const std::wstring &commandLine, PROCESS_INFORMATION &info,
                  const CreateProcessTry &tryCreate);
// The try StartProcess makes by default: CreateProcessW itself.
bool CreateProcessOnce(const std::wstring &program, wchar_t *commandLine, PROCESS_INFORMATION &info);

class ChildProcess {
public:
    // Starts `program` (a full path) with `arguments`; check started() afterwards (when it
    // did not start, GetLastError() and startError() hold why, and stderr says so).
    ChildProcess(const std::wstring &program, const std::wstring &arguments = L"");
    bool started() const { return static_cast<bool>(process_); }
    DWORD startError() const { return startError_; }
    DWORD id() const { return id_; }
    // The exit code, or nothing when it has not ended within `timeout`.
    std::optional<DWORD> wait(std::chrono::milliseconds timeout);
    // For a failure's message: "it runs" or "it ended with exit code 0x...".
    std::string state();
    // The program file's name, without its folder ("Q9Mon.exe").
    std::wstring fileName() const;
    void terminate();
    ~ChildProcess();

private:
    classlib::UniqueHandle process_;
    std::wstring program_;
    DWORD id_ = 0;
    DWORD startError_ = 0;
};

// Ids of the running processes whose program file is `fileName` (any case).
std::vector<DWORD> ProcessesNamed(const std::wstring &fileName);

// A top-level window with this title (and class, when given), within `timeout`.
HWND WaitForWindow(const wchar_t *title, const wchar_t *windowClass, std::chrono::milliseconds timeout);
// The top-level window titled `title` (hidden ones too) of `process` itself, never one
// of another process, once it answers a message: its creation is over. Waits `timeout`
// for the window and 5 s for the answer; when either fails, nullptr, and `why` says what
// became of the program (ended, and how; its window gone or silent; another program's
// window of that name; other running processes of its program file, when it ended).
HWND WaitForAnsweringWindow(ChildProcess &process, const wchar_t *title, std::chrono::milliseconds timeout,
                            std::string &why);
// The visible top-level windows of process `pid` with this class (any class: nullptr),
// in the system's order.
std::vector<HWND> VisibleProcessWindows(DWORD pid, const wchar_t *windowClass);
// A visible top-level window of process `pid` with this class, within `timeout`.
HWND WaitForProcessWindow(DWORD pid, const wchar_t *windowClass, std::chrono::milliseconds timeout);
// The same, owned by no other window: a program's main window, never a box it shows
// over it (a box is of the dialog class too, and stands first in the system's order).
HWND WaitForProcessMainWindow(DWORD pid, const wchar_t *windowClass, std::chrono::milliseconds timeout);
// Runs this thread's message queue for `duration`.
void PumpMessages(std::chrono::milliseconds duration);
// Waits, pumping messages, until `done()` holds or `timeout` passes; returns done().
template <typename Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        PumpMessages(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
