#include "xdotool_input.h"

#include <fstream>
#include <vector>
#include "test_process.h"

namespace testsupport {

namespace {
// Wine runs native programs given by their Unix path on drive Z: (the Unix root).
constexpr const wchar_t *kShell = L"Z:\\bin\\sh";

std::wstring NextMarkerName()
{
    static unsigned counter = 0;
    return L"q9-xdotool-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".done";
}
}  // namespace

unsigned long long X11WindowOf(HWND topLevel)
{
    // Wine's X11 driver keeps the X window of every top-level window in this property.
    return reinterpret_cast<UINT_PTR>(::GetPropW(topLevel, L"__wine_x11_whole_window"));
}

XdotoolRun::XdotoolRun(const std::wstring &arguments)
{
    const std::wstring name = NextMarkerName();
    marker_ = L"Z:\\tmp\\" + name;
    ::DeleteFileW(marker_.c_str());
    // The exit code is written to a temporary name first and renamed, so a reader never
    // sees a half-written marker.
    std::wstring commandLine = L"sh -c \"xdotool " + arguments + L"; echo $? > /tmp/" + name + L".part && mv /tmp/" +
                               name + L".part /tmp/" + name + L"\"";
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    started_ = ::CreateProcessW(kShell, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    if (started_) {
        if (info.hThread) ::CloseHandle(info.hThread);
        if (info.hProcess) ::CloseHandle(info.hProcess);
    }
}

XdotoolRun::~XdotoolRun()
{
    if (started_) wait(std::chrono::seconds(15));
    ::DeleteFileW(marker_.c_str());
}

std::optional<int> XdotoolRun::exitCode() const
{
    if (!started_) return std::nullopt;
    std::ifstream in(std::string(marker_.begin(), marker_.end()));
    int code = 0;
    if (!(in >> code)) return std::nullopt;
    return code;
}

std::optional<int> XdotoolRun::wait(std::chrono::milliseconds timeout) const
{
    std::optional<int> code;
    PumpUntil([&] { return (code = exitCode()).has_value(); }, timeout);
    return code;
}

int RunXdotool(const std::wstring &arguments)
{
    XdotoolRun run(arguments);
    return run.wait().value_or(-1);
}

std::wstring FocusCommand(HWND topLevel)
{
    return L"windowfocus --sync " + std::to_wstring(X11WindowOf(topLevel));
}

bool TypeKeys(HWND topLevel, const std::wstring &keys)
{
    if (!X11WindowOf(topLevel)) return false;
    return RunXdotool(FocusCommand(topLevel) + L" key --delay 30 " + keys) == 0;
}

bool ClickWindow(HWND topLevel, int x, int y)
{
    const auto window = X11WindowOf(topLevel);
    if (!window) return false;
    return RunXdotool(L"mousemove --sync --window " + std::to_wstring(window) + L" " + std::to_wstring(x) + L" " +
                      std::to_wstring(y) + L" click 1") == 0;
}

}  // namespace testsupport
