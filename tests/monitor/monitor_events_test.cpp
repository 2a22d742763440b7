// Keyboard events through the real monitor: macro keys that run programs, keys held
// over reloads, and profile switches made on the keyboard.
#include <gtest/gtest.h>
#include "kb_control_codes.h"
#include "monitor_fixture.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

using MonitorEventsTest = MonitorProgramTest;

// profile runs 1 to 3 and maps to profiles[profile - 1]; unlike SetRunProgramKey, any key mode can
// be stored.
void SetKey(tagQ9_SETTINGINFO &settings, int profile, int slot, int mode, const std::wstring &path)
{
    tagQ9_KEYFUNCINFO &key = settings.profiles[profile - 1].keyFuncs[slot];
    key.funcMode = mode;
    CopyTextField(key.programPath, path);
}

struct MacroCase {
    const char *what;
    // Written to the keyboard before each reload, so it decides which profile's record the monitor
    // uses.
    std::uint8_t activeProfile;  // the keyboard's, which the monitor reads at reload
    // The profile whose record gets the case's key; when it differs from activeProfile the key
    // must not run.
    int recordProfile;
    int slot;
    int mode;
    bool withPath;
    std::uint32_t event;
    bool runs;
};

// The table pairs slot 2 with event 0x2003 and slot 4 with 0x2005; 0x2000 and 0x2006 lie outside
// the events that run a key.
const MacroCase kMacroCases[] = {
    {"run-a-program key", 2, 2, 2, MACROKEY_MODE_RUNPROGRAM, true, 0x2003, true},
    {"last slot", 1, 1, 4, MACROKEY_MODE_RUNPROGRAM, true, 0x2005, true},
    {"key mode", 2, 2, 2, MACROKEY_MODE_KEY, true, 0x2003, false},
    {"macro mode", 2, 2, 2, MACROKEY_MODE_MACRO, true, 0x2003, false},
    {"command mode", 2, 2, 2, MACROKEY_MODE_COMMAND, true, 0x2003, false},
    {"profile mode", 2, 2, 2, MACROKEY_MODE_PROFILE, true, 0x2003, false},
    {"empty path", 2, 2, 2, MACROKEY_MODE_RUNPROGRAM, false, 0x2003, false},
    {"record of another profile", 3, 2, 2, MACROKEY_MODE_RUNPROGRAM, true, 0x2003, false},
    {"another slot's event", 2, 2, 2, MACROKEY_MODE_RUNPROGRAM, true, 0x2004, false},
    {"no event below the macro keys", 2, 2, 1, MACROKEY_MODE_RUNPROGRAM, true, 0x2000, false},
    {"no event above the macro keys", 2, 2, 4, MACROKEY_MODE_RUNPROGRAM, true, 0x2006, false},
};

TEST_F(MonitorEventsTest, MacroKeysRunOnlyRunAProgramKeys)
{
    // One monitor serves every case; each case stores its own settings and reloads.
    startMonitor();
    int index = 0;
    for (const MacroCase &c : kMacroCases) {
        SCOPED_TRACE(c.what);
        // A new file name per case, so a run left over from an earlier case is never counted.
        const MarkProgram program = makeMarkProgram(L"case program " + std::to_wstring(++index) + L".exe");
        // The control key (slot 0 of the active profile) runs another program; once it
        // has run, the case's event has been handled too.
        const MarkProgram control = makeMarkProgram(L"control program.exe");
        auto settings = emptySettings();
        SetKey(*settings, c.activeProfile, 0, MACROKEY_MODE_RUNPROGRAM, control.path);
        SetKey(*settings, c.recordProfile, c.slot, c.mode, c.withPath ? program.path : L"");
        storeSettings(*settings);
        ASSERT_TRUE(keyboard.setActive(c.activeProfile));
        reloadMonitor();

        injectEvent(c.event);
        injectEvent(KBEVENT_MACROKEY_FIRST);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return control.runs() == 1; }, 10s)) << "control did not run";
        // The control's run proves the case event was handled, but a started program may mark its
        // run later, so running cases wait for it.
        if (c.runs) testsupport::PumpUntil([&] { return program.runs() > 0; }, 5s);
        EXPECT_EQ(program.runs(), c.runs ? 1 : 0);
    }
}

