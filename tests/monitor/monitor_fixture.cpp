#include "monitor_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "kb_control_codes.h"
#include "monitor_ids.h"
#include "shared_names.h"
#include "test_registry.h"
#include "test_window.h"

using namespace std::chrono_literals;

namespace monitortest {

namespace {
// Used only for the failure text of startMonitor: whether the named mutex exists, and the error
// code when it cannot be opened.
std::string MonitorMutexState()
{
    // A second monitor ends at once while the first holds this.
    classlib::UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, MONITOR_MUTEX_NAME));
    if (mutex) return "the monitor's mutex exists";
    const DWORD error = ::GetLastError();
    return "the monitor's mutex does not exist (error " + std::to_string(error) + ")";
}
}  // namespace

// Proc reads the object back from GWLP_USERDATA and checks it for null, falling back to
// DefWindowProcW for messages it cannot route.
SettingsStandIn::SettingsStandIn()
    : window_(testsupport::CreateTestWindow(L"MonitorTestSettingsStandIn", L"Settings stand-in", nullptr, Proc, this))
{
}

SettingsStandIn::~SettingsStandIn() { ::DestroyWindow(window_); }

LRESULT CALLBACK SettingsStandIn::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<SettingsStandIn *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // InSendMessage is true only while a message sent from another thread is handled, so
    // profileChangedPosted counts the notifications that came by PostMessage.
    if (self && message == WM_SETTING_PROFILECHANGED) {
        ++self->profileChanged;
        if (!::InSendMessage()) ++self->profileChangedPosted;
        // Before startMonitor sets monitor it is null and no reload is posted, even with
        // answerWithReload on.
        if (self->answerWithReload && self->monitor) ::PostMessageW(self->monitor, WM_MON_RELOADSETTING, 0, 0);
        return 1;
    }
    if (self && message == WM_CLOSE) {
        ++self->closeRequests;
        return 0;  // stays for the test to look at
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void MonitorProgramTest::SetUp()
{
    KeyboardTest::SetUp();
    // Without it nothing the monitor tells can be seen; its absence also means no window
    // can be made on this desktop, which every later step would only show less plainly.
    ASSERT_NE(standIn.window(), nullptr) << "the settings stand-in window could not be made";
    work_ = testsupport::TestWorkFolder(L"monitor work");
}

void MonitorProgramTest::TearDown()
{
    // The foreground program is asked to close first and killed if it has not ended within 5
    // seconds.
    if (foregroundProcess) {
        if (foregroundWindow) ::PostMessageW(foregroundWindow, WM_CLOSE, 0, 0);
        if (!foregroundProcess->wait(5s)) foregroundProcess->terminate();
        foregroundProcess.reset();
    }
    // wait(0ms) failing means the settings program still runs; one that already ended is only
    // released.
    if (settingsProcess && !settingsProcess->wait(0ms)) {
        if (settingsWindow) ::PostMessageW(settingsWindow, WM_CLOSE, 0, 0);
        if (!settingsProcess->wait(5s)) settingsProcess->terminate();
    }
    settingsProcess.reset();
    // Runs after the child programs are gone and before the keyboard's teardown; stopMonitor does
    // nothing if the test already stopped the monitor.
    stopMonitor();
    KeyboardTest::TearDown();
}

void MonitorProgramTest::startMonitor(const std::wstring &program)
{
    // An empty name means the monitor built into the dist folder.
    const std::wstring path = program.empty() ? testsupport::DistFolder() + L"Q9Mon.exe" : program;
    monitorProcess = std::make_unique<testsupport::ChildProcess>(path);
    ASSERT_TRUE(monitorProcess->started()) << "cannot start the monitor";
    std::string why;
    monitorWindow = testsupport::WaitForAnsweringWindow(*monitorProcess, MONITOR_WINDOW_NAME, 10s, why);
    standIn.monitor = monitorWindow;
    ASSERT_NE(monitorWindow, nullptr) << "the monitor did not start: " << why << "; " << MonitorMutexState();
}

void MonitorProgramTest::startSettingsProgram()
{
    settingsProcess = std::make_unique<testsupport::ChildProcess>(testsupport::DistFolder() + L"Q9Setting.exe");
    ASSERT_TRUE(settingsProcess->started()) << "cannot start the settings program";
    settingsWindow = testsupport::WaitForProcessMainWindow(settingsProcess->id(), L"#32770", 10s);
    ASSERT_NE(settingsWindow, nullptr) << "the settings program's window did not appear: " << settingsProcess->state();
}

std::vector<HWND> MonitorProgramTest::settingsProgramDialogs()
{
    if (!settingsProcess) return {};
    return testsupport::VisibleProcessWindows(settingsProcess->id(), L"#32770");
}

void MonitorProgramTest::stopMonitor()
{
    if (!monitorProcess) return;
    // The exit command goes to the window only while it still exists; a monitor that does not end
    // within 10 seconds is terminated.
    if (monitorWindow && ::IsWindow(monitorWindow)) ::PostMessageW(monitorWindow, WM_COMMAND, ID_TRAY_EXIT, 0);
    if (!monitorProcess->wait(10s)) monitorProcess->terminate();
    // Resetting the process makes a second call, such as the one in TearDown, return at once.
    monitorProcess.reset();
    monitorWindow = nullptr;
}

void MonitorProgramTest::storeLinkedProfile()
{
    auto settings = emptySettings();
    settings->curProfile = 1;
    // profiles[1] is profile 2; the keyboard is put on profile 1, so a switch is needed when
    // game.exe comes to the front.
    CopyTextField(settings->profiles[1].programName, L"game.exe");
    settings->profiles[1].autoSwitch = 1;
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
}

void MonitorProgramTest::startMonitorWithLinkedProfile()
{
    storeLinkedProfile();
    startMonitor();
    registerSettingsWindow(standIn.window());
    clearLog();
}

void MonitorProgramTest::bringProgramToFront(const std::wstring &fileName)
{
    foregroundProcess = std::make_unique<testsupport::ChildProcess>(
        copyTestProgram(L"monitor_foreground_program.exe", fileName));
    ASSERT_TRUE(foregroundProcess->started()) << "cannot start the foreground program";
    foregroundWindow = testsupport::WaitForProcessWindow(foregroundProcess->id(), L"MonitorTestForeground", 10s);
    ASSERT_NE(foregroundWindow, nullptr) << "the program's window did not appear: " << foregroundProcess->state();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ::GetForegroundWindow() == foregroundWindow; }, 5s))
        << "the program's window did not come to the front";
}

