// The running main window: profile switches reported by the monitor, keys that must
// not end it, and closing.
#include <gtest/gtest.h>
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

class RunningSettingsTest : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        if (HasFatalFailure()) return;
        startRunningWithMonitor();
    }

    // `EXPECT` is used because gtest's `ASSERT` macros work only in void functions. On a timeout
    // the answer stays 0.
    LRESULT send(UINT message)
    {
        DWORD_PTR answer = 0;
        EXPECT_TRUE(::SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, 5000, &answer));
        return static_cast<LRESULT>(answer);
    }
};

TEST_F(RunningSettingsTest, ProfileChangeReadsTheKeyboardBackAndAnswersOne)
{
    ASSERT_TRUE(keyboard.setActive(3));
    // The log is cleared after `setActive` so it holds only the requests the message causes.
    clearLog();
    EXPECT_EQ(send(WM_SETTING_PROFILECHANGED), 1);
    const auto log = requestLog();
    std::vector<std::uint32_t> codes;
    for (const auto &r : log) codes.push_back(r.code);
    EXPECT_EQ(codes, readBackCodes(false));
    ASSERT_GE(log.size(), 3u);
    // The third request selects profile 3, the one made active on the keyboard just above.
    EXPECT_EQ(log[2].input, std::vector<std::uint8_t>{3});  // SELECT_PROFILE
    EXPECT_EQ(storedSettings().curProfile, 3);
    ASSERT_TRUE(waitForMonitorMessages(1));
    EXPECT_EQ(monitor->received(), (std::vector<ReceivedMessage>{{WM_MON_RELOADSETTING, 0, 0}}));
}

TEST_F(RunningSettingsTest, ReservedMessageIsAnsweredAndDoesNothing)
{
    EXPECT_EQ(send(WM_SETTING_RESERVED), 1);
    // The pump gives any late request or monitor message time to appear.
    PumpMessages(std::chrono::milliseconds(200));
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_TRUE(monitor->received().empty());
}

TEST_F(RunningSettingsTest, CloseEndsTheProgramAndTellsTheMonitorToForgetIt)
{
    // The message is posted, so the call returns at once, and the program's exit is checked
    // through its exit code.
    ASSERT_TRUE(::PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
    ASSERT_TRUE(waitForMonitorMessages(1));
    // The last thing the monitor receives is a registration with a zero window handle.
    EXPECT_EQ(monitor->received().back(), (ReceivedMessage{WM_MON_REGISTERSETTING, 0, 0}));
    EXPECT_TRUE(requestCodes().empty());
}

TEST_F(RunningSettingsTest, EnterAndEscDoNothingWhileTypedKeysDoReachTheWindow)
{
    ASSERT_TRUE(TypeKeys(window, L"Return Escape KP_Enter"));
    PumpMessages(std::chrono::milliseconds(500));
    EXPECT_TRUE(::IsWindow(window));
    // A zero-length wait returns no value while the process is still running.
    EXPECT_FALSE(program->wait(std::chrono::milliseconds(0)).has_value());
    EXPECT_TRUE(monitor->received().empty());

    // The same road ends the window for Alt+F4, so the keys above did arrive.
    ASSERT_TRUE(TypeKeys(window, L"alt+F4"));
    EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
}

}  // namespace
}  // namespace testsupport
