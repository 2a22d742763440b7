/*
 * Starts child programs and waits for windows of other processes while pumping this thread's
 * message queue, so the test's own windows keep answering. StartProcess repeats CreateProcessW
 * through a replaceable try function. ChildProcess owns the started process handle, and its wait,
 * state and destructor build on it. The window searches poll through PumpUntil, which calls
 * PumpMessages between checks, and their failure texts come from EndedText and OthersRunningText.
 */
#include "test_process.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>
#include "app_name.h"
#include "host_command.h"

namespace testsupport {

std::wstring TestsFolder() { return classlib::ExecutableFolder(); }
std::wstring DistFolder() { return TestsFolder() + L"..\\dist\\"; }

std::wstring ScreenshotsFolder()
{
    std::wstring folder = TestsFolder() + L"..\\screenshots\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // The session name must fit in 15 characters: when it does not, the call returns the size it
    // needs (16 or more), and no session subfolder is used.
    wchar_t session[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_WINE_SESSION", session, 16);
    if (length > 0 && length < 16) {
        folder += L"session-" + std::wstring(session, length) + L"\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    return folder;
}

std::wstring TestWorkFolder(const std::wstring &area)
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Slashes from parameterized names become underscores so the name stays one folder:
    // Played/StartProcessTries with AreCountedAndTheLastOnesResultIsTheAnswer/WineFailsOnce gives
    // Played_StartProcessTries_AreCountedAndTheLastOnesResultIsTheAnswer_WineFailsOnce.
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "outside a test";
    std::replace(name.begin(), name.end(), '/', '_');
    // The parent is made first because CreateDirectoryW makes only the last folder of a path.
    const std::wstring parent = TestsFolder() + area + L"\\";
    ::CreateDirectoryW(parent.c_str(), nullptr);
    const std::wstring folder = parent + FromUtf8(name) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

namespace {
constexpr int kStartTries = 3;
}  // namespace

bool CreateProcessOnce(const std::wstring &program, wchar_t *commandLine, PROCESS_INFORMATION &info)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return ::CreateProcessW(program.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info) != FALSE;
}

bool StartProcess(const std::wstring &program, const std::wstring &commandLine, PROCESS_INFORMATION &info)
{
    return StartProcess(program, commandLine, info, CreateProcessOnce);
}

bool StartProcess(const std::wstring &program, const std::wstring &commandLine, PROCESS_INFORMATION &info,
                  const CreateProcessTry &tryCreate)
{
    DWORD error = 0;
    for (int attempt = 1; attempt <= kStartTries; ++attempt) {
        // Each try gets a fresh writable copy, because CreateProcessW may change its command-line
        // buffer; the pushed 0 ends the string.
        std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
        buffer.push_back(0);
        info = PROCESS_INFORMATION{};
        if (tryCreate(program, buffer.data(), info)) return true;
        // The error is taken before fprintf can change it, and SetLastError after the loop hands
        // it back.
        error = ::GetLastError();
        const bool wineFailedToStartIt = error == ERROR_INTERNAL_ERROR;
        std::fprintf(stderr, "starting %s: CreateProcessW failed with error %lu (try %d of %d)%s\n",
                     Utf8(commandLine).c_str(), error, attempt, kStartTries,
                     wineFailedToStartIt && attempt < kStartTries ? ", Wine could not start it: trying again" : "");
        std::fflush(stderr);
        // Any other error stops at once. Wine's failure sleeps 200, 400 and 600 ms after tries 1,
        // 2 and 3.
        if (!wineFailedToStartIt) break;
        ::Sleep(200 * attempt);
    }
    ::SetLastError(error);
    return false;
}

ChildProcess::ChildProcess(const std::wstring &program, const std::wstring &arguments) : program_(program)
{
    // The path is quoted as the first word so spaces in it stay one word: C:\a b\x.exe with -q
    // gives "C:\a b\x.exe" -q.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    PROCESS_INFORMATION info{};
    if (StartProcess(program, commandLine, info)) {
        ::CloseHandle(info.hThread);
        // Only the process handle is kept, so started() holds exactly when StartProcess succeeded.
        process_.reset(info.hProcess);
        id_ = info.dwProcessId;
    } else {
        startError_ = ::GetLastError();
    }
}

std::optional<DWORD> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    if (!process_) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        DWORD code = STILL_ACTIVE;
        // The exit code is asked for only once the handle is signalled, so a process that really
        // exited with STILL_ACTIVE is still reported as ended.
        if (::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process_.get(), &code))
            return code;
        // The deadline is checked after one poll, so a timeout of 0 still reports a process that
        // has already ended.
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        // Keep this thread's windows answering while the child runs.
        HANDLE process = process_.get();
        ::MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_ALLINPUT);
        // The wait ends when the process ends, when input arrives, or after 10 ms; then the queue
        // is emptied.
        PumpMessages(std::chrono::milliseconds(0));
    }
}

// With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
// whole.
std::wstring ChildProcess::fileName() const { return program_.substr(program_.find_last_of(L"\\/") + 1); }

void ChildProcess::terminate()
{
    // Only a process still running is ended, with exit code 1, and it is given up to 5 s to go.
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), 5000);
    }
}

