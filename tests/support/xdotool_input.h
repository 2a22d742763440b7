// Real input from the X server, typed or clicked with xdotool, for tests under Wine.
// Keys reach a Wine window only while it has the X focus, so typing focuses first.
#pragma once
#include <windows.h>
#include <chrono>
#include <optional>
#include <string>
#include "host_command.h"

namespace testsupport {

// The X11 window behind a top-level Wine window; 0 when there is none.
unsigned long long X11WindowOf(HWND topLevel);

// One run of xdotool, started at construction (a host command: see host_command.h).
class XdotoolRun {
public:
    explicit XdotoolRun(const std::wstring &arguments);

    bool started() const { return run_.started(); }
    // xdotool's exit code once it has ended.
    std::optional<int> exitCode() const { return run_.exitCode(); }
    // Waits (pumping this thread's messages) for the end; the exit code, or nothing.
    std::optional<int> wait(std::chrono::milliseconds timeout = kHostCommandTimeout) const { return run_.wait(timeout); }
    void reportTimeout(std::chrono::milliseconds timeout) const { run_.reportTimeout(timeout); }

private:
    HostCommand run_;
};

// Runs xdotool with `arguments` to the end; its exit code, or -1.
int RunXdotool(const std::wstring &arguments);

// "windowfocus --sync <X window of topLevel>", ready to be followed by more commands.
std::wstring FocusCommand(HWND topLevel);
// Focuses `topLevel` and types `keys` (xdotool key names such as L"Return Escape").
bool TypeKeys(HWND topLevel, const std::wstring &keys);
// Where a key typed now would go, for a failure's message: the foreground window, the
// active and focus windows of `topLevel`'s thread, and whether it is enabled.
std::string KeyboardFocusReport(HWND topLevel);
// Types Return to a box and waits 5 s for it to close. Seen twice on a loaded machine
// pinned to two processors: a Return typed to a box Wine had just shown never reached
// it. The box is Wine's own, so the key was lost on the way; it is typed once more, and
// said on stderr with where the keyboard's input went. Not for a box over a window that
// captures keys: there a lost Return is the fault under test.
bool CloseBoxWithReturn(HWND box);
// A left click at (x, y) in `topLevel`'s window coordinates.
bool ClickWindow(HWND topLevel, int x, int y);
// xdotool commands that hold `key` (an xdotool key name) down past the X server's
// auto-repeat delay (about 0.6 s), so that its press repeats, and then release it.
std::wstring HoldKeyCommand(const std::wstring &key);

}  // namespace testsupport
