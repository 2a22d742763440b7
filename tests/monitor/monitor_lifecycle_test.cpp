// Start, single instance, the settings window's registration and the way out.
#include <gtest/gtest.h>
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "monitor_ids.h"
#include "shared_names.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// FindWindowExW with a null parent walks top-level windows, each call going on after the last
// match, by title alone.
int CountMonitorWindows()
{
    int count = 0;
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, nullptr, MONITOR_WINDOW_NAME)) != nullptr) ++count;
    return count;
}

using MonitorLifecycleTest = MonitorProgramTest;

TEST_F(MonitorLifecycleTest, StartsHiddenAndRegistersWithTheDriver)
{
    startMonitor();
    EXPECT_FALSE(::IsWindowVisible(monitorWindow));
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(::GetWindowLongW(monitorWindow, GWL_STYLE) & ~WS_CLIPSIBLINGS, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(::GetWindowLongW(monitorWindow, GWL_EXSTYLE), 0);
    RECT rect{};
    ::GetWindowRect(monitorWindow, &rect);
    // A window one pixel wide at x 1.
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.right - rect.left, 1);
    EXPECT_TRUE(keyboardState().registered);
    const auto codes = requestsBesidesPolls();
    ASSERT_GE(codes.size(), 2u);
    // The monitor registers with the driver before it reads the active profile.
    EXPECT_EQ(codes[0], IOCTL_KB_REGISTER_MONITOR);
    EXPECT_EQ(codes[1], IOCTL_KB_GET_ACTIVE_PROFILE);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_EVENT) > 0; }, 5s)) << "the poll runs";
}

TEST_F(MonitorLifecycleTest, SecondInstanceEndsAtOnceAndTheFirstGoesOn)
{
    startMonitor();
    // Cleared so that any register request in the log can only come from the second instance.
    clearLog();
    testsupport::ChildProcess second(testsupport::DistFolder() + L"Q9Mon.exe");
    ASSERT_TRUE(second.started());
    const auto exitCode = second.wait(5s);
    ASSERT_TRUE(exitCode.has_value()) << "the second monitor is still running";
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_EQ(CountMonitorWindows(), 1);
    EXPECT_EQ(countRequests(IOCTL_KB_REGISTER_MONITOR), 0u) << "the second instance touched the keyboard";
    EXPECT_FALSE(monitorEnded(0ms));
    EXPECT_TRUE(keyboardState().registered);

    // The first one still holds the mutex: a third start ends as well.
    testsupport::ChildProcess third(testsupport::DistFolder() + L"Q9Mon.exe");
    // The third instance also ends, since the first keeps the mutex.
    EXPECT_TRUE(third.wait(5s).has_value());
}

TEST_F(MonitorLifecycleTest, ExitClosesTheSettingsWindowAndUnregisters)
{
    startMonitor();
    registerSettingsWindow(standIn.window());
    clearLog();
    ::PostMessageW(monitorWindow, WM_COMMAND, ID_TRAY_EXIT, 0);
    ASSERT_TRUE(monitorEnded(10s));
    expectSettingsWindowClosedAndUnregistered();
    EXPECT_EQ(::FindWindowW(nullptr, MONITOR_WINDOW_NAME), nullptr);
}

TEST_F(MonitorLifecycleTest, ForgottenSettingsWindowIsToldNothing)
{
    startMonitor();
    registerSettingsWindow(standIn.window());
    // A null window replaces the registered one, so the profile event that follows is told to no
    // one.
    registerSettingsWindow(nullptr);
    injectEvent(KBEVENT_PROFILE_FIRST + 1);
    ::PostMessageW(monitorWindow, WM_COMMAND, ID_TRAY_EXIT, 0);
    ASSERT_TRUE(monitorEnded(10s));
    testsupport::PumpMessages(100ms);
    EXPECT_EQ(standIn.profileChanged, 0);
    EXPECT_EQ(standIn.closeRequests, 0);
}

TEST_F(MonitorLifecycleTest, OnlyTheLastRegisteredWindowIsKept)
{
    startMonitor();
    SettingsStandIn earlier;
    registerSettingsWindow(earlier.window());
    registerSettingsWindow(standIn.window());
    // Profile key 2: a switch away from the start profile 1.
    injectEvent(KBEVENT_PROFILE_FIRST + 1);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s))
        << "earlier window told " << earlier.profileChanged << " times";
    // The exit's close request must reach only the later window.
    stopMonitor();
    testsupport::PumpMessages(100ms);
    EXPECT_EQ(earlier.profileChanged, 0);
    EXPECT_EQ(earlier.closeRequests, 0);
    EXPECT_EQ(standIn.closeRequests, 1);
}

TEST_F(MonitorLifecycleTest, StartsWithoutAKeyboard)
{
    // The monitor's registration with the driver fails.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_REGISTER_MONITOR));
    startMonitor();
    EXPECT_FALSE(keyboardState().registered);
    testsupport::PumpMessages(200ms);
    // Within 200 ms neither polls nor profile reads are expected.
    EXPECT_EQ(countRequests(IOCTL_KB_GET_EVENT), 0u) << "the poll idles while the link is closed";
    EXPECT_EQ(countRequests(IOCTL_KB_GET_ACTIVE_PROFILE), 0u);
}

}  // namespace
}  // namespace monitortest
