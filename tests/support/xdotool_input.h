// Real input from the X server, typed or clicked with xdotool, for tests under Wine.
// Keys reach a Wine window only while it has the X focus, so typing focuses first.
#pragma once
#include <windows.h>
#include <chrono>
#include <optional>
#include <string>

namespace testsupport {

// The X11 window behind a top-level Wine window; 0 when there is none.
unsigned long long X11WindowOf(HWND topLevel);

// One run of xdotool, started at construction. Wine hands out no process handle for
// native programs, so the run reports its end through a marker file.
class XdotoolRun {
public:
    explicit XdotoolRun(const std::wstring &arguments);
    ~XdotoolRun();
    XdotoolRun(const XdotoolRun &) = delete;
    XdotoolRun &operator=(const XdotoolRun &) = delete;

    bool started() const { return started_; }
    // xdotool's exit code once it has ended.
    std::optional<int> exitCode() const;
    // Waits (pumping this thread's messages) for the end; the exit code, or nothing.
    std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

private:
    std::wstring marker_;  // Windows path of the marker file
    bool started_ = false;
};

// Runs xdotool with `arguments` to the end; its exit code, or -1.
int RunXdotool(const std::wstring &arguments);

// "windowfocus --sync <X window of topLevel>", ready to be followed by more commands.
std::wstring FocusCommand(HWND topLevel);
// Focuses `topLevel` and types `keys` (xdotool key names such as L"Return Escape").
bool TypeKeys(HWND topLevel, const std::wstring &keys);
// A left click at (x, y) in `topLevel`'s window coordinates.
bool ClickWindow(HWND topLevel, int x, int y);

}  // namespace testsupport