ChildProcess::~ChildProcess() { terminate(); }

HWND WaitForWindow(const wchar_t *title, const wchar_t *windowClass, std::chrono::milliseconds timeout)
{
    HWND found = nullptr;
    PumpUntil([&] { return (found = ::FindWindowW(windowClass, title)) != nullptr; }, timeout);
    return found;
}

namespace {
// The top-level windows titled `title` (hidden ones too), each with its process.
std::vector<std::pair<HWND, DWORD>> TitledWindows(const wchar_t *title)
{
    std::vector<std::pair<HWND, DWORD>> windows;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, nullptr, title); w; w = ::FindWindowExW(nullptr, w, nullptr, title)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        windows.emplace_back(w, pid);
    }
    return windows;
}

std::string EndedText(std::optional<DWORD> code)
{
    char text[64];
    std::snprintf(text, sizeof text, "it ended with exit code 0x%lX", code.value_or(0));
    return text;
}

// A program that ends at once may have found another copy of itself running.
std::string OthersRunningText(const ChildProcess &process)
{
    std::string text;
    for (DWORD pid : ProcessesNamed(process.fileName()))
        if (pid != process.id()) text += (text.empty() ? "" : ", ") + std::to_string(pid);
    return "; other processes of " + Utf8(process.fileName()) + ": " + (text.empty() ? "none" : text);
}
}  // namespace

std::string ChildProcess::state()
{
    if (!process_) return "it did not start";
    const std::optional<DWORD> code = wait(std::chrono::milliseconds(0));
    return code ? EndedText(code) : "it runs";
}

std::vector<DWORD> ProcessesNamed(const std::wstring &fileName)
{
    std::vector<DWORD> ids;
    classlib::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
        if (_wcsicmp(entry.szExeFile, fileName.c_str()) == 0) ids.push_back(entry.th32ProcessID);
    return ids;
}

HWND WaitForAnsweringWindow(ChildProcess &process, const wchar_t *title, std::chrono::milliseconds timeout,
                            std::string &why)
{
    HWND own = nullptr;
    std::optional<DWORD> ended;
    PumpUntil(
        [&] {
            // Windows of other processes are ignored here; among the child's windows with this
            // title, the last one found is kept.
            for (const auto &[window, pid] : TitledWindows(title))
                if (pid == process.id()) own = window;
            // Polling also stops once the child has ended, and ended keeps its exit code for the
            // failure text.
            return own || (ended = process.wait(std::chrono::milliseconds(0))).has_value();
        },
        timeout);
    if (!own) {
        if (ended) {
            why = EndedText(ended) + " before its window appeared" + OthersRunningText(process);
        } else {
            why = "its window did not appear within " + std::to_string(timeout.count()) + " ms";
            for (const auto &[window, pid] : TitledWindows(title)) why += "; process " + std::to_string(pid) + " has one";
        }
        return nullptr;
    }
    DWORD_PTR ignored = 0;
    if (::SendMessageTimeoutW(own, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored)) return own;
    // The send's error is kept before the calls below can change it, and it ends every failure
    // text.
    const DWORD error = ::GetLastError();
    if ((ended = process.wait(std::chrono::milliseconds(0))))
        why = EndedText(ended) + " once its window had appeared";
    else if (!::IsWindow(own))
        why = "its window went away while it runs";
    else
        why = "its window did not answer within 5 s";
    why += " (error " + std::to_string(error) + ")";
    return nullptr;
}

namespace {
struct ProcessWindowSearch {
    DWORD pid;
    const wchar_t *windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM context)
{
    auto *search = reinterpret_cast<ProcessWindowSearch *>(context);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    // Returning TRUE keeps EnumWindows going through every top-level window.
    if (pid != search->pid || !::IsWindowVisible(window)) return TRUE;
    if (search->windowClass) {
        wchar_t name[256] = {};
        ::GetClassNameW(window, name, 256);
        if (std::wstring(name) != search->windowClass) return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}
}  // namespace

std::vector<HWND> VisibleProcessWindows(DWORD pid, const wchar_t *windowClass)
{
    ProcessWindowSearch search{pid, windowClass, {}};
    ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForProcessWindow(DWORD pid, const wchar_t *windowClass, std::chrono::milliseconds timeout)
{
    HWND found = nullptr;
    PumpUntil(
        [&] {
            const std::vector<HWND> windows = VisibleProcessWindows(pid, windowClass);
            // The first window in enumeration order is taken, which may be a box owned by the main
            // window.
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeout);
    return found;
}

HWND WaitForProcessMainWindow(DWORD pid, const wchar_t *windowClass, std::chrono::milliseconds timeout)
{
    HWND found = nullptr;
    PumpUntil(
        [&] {
            for (HWND window : VisibleProcessWindows(pid, windowClass))
                if (!::GetWindow(window, GW_OWNER)) found = window;
            return found != nullptr;
        },
        timeout);
    return found;
}

void PumpMessages(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // With a zero duration the queue is emptied once and nothing waits; otherwise each pass
        // sleeps up to 5 ms or until input arrives.
        if (duration.count() > 0) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace testsupport
