// Runs the real Q9Setting.exe against the simulated keyboard, with a stand-in for the
// monitor's hidden window created in the test process.
#pragma once
#include <windows.h>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "classlib.h"
#include "keyboard_fixture.h"
#include "kb_control_codes.h"
#include "monitor_standin.h"
#include "q9_records.h"
#include "test_process.h"

namespace testsupport {

class SettingsProgramTest : public KeyboardTest {
public:
    // The request sequence of one read-back of active profile `profile`; with
    // `modeFirstSet` the keyboard was not in the required mode yet.
    static std::vector<std::uint32_t> readBackCodes(bool modeFirstSet);
    // The request sequence of reading every profile (at the start, on the keyboard's
    // arrival): the two not active first, then the active one, left selected.
    static std::vector<std::uint32_t> readEveryProfileCodes(bool modeFirstSet);
    // The request sequence of writing the current profile to the keyboard, and of that
    // write followed by the read-back.
    static std::vector<std::uint32_t> writeCodes();
    static std::vector<std::uint32_t> writeAndReadBackCodes();
    // A key code's four bytes, as the keyboard's tables hold them.
    static std::vector<std::uint8_t> CodeBytes(tagQ9_KEYCODE code)
    {
        return {code.type, code.data[0], code.data[1], code.data[2]};
    }
    // The texts of a message box of the program, in the order of its children.
    static std::wstring messageBoxText(HWND box);

protected:
    void TearDown() override;

    // Starts Q9Setting.exe; true when its main window showed up.
    bool startProgram();
    // A stand-in monitor, then the program, settled after its start: the start's two
    // messages to the monitor and its requests to the keyboard are cleared.
    void startRunningWithMonitor();
    // A visible dialog of the program other than the `known` windows, within `timeout`.
    HWND waitForDialog(std::initializer_list<HWND> known, std::chrono::milliseconds timeout = std::chrono::seconds(8));
    // Clicks the main window at `point` (window coordinates) and waits for the dialog the
    // click opens, and a little more so that it has painted; nullptr (and a test
    // failure) when none shows.
    HWND clickForDialog(POINT point);
    // The program's message box owned by `owner` (nullptr: any owner), within `timeout`.
    HWND waitForMessageBox(HWND owner, std::chrono::milliseconds timeout);
    // The text of the program's message box owned by the main window, once it shows
    // within `timeout`; the box is closed with Enter. Nothing when no box showed.
    std::optional<std::wstring> closeMainWindowMessage(std::chrono::milliseconds timeout);
    // The keyboard refuses to say which profile is active, however often asked, then a stand-in monitor and
    // the program: the main window keeps the current profile the registry names.
    void startWithActiveProfileRefused();
    // Pumps this thread (so the stand-in receives) until the monitor has `n` messages.
    bool waitForMonitorMessages(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Sends WM_DEVICECHANGE with a device-interface broadcast naming `name`.
    // Waits at most `timeout` for the answer.
    LRESULT sendInterfaceChange(UINT eventType, const std::wstring &name,
                                std::chrono::milliseconds timeout = std::chrono::seconds(5));

    tagQ9_SETTINGINFO storedSettings();

    // The folder Q9Setting.exe is started from: the build's own unless a test sets up
    // a copy of the suite elsewhere.
    std::wstring programFolder = DistFolder();
    std::unique_ptr<MonitorStandIn> monitor;
    std::unique_ptr<ChildProcess> program;
    HWND window = nullptr;
};

// Copies the folder `from` into `to` (both ending in a backslash), subfolders included.
bool CopyFolder(const std::wstring &from, const std::wstring &to);

// The keyboard's interface name as the system reports it.
extern const wchar_t *const kKeyboardInterfaceName;

}  // namespace testsupport