TEST_F(MonitorEventsTest, AHeldKeyActsOncePerPressReloadsIncluded)
{
    const MarkProgram program = makeMarkProgram(L"held.exe");
    auto settings = emptySettings();
    // No setActive here, so the monitor reads the keyboard's own start profile; the key is slot 1
    // of profile 1, event 0x2002.
    settings->curProfile = 1;
    SetKey(*settings, 1, 1, MACROKEY_MODE_RUNPROGRAM, program.path);
    storeSettings(*settings);
    startMonitor();
    // Waits until more than count further event polls have been made, then pumps briefly so any
    // resulting run can show.
    const auto pollsPass = [&](std::size_t count) {
        const std::size_t polls = countRequests(IOCTL_KB_GET_EVENT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_EVENT) > polls + count; }, 5s));
        testsupport::PumpMessages(50ms);
    };

    // G2 held: the keyboard reports it on every poll.
    ASSERT_TRUE(keyboard.holdEvent(true));
    ASSERT_TRUE(keyboard.inject(0x2002));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 1; }, 10s));
    pollsPass(40);
    EXPECT_EQ(program.runs(), 1) << "the same value over many ticks";

    // The settings program asks for a reload after every change it makes.
    for (int reload = 1; reload <= 3; ++reload) {
        reloadMonitor();
        pollsPass(10);
    }
    EXPECT_EQ(program.runs(), 1) << "a reload acted on the key held since before it";

    // Released, then pressed again: a new press acts.
    ASSERT_TRUE(keyboard.inject(0));
    pollsPass(3);
    ASSERT_TRUE(keyboard.inject(0x2002));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 2; }, 10s));
    pollsPass(20);
    EXPECT_EQ(program.runs(), 2);
}

TEST_F(MonitorEventsTest, ProfileSwitchOnTheKeyboardReachesTheSettingsWindow)
{
    const MarkProgram program = makeMarkProgram(L"profile three.exe");
    auto settings = emptySettings();
    settings->curProfile = 1;
    SetKey(*settings, 3, 0, MACROKEY_MODE_RUNPROGRAM, program.path);
    storeSettings(*settings);
    startMonitor();
    standIn.answerWithReload = true;
    registerSettingsWindow(standIn.window());

    // The keyboard's profile key makes profile 3 active and reports it.
    clearLog();
    // Profile keys count from KBEVENT_PROFILE_FIRST for profile 1, so + 2 is profile 3.
    injectEvent(KBEVENT_PROFILE_FIRST + 2);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s));
    // A count of 0 posted means the notification was sent, so the monitor waited for the answer.
    EXPECT_EQ(standIn.profileChangedPosted, 0) << "the monitor must wait for the settings window";
    EXPECT_GE(countRequests(IOCTL_KB_GET_ACTIVE_PROFILE), 1u);

    // The monitor follows: profile 3's macro key runs its program.
    injectEvent(KBEVENT_MACROKEY_FIRST);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 1; }, 10s));
    EXPECT_EQ(standIn.profileChanged, 1) << "the settings window's reload re-delivered the profile event";
}

TEST_F(MonitorEventsTest, AProfileKeyThatLeavesTheProfileAsItWasTellsNobody)
{
    auto settings = emptySettings();
    settings->curProfile = 2;
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(2));
    startMonitor();
    registerSettingsWindow(standIn.window());

    // + 1 is profile 2, the profile already active.
    injectEvent(KBEVENT_PROFILE_FIRST + 1);
    testsupport::PumpMessages(300ms);
    EXPECT_EQ(standIn.profileChanged, 0) << "told of a switch to the profile that was active";

    // Profile 1 differs from the active 2, so this one is told.
    injectEvent(KBEVENT_PROFILE_FIRST);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s)) << "a real switch is told";
}

TEST_F(MonitorEventsTest, NoProfileNoProgram)
{
    // No settings value and a keyboard that cannot say its profile: curProfile stays 0.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE));
    startMonitor();
    const MarkProgram program = makeMarkProgram(L"never.exe");
    auto settings = emptySettings();
    // Slot 0 of every profile runs the program, so only a missing current profile can keep it from
    // running.
    for (int p = 1; p <= 3; ++p) SetKey(*settings, p, 0, MACROKEY_MODE_RUNPROGRAM, program.path);
    storeSettings(*settings);
    // The reload reads again, so the failure is set once more.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE));
    reloadMonitor();
    injectEvent(KBEVENT_MACROKEY_FIRST);
    testsupport::PumpMessages(1s);
    EXPECT_EQ(program.runs(), 0);
}

}  // namespace
}  // namespace monitortest
