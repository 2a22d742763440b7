// Starting the settings program: the monitor check, the registration, the read-back
// of the keyboard and the reload request, and the single-instance rule.
#include <gtest/gtest.h>
#include <cstring>
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

TEST_F(SettingsProgramTest, WithoutMonitorShowsTheWarningTouchesNothingAndExitsWithZero)
{
    // The program is started directly, because with no monitor there is no registration for
    // `startProgram` to wait for.
    program = std::make_unique<ChildProcess>(DistFolder() + L"Q9Setting.exe");
    ASSERT_TRUE(program->started());
    // The warning box has no owner window.
    HWND box = waitForMessageBox(nullptr, std::chrono::seconds(10));
    ASSERT_NE(box, nullptr);
    wchar_t caption[64] = {};
    ::GetWindowTextW(box, caption, 64);
    EXPECT_STREQ(caption, L"Q9Setting");
    // The program must still be running 200 ms after the box appears.
    EXPECT_FALSE(program->wait(std::chrono::milliseconds(200)).has_value()) << "ended before the box was closed";

    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
    EXPECT_TRUE(requestCodes().empty());
    // No settings value is written at all.
    EXPECT_FALSE(ReadSettingsValue().has_value());
}

TEST_F(SettingsProgramTest, StartRegistersReadsTheActiveProfileBackAndAsksForAReload)
{
    KBSIM_STATE state = keyboardState();
    state.active = 2;
    // Bytes are cast, so the value wraps modulo 256: for example, i = 40 gives 280, which is
    // stored as 24.
    for (int i = 0; i < KBSIM_KEYTABLE_BYTES; ++i) state.profiles[1].keyTable[i] = static_cast<unsigned char>(i * 7);
    state.profiles[1].macroData[0] = 0x5A;
    setKeyboardState(state);
    clearLog();
    // The monitor has to exist before the start, otherwise the warning box appears instead.
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);

    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(waitForMonitorMessages(2));
    EXPECT_EQ(monitor->received()[0], (ReceivedMessage{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}));
    // The registration comes first and the reload request second.
    EXPECT_EQ(monitor->received()[1], (ReceivedMessage{WM_MON_RELOADSETTING, 0, 0}));

    const auto log = requestLog();
    std::vector<std::uint32_t> codes;
    for (const auto &r : log) codes.push_back(r.code);
    EXPECT_EQ(codes, readEveryProfileCodes(true));
    // This `ASSERT` keeps the indexing below inside the log.
    ASSERT_EQ(log.size(), readEveryProfileCodes(true).size());
    // The second request sets the mode to `KB_MODE_REQUIRED`.
    EXPECT_EQ(log[1].input, std::vector<std::uint8_t>{KB_MODE_REQUIRED});  // SET_MODE
    // The active profile is selected last, so the keyboard is left with it selected.
    EXPECT_EQ(log[log.size() - 4].input, std::vector<std::uint8_t>{2});  // SELECT_PROFILE
    EXPECT_EQ(keyboardState().selected, 2);

    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(stored.curProfile, 2);
    EXPECT_EQ(stored.kbMode, KB_MODE_REQUIRED);
    EXPECT_EQ(std::memcmp(stored.profiles[1].keyTable, state.profiles[1].keyTable, KBSIM_KEYTABLE_BYTES), 0);
    // The first macro byte of profile 2 lands in the first byte of the stored first key function's
    // `devMacro`.
    EXPECT_EQ(reinterpret_cast<const unsigned char *>(&stored.profiles[1].keyFuncs[0].devMacro)[0], 0x5A);
}

TEST_F(SettingsProgramTest, ProgressBarWindowSuppressesEveryReloadRequest)
{
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    CWnd progressBar;
    // A 1x1 popup with the progress bar's window name, owned by the test process, is enough to
    // suppress the reloads.
    ASSERT_TRUE(progressBar.CreateEx(0, nullptr, PROGRESSBAR_WINDOW_NAME, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));

    ASSERT_TRUE(startProgram());
    // Only the registration is awaited, because no reload request will follow.
    ASSERT_TRUE(waitForMonitorMessages(1));
    EXPECT_EQ(requestCodes(), readEveryProfileCodes(true));  // the read-back itself still happens
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
    EXPECT_EQ(answer, 1u);
    PumpMessages(std::chrono::milliseconds(300));
    // After 300 ms the monitor still holds only the registration: both the start and the profile
    // change sent no reload.
    EXPECT_EQ(monitor->received(),
              (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}}));
}

TEST_F(SettingsProgramTest, SecondInstanceEndsAtOnceAndLeavesTheFirstAlone)
{
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(waitForMonitorMessages(2));
    // The first instance's start-up requests are cleared, so any request found later would come
    // from the second instance.
    clearLog();

    ChildProcess second(DistFolder() + L"Q9Setting.exe");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.wait(std::chrono::seconds(5)), 0u);
    // The second instance never shows a window.
    EXPECT_EQ(WaitForProcessWindow(second.id(), nullptr, std::chrono::milliseconds(0)), nullptr);
    PumpMessages(std::chrono::milliseconds(200));
    // The monitor still holds just the first instance's two messages.
    EXPECT_EQ(monitor->received().size(), 2u);
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_TRUE(::IsWindow(window));
    // The first instance keeps running.
    EXPECT_FALSE(program->wait(std::chrono::milliseconds(0)).has_value());
}

}  // namespace
}  // namespace testsupport
