// The real monitor and the real settings program side by side: the settings program's
// registration and reload at its start, a profile switch made on the keyboard, and a
// monitor started again while the settings program runs.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "test_registry.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

using testsupport::SettingsProgramTest;

class MonitorWithSettingsTest : public MonitorProgramTest {
protected:
    // The log without polls once it holds `n` requests, and a little later, so that
    // anything that should not follow has had its chance to show.
    std::vector<std::uint32_t> settledRequests(std::size_t n)
    {
        testsupport::PumpUntil([&] { return requestsBesidesPolls().size() >= n; }, 10s);
        testsupport::PumpMessages(500ms);
        return requestsBesidesPolls();
    }

    // Both programs running, the settings program's start read-back and reload over.
    void startBothSettled()
    {
        startMonitor();
        startSettingsProgram();
        const std::size_t startRequests = SettingsProgramTest::readEveryProfileCodes(false).size() + 1;
        ASSERT_TRUE(testsupport::PumpUntil([&] { return requestsBesidesPolls().size() >= startRequests; }, 10s));
        testsupport::PumpMessages(300ms);
    }

    // The monitor dies without its exit (which would close the settings program).
    void killMonitor()
    {
        monitorProcess->terminate();
        ASSERT_TRUE(monitorProcess->wait(10s).has_value()) << "the monitor did not end";
        monitorProcess.reset();
        monitorWindow = nullptr;
        ASSERT_TRUE(testsupport::PumpUntil([] { return !::FindWindowW(nullptr, MONITOR_WINDOW_NAME); }, 5s));
    }

    // The current profile of the registry value, 0 when there is none.
    static std::uint8_t storedCurrentProfile()
    {
        const auto value = testsupport::ReadSettingsValue();
        return value && value->size() == sizeof(tagQ9_SETTINGINFO) ? (*value)[1] : 0;
    }

    bool settingsProgramSelected(std::uint8_t profile)
    {
        for (const auto &r : requestLog())
            if (r.code == IOCTL_KB_SELECT_PROFILE && r.input == std::vector<std::uint8_t>{profile}) return true;
        return false;
    }
};

TEST_F(MonitorWithSettingsTest, SettingsProgramStartsWithoutWarningAndTheMonitorReloads)
{
    ASSERT_TRUE(keyboard.setActive(3));
    startMonitor();
    clearLog();

    startSettingsProgram();
    std::vector<std::uint32_t> expected = SettingsProgramTest::readEveryProfileCodes(true);
    expected.push_back(IOCTL_KB_GET_ACTIVE_PROFILE);  // the monitor's reload
    EXPECT_EQ(settledRequests(expected.size()), expected);

    EXPECT_EQ(settingsProgramDialogs(), std::vector<HWND>{settingsWindow}) << "a box beside the main window";
    EXPECT_FALSE(settingsProcess->wait(0ms).has_value()) << "the settings program ended";
    EXPECT_FALSE(monitorEnded(0ms));
}

TEST_F(MonitorWithSettingsTest, ProfileSwitchOnTheKeyboardIsReadBackBySettingsAndReloaded)
{
    startMonitor();
    startSettingsProgram();
    // The start's read-back and the reload it asks for.
    const std::size_t startRequests = SettingsProgramTest::readEveryProfileCodes(false).size() + 1;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return requestsBesidesPolls().size() >= startRequests; }, 10s));
    testsupport::PumpMessages(300ms);
    clearLog();

    injectEvent(KBEVENT_PROFILE_FIRST + 1);
    std::vector<std::uint32_t> expected{IOCTL_KB_GET_ACTIVE_PROFILE};  // the monitor asks the keyboard
    const auto readBack = SettingsProgramTest::readBackCodes(false);    // the settings program reads back
    expected.insert(expected.end(), readBack.begin(), readBack.end());
    expected.push_back(IOCTL_KB_GET_ACTIVE_PROFILE);  // its reload request, handled by the monitor
    EXPECT_EQ(settledRequests(expected.size()), expected);

    // The read-back selected the profile the keyboard reports.
    const auto log = requestLog();
    bool selected = false;
    for (const auto &r : log)
        if (r.code == IOCTL_KB_SELECT_PROFILE) selected = r.input == std::vector<std::uint8_t>{2};
    EXPECT_TRUE(selected) << "profile 2 selected for the read-back";
    EXPECT_EQ(keyboardState().active, 2);
    EXPECT_FALSE(settingsProcess->wait(0ms).has_value());
}

TEST_F(MonitorWithSettingsTest, MonitorStartedAgainRelaysKeyboardSwitchesToTheRunningSettingsProgram)
{
    startBothSettled();
    ASSERT_EQ(storedCurrentProfile(), 1);
    killMonitor();
    ASSERT_FALSE(settingsProcess->wait(0ms).has_value()) << "the settings program ended with the monitor";

    startMonitor();
    // The settings program announces itself to the new monitor and reads the keyboard
    // back; give it the time, without relying on it.
    testsupport::PumpUntil([&] { return settingsProgramSelected(1); }, 10s);
    testsupport::PumpMessages(300ms);
    clearLog();

    injectEvent(KBEVENT_PROFILE_FIRST + 2);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return storedCurrentProfile() == 3; }, 10s))
        << "the registry's current profile stayed " << int(storedCurrentProfile());
    EXPECT_TRUE(settingsProgramSelected(3)) << "the settings program did not read profile 3 back";
    EXPECT_EQ(keyboardState().active, 3);
    EXPECT_FALSE(settingsProcess->wait(0ms).has_value());
}

TEST_F(MonitorWithSettingsTest, SwitchMadeWhileNoMonitorRanIsReadBackWhenTheMonitorStartsAgain)
{
    // With its event, which the new monitor's poll takes, and without one (an event
    // no monitor ever took).
    for (bool withEvent : {true, false}) {
        SCOPED_TRACE(withEvent ? "with the event" : "without an event");
        ASSERT_TRUE(keyboard.setActive(1));
        startBothSettled();
        ASSERT_EQ(storedCurrentProfile(), 1);
        killMonitor();
        if (withEvent) {
            ASSERT_TRUE(keyboard.inject(KBEVENT_PROFILE_FIRST + 2));
        } else {
            ASSERT_TRUE(keyboard.setActive(3));
        }

        startMonitor();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return storedCurrentProfile() == 3; }, 10s))
            << "the registry's current profile stayed " << int(storedCurrentProfile());
        EXPECT_TRUE(settingsProgramSelected(3)) << "the settings program did not read profile 3 back";
        // Both programs end before the next round.
        stopMonitor();
        ASSERT_TRUE(settingsProcess->wait(10s).has_value()) << "the monitor's exit did not close the settings program";
        settingsProcess.reset();
        settingsWindow = nullptr;
        clearLog();
    }
}

}  // namespace
}  // namespace monitortest
