// Tests of the real monitor program: it runs as its own process against the simulated
// keyboard, and the test process plays the settings program's window.
#pragma once
#include <windows.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "host_command.h"
#include "keyboard_fixture.h"
#include "mark_program.h"
#include "q9_records.h"
#include "test_process.h"

namespace monitortest {

// A window of the test that registers with the monitor as the settings program does
// and records what the monitor tells it.
class SettingsStandIn {
public:
    SettingsStandIn();
    ~SettingsStandIn();
    HWND window() const { return window_; }

    int profileChanged = 0;        // WM_SETTING_PROFILECHANGED received
    int profileChangedPosted = 0;  // ... of them not sent (the monitor must send)
    int closeRequests = 0;         // WM_CLOSE received
    bool answerWithReload = false; // post WM_MON_RELOADSETTING back, as the settings program does
    HWND monitor = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

using testsupport::MarkProgram;

class MonitorProgramTest : public testsupport::KeyboardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts `program` (Q9Mon.exe of dist by default) and waits for its window and, when
    // the keyboard is there, its registration.
    void startMonitor(const std::wstring &program = L"");
    // Starts Q9Setting.exe of dist beside the monitor and waits for its main window.
    void startSettingsProgram();
    // Visible dialog-class windows of the settings program: its main window and any box.
    std::vector<HWND> settingsProgramDialogs();
    // Profile 2 linked to game.exe with automatic switching, the registry and the
    // keyboard on profile 1.
    void storeLinkedProfile();
    // The same, the monitor running with the stand-in registered, and the log cleared.
    void startMonitorWithLinkedProfile();
    // Starts a copy of the foreground test program named `fileName` and waits until its
    // window is in front; it is closed at the end of the test.
    void bringProgramToFront(const std::wstring &fileName);
    // Exit as the menu does it, and wait for the process to end.
    void stopMonitor();
    bool monitorEnded(std::chrono::milliseconds timeout);
    // After an exit: the settings window was asked to close once, and the monitor's last
    // request unregistered it.
    void expectSettingsWindowClosedAndUnregistered();

    // Registers `standIn` (or NULL) with the monitor, and waits until it has taken it.
    void registerSettingsWindow(HWND window);
    // Posts a reload and waits until the monitor has handled it.
    void reloadMonitor();
    // Injects an event and waits until the monitor's poll has taken it.
    void injectEvent(std::uint32_t event);

    static std::unique_ptr<tagQ9_SETTINGINFO> emptySettings();
    void storeSettings(const tagQ9_SETTINGINFO &settings);

    // A fresh folder for this test (its name holds spaces) and programs inside it.
    std::wstring workFolder();
    MarkProgram makeMarkProgram(const std::wstring &fileName);
    std::wstring copyTestProgram(const std::wstring &testProgram, const std::wstring &fileName);

    std::size_t countRequests(std::uint32_t code);
    // The driver log without the poll's event requests.
    std::vector<std::uint32_t> requestsBesidesPolls();

    std::unique_ptr<testsupport::ChildProcess> monitorProcess;
    HWND monitorWindow = nullptr;
    std::unique_ptr<testsupport::ChildProcess> settingsProcess;
    HWND settingsWindow = nullptr;
    std::unique_ptr<testsupport::ChildProcess> foregroundProcess;
    HWND foregroundWindow = nullptr;
    SettingsStandIn standIn;

private:
    std::wstring work_;
};

// Macro key `slot` of `profile` (1..3) runs the program at `path`.
void SetRunProgramKey(tagQ9_SETTINGINFO &settings, int profile, int slot, const std::wstring &path);

// Programs of the machine outside Wine (xdotool, import), run to their end.
using testsupport::RunHostCommand;
// The host path of a Windows path on drive Z:.
std::wstring HostPath(const std::wstring &windowsPath);

}  // namespace monitortest
