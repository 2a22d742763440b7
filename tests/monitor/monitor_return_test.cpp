// The monitor alone (the test's stand-in window in the settings program's place) when
// the keyboard is pulled and plugged in again, or the session locked and unlocked: the
// keyboard that comes back may have been switched elsewhere, a switch wanted while it
// was away has not been made, and a press that was read before the pull is not the one
// made after the return.
#include <windows.h>
#include <gtest/gtest.h>
#include <wtsapi32.h>
#include "case_name.h"
#include "kb_control_codes.h"
#include "keyboard_lock.h"
#include "shared_names.h"
#include "monitor_fixture.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

class MonitorReturnTest : public MonitorProgramTest {
protected:
    // Pulls the keyboard and plugs it in again with kbsim, which tells every window as
    // the system does; `whileAway` runs between the two.
    template <typename WhileAway>
    void pullAndReturn(WhileAway whileAway)
    {
        ASSERT_EQ(testsupport::RunKbsim(L"unplug"), 0u) << "kbsim unplug failed";
        ASSERT_FALSE(keyboardState().registered) << "the monitor did not hear of the removal";
        whileAway();
        ASSERT_EQ(testsupport::RunKbsim(L"plug"), 0u) << "kbsim plug failed";
        ASSERT_TRUE(keyboardState().registered) << "the monitor did not open the link again";
        // Whatever the monitor sent while it handled the arrival has been answered.
        testsupport::PumpMessages(100ms);
    }

    // The session's events that close the link and open it again, as the system sends them.
    template <typename WhileAway>
    void sessionAwayAndBack(WPARAM away, WPARAM back, WhileAway whileAway)
    {
        DWORD_PTR result = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, away, 1, SMTO_NORMAL, 5000, &result));
        ASSERT_FALSE(keyboardState().registered) << "the monitor kept the link while the session was away";
        whileAway();
        ASSERT_TRUE(::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, back, 1, SMTO_NORMAL, 5000, &result));
        ASSERT_TRUE(keyboardState().registered) << "the monitor did not open the link again";
        testsupport::PumpMessages(100ms);
    }
};

enum class Away { Pulled, Locked, ConsoleDisconnected };

struct ReturnCase {
    const char *what;
    Away away;
    std::uint8_t activeOnReturn;  // the keyboard's, switched elsewhere or not
    int told;                     // WM_SETTING_PROFILECHANGED on the return
};
void PrintTo(const ReturnCase &c, std::ostream *os) { *os << c.what; }

const ReturnCase kReturnCases[] = {
    {"switched elsewhere", Away::Pulled, 2, 1},
    {"as it left", Away::Pulled, 1, 0},
    {"switched while the session was locked", Away::Locked, 3, 1},
    {"as it was before the lock", Away::Locked, 1, 0},
    {"switched while the console was away", Away::ConsoleDisconnected, 2, 1},
};

class MonitorReturnCaseTest : public MonitorReturnTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MonitorReturnCaseTest, TheKeyboardsActiveProfileIsReadOnItsReturn)
{
    const ReturnCase &c = GetParam();
    const MarkProgram first = makeMarkProgram(L"profile one G1.exe");
    const MarkProgram elsewhere = makeMarkProgram(L"other profile G1.exe");
    auto settings = emptySettings();
    settings->curProfile = 1;
    SetRunProgramKey(*settings, 1, 0, first.path);
    if (c.activeOnReturn != 1) SetRunProgramKey(*settings, c.activeOnReturn, 0, elsewhere.path);
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
    startMonitor();
    registerSettingsWindow(standIn.window());

    const auto switchElsewhere = [&] { ASSERT_TRUE(keyboard.setActive(c.activeOnReturn)); };
    switch (c.away) {
    case Away::Pulled: pullAndReturn(switchElsewhere); break;
    case Away::Locked: sessionAwayAndBack(WTS_SESSION_LOCK, WTS_SESSION_UNLOCK, switchElsewhere); break;
    case Away::ConsoleDisconnected:
        sessionAwayAndBack(WTS_CONSOLE_DISCONNECT, WTS_CONSOLE_CONNECT, switchElsewhere);
        break;
    }
    EXPECT_EQ(standIn.profileChanged, c.told) << "the settings window is told exactly when the profile changed";
    EXPECT_EQ(standIn.profileChangedPosted, 0);