void MonitorProgramTest::expectSettingsWindowClosedAndUnregistered()
{
    testsupport::PumpMessages(100ms);
    EXPECT_EQ(standIn.closeRequests, 1);
    EXPECT_FALSE(keyboardState().registered);
    const auto codes = requestsBesidesPolls();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), IOCTL_KB_UNREGISTER_MONITOR);
}

bool MonitorProgramTest::monitorEnded(std::chrono::milliseconds timeout)
{
    // False when no monitor was started, or when it has not ended within the timeout.
    return monitorProcess && monitorProcess->wait(timeout).has_value();
}

void MonitorProgramTest::registerSettingsWindow(HWND window)
{
    ::PostMessageW(monitorWindow, WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0);
    // Posted messages are handled in order: once a later posted reload has reached the
    // driver, the registration is in.
    reloadMonitor();
}

void MonitorProgramTest::reloadMonitor()
{
    // Each reload reads the keyboard's active profile, so a rise in that count shows the posted
    // reload reached the driver.
    const std::size_t before = countRequests(IOCTL_KB_GET_ACTIVE_PROFILE);
    ::PostMessageW(monitorWindow, WM_MON_RELOADSETTING, 0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_ACTIVE_PROFILE) > before; }, 5s))
        << "the monitor did not reload";
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitorWindow, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

void MonitorProgramTest::injectEvent(std::uint32_t event)
{
    ASSERT_TRUE(keyboard.inject(event));
    // The simulated keyboard's event is back to 0 once a poll has taken it.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().event == 0; }, 5s))
        << "the monitor did not poll the event";
    // Let the posted event reach the monitor's window before the next step.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitorWindow, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    testsupport::PumpMessages(50ms);
}

void SetRunProgramKey(tagQ9_SETTINGINFO &settings, int profile, int slot, const std::wstring &path)
{
    // profile runs 1 to 3 and maps to profiles[profile - 1].
    tagQ9_KEYFUNCINFO &key = settings.profiles[profile - 1].keyFuncs[slot];
    key.funcMode = MACROKEY_MODE_RUNPROGRAM;
    CopyTextField(key.programPath, path);
}

std::unique_ptr<tagQ9_SETTINGINFO> MonitorProgramTest::emptySettings()
{
    // make_unique value-initialises the record, so every profile starts with empty names and zero
    // fields.
    return std::make_unique<tagQ9_SETTINGINFO>();
}

void MonitorProgramTest::storeSettings(const tagQ9_SETTINGINFO &settings)
{
    // The whole record is written byte for byte, sizeof of the struct, as the monitor reads it.
    std::vector<BYTE> bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    testsupport::WriteSettingsValue(bytes);
}

std::wstring MonitorProgramTest::workFolder() { return work_; }

std::wstring MonitorProgramTest::copyTestProgram(const std::wstring &testProgram, const std::wstring &fileName)
{
    // The copy overwrites an earlier one of the same name; deleting its ".mark" file gives each
    // copy a fresh start.
    const std::wstring target = work_ + fileName;
    ::CopyFileW((testsupport::TestsFolder() + testProgram).c_str(), target.c_str(), FALSE);
    ::DeleteFileW((target + L".mark").c_str());
    return target;
}

MarkProgram MonitorProgramTest::makeMarkProgram(const std::wstring &fileName)
{
    return MarkProgram{copyTestProgram(L"monitor_mark_program.exe", fileName)};
}

std::size_t MonitorProgramTest::countRequests(std::uint32_t code)
{
    std::size_t count = 0;
    // Each matching code adds 1, the bool being converted to an integer.
    for (std::uint32_t c : requestCodes()) count += c == code;
    return count;
}

std::vector<std::uint32_t> MonitorProgramTest::requestsBesidesPolls()
{
    std::vector<std::uint32_t> codes;
    // Event polls are dropped and the other codes keep their order.
    for (std::uint32_t c : requestCodes())
        if (c != IOCTL_KB_GET_EVENT) codes.push_back(c);
    return codes;
}

std::wstring HostPath(const std::wstring &windowsPath)
{
    std::wstring path = windowsPath;
    // Only drive Z: is stripped, in either case; "Z:\tmp\a b.exe" becomes "/tmp/a b.exe", while a
    // path on another drive keeps its letter.
    if (path.size() >= 2 && (path[0] == L'Z' || path[0] == L'z') && path[1] == L':') path = path.substr(2);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

}  // namespace monitortest
