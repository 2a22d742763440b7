// The real monitor and the real settings program side by side: the settings program's
// registration and reload at its start, and a profile switch made on the keyboard.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "settings_program_fixture.h"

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
};

TEST_F(MonitorWithSettingsTest, SettingsProgramStartsWithoutWarningAndTheMonitorReloads)
{
    ASSERT_TRUE(keyboard.setActive(3));
    startMonitor();
    clearLog();

    startSettingsProgram();
    std::vector<std::uint32_t> expected = SettingsProgramTest::readBackCodes(true);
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
    const std::size_t startRequests = SettingsProgramTest::readBackCodes(false).size() + 1;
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

}  // namespace
}  // namespace monitortest