    // G1 acts on the records of the profile the keyboard plays.
    injectEvent(KBEVENT_MACROKEY_FIRST);
    const MarkProgram &expected = c.activeOnReturn == 1 ? first : elsewhere;
    const MarkProgram &other = c.activeOnReturn == 1 ? elsewhere : first;
    EXPECT_TRUE(testsupport::PumpUntil([&] { return expected.runs() == 1; }, 5s))
        << "the program of profile " << int(c.activeOnReturn) << "'s G1 did not start";
    testsupport::PumpMessages(200ms);
    EXPECT_EQ(other.runs(), 0) << "the program of a profile the keyboard does not play started";
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorReturnCaseTest, ::testing::ValuesIn(kReturnCases),
                         testsupport::CaseName<ReturnCase>);

TEST_F(MonitorReturnTest, AnAutomaticSwitchWantedWhileTheKeyboardIsAwayIsMadeOnItsReturn)
{
    const MarkProgram second = makeMarkProgram(L"profile two G1.exe");
    auto settings = emptySettings();
    settings->curProfile = 1;
    CopyTextField(settings->profiles[1].programName, L"game.exe");
    settings->profiles[1].autoSwitch = 1;
    SetRunProgramKey(*settings, 2, 0, second.path);
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
    startMonitor();
    registerSettingsWindow(standIn.window());

    pullAndReturn([&] {
        ASSERT_NO_FATAL_FAILURE(bringProgramToFront(L"game.exe"));
        testsupport::PumpMessages(1600ms);  // two ticks with the linked program in front
        EXPECT_EQ(standIn.profileChanged, 0) << "told of a switch that could not be sent";
    });
    ASSERT_NE(foregroundWindow, nullptr);

    EXPECT_TRUE(testsupport::PumpUntil([&] { return keyboardState().active == 2; }, 5s))
        << "the keyboard stayed on profile " << int(keyboardState().active) << " with the linked program in front";
    // The monitor tells the settings window once the keyboard has answered.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s))
        << "the settings window was not told of the switch";
    testsupport::PumpMessages(1600ms);  // two more ticks: nothing more to switch
    EXPECT_EQ(keyboardState().active, 2);
    EXPECT_EQ(standIn.profileChanged, 1);

    injectEvent(KBEVENT_MACROKEY_FIRST);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return second.runs() == 1; }, 5s)) << "profile 2's G1 did not act";
}

TEST_F(MonitorReturnTest, APressReadBeforeThePullIsForgottenOnTheReturn)
{
    const MarkProgram program = makeMarkProgram(L"G2 program.exe");
    auto settings = emptySettings();
    settings->curProfile = 1;
    SetRunProgramKey(*settings, 1, 1, program.path);
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
    startMonitor();

    // G2 held: every poll reads it, and it acts once.
    ASSERT_TRUE(keyboard.holdEvent(true));
    ASSERT_TRUE(keyboard.inject(KBEVENT_MACROKEY_FIRST + 1));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 1; }, 5s)) << "the first press did not act";
    // From here the polls are refused, so the last value the monitor read before the
    // pull is the press, also when the machine is slow to pull.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_EVENT, 1, 1000000));
    ASSERT_TRUE(keyboard.holdEvent(false));

    pullAndReturn([] {});
    // G2 pressed again, first thing after the return; then the polls are answered.
    ASSERT_TRUE(keyboard.inject(KBEVENT_MACROKEY_FIRST + 1));
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_EVENT, 0));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().event == 0; }, 5s)) << "the press was not polled";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 2; }, 5s))
        << "the press after the return did not act";
    testsupport::PumpMessages(200ms);
    EXPECT_EQ(program.runs(), 2);
}

// A reload the settings program asked for before the user pressed a profile key may be
// handled after the press and before the poll reports it: the reload then finds the new
// profile, and the profile event that follows finds nothing new. The settings window,
// which stored the old profile, must still hear of the switch, once.
TEST_F(MonitorReturnTest, AProfileKeyPressedWhileAReloadIsPendingIsToldOnce)
{
    auto settings = emptySettings();
    settings->curProfile = 1;
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
    startMonitor();
    registerSettingsWindow(standIn.window());
    ASSERT_EQ(standIn.profileChanged, 0);

    {
        // The monitor takes the reload and waits on the lock to read the active profile;
        // its poll, on the same thread, waits with it. The press lands meanwhile.
        const KeyboardSequenceLock lock;
        ASSERT_TRUE(lock.held());
        ASSERT_TRUE(::PostMessageW(monitorWindow, WM_MON_RELOADSETTING, 0, 0));
        testsupport::PumpMessages(300ms);
        ASSERT_TRUE(keyboard.inject(KBEVENT_PROFILE_FIRST + 2));
    }
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().event == 0; }, 5s)) << "the press was not polled";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s))
        << "the settings window was not told of the switch to profile 3";
    testsupport::PumpMessages(300ms);
    EXPECT_EQ(standIn.profileChanged, 1) << "told more than once";
}

}  // namespace
}  // namespace monitortest
