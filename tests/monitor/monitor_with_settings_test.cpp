// The real monitor and the real settings program side by side: the settings program's
// registration and reload at its start, a profile switch made on the keyboard, an
// automatic switch the keyboard refuses, a monitor started again while the settings
// program runs, and a keyboard unplugged and plugged in again.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "case_name.h"
#include "kb_control_codes.h"
#include "key_codes.h"
#include "key_entries.h"
#include "layout_rects.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "monitor_fixture.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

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
            if (r.code == IOCTL_KB_SELECT_PROFILE && !r.failed && r.input == std::vector<std::uint8_t>{profile})
                return true;
        return false;
    }

    // A visible dialog of the settings program other than its main window and `known`.
    HWND waitForSettingsDialog(HWND known = nullptr)
    {
        HWND found = nullptr;
        testsupport::PumpUntil(
            [&] {
                for (HWND w : settingsProgramDialogs())
                    if (w != settingsWindow && w != known) {
                        found = w;
                        return true;
                    }
                return false;
            },
            8s);
        return found;
    }

    // Clicks key `position` of the picture; the single-key dialog it opens.
    HWND openKeyDialog(int position)
    {
        const POINT centre = skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + position).CenterPoint();
        EXPECT_TRUE(testsupport::ClickWindow(settingsWindow, centre.x, centre.y));
        HWND dialog = waitForSettingsDialog();
        EXPECT_NE(dialog, nullptr) << "no single-key dialog";
        testsupport::PumpMessages(300ms);
        return dialog;
    }

    // Types `key` into the single-key dialog and clicks its OK.
    static void confirmKey(HWND dialog, const wchar_t *key)
    {
        ASSERT_TRUE(testsupport::TypeKeys(dialog, key));
        testsupport::PumpMessages(300ms);
        const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
        ASSERT_TRUE(testsupport::ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    }

    // Gives key `position` the function of `key`; returns once the dialog has closed.
    void assignKey(int position, const wchar_t *key)
    {
        HWND dialog = openKeyDialog(position);
        ASSERT_NE(dialog, nullptr);
        confirmKey(dialog, key);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, 5s));
    }

    // Whether key `position` of the picture shows its changed (pressed) look, or its
    // normal one, once it does within 10 s (the window may not have drawn it yet).
    bool showsChanged(int position, const wchar_t *shotName) { return showsLook(position, shotName, L"bk_d.png"); }
    bool showsUnchanged(int position, const wchar_t *shotName) { return showsLook(position, shotName, L"bk_n.png"); }
    bool showsLook(int position, const wchar_t *shotName, const wchar_t *sheetName)
    {
        EXPECT_EQ(testsupport::RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);  // the pointer off the keys
        const skintest::Picture sheet(skintest::SkinsFolder() + sheetName);
        EXPECT_TRUE(sheet.loaded());
        POINT origin{0, 0};
        ::ClientToScreen(settingsWindow, &origin);
        return skintest::ShowsPartOf(shotName, origin, sheet, skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + position));
    }

    static tagQ9_SETTINGINFO storedSettings()
    {
        tagQ9_SETTINGINFO block{};
        const auto value = testsupport::ReadSettingsValue();
        if (value && value->size() == sizeof block) std::memcpy(&block, value->data(), sizeof block);
        return block;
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

struct HeldProfileKeyCase {
    const char *what;
    std::uint8_t activeBefore;
    std::size_t readBacks;  // of the settings program, over the whole hold
};

const HeldProfileKeyCase kHeldProfileKeyCases[] = {
    {"another profile's key", 1, 1},
    {"the active profile's key", 2, 0},
};

TEST_F(MonitorWithSettingsTest, AHeldProfileKeyIsReadBackOncePerPress)
{
    for (const HeldProfileKeyCase &c : kHeldProfileKeyCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(keyboard.setActive(c.activeBefore));
        startBothSettled();
        clearLog();

        // Profile key 2 held: the keyboard reports it on every poll.
        ASSERT_TRUE(keyboard.holdEvent(true));
        ASSERT_TRUE(keyboard.inject(KBEVENT_PROFILE_FIRST + 1));
        if (c.readBacks > 0) {
            EXPECT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_KEY_TABLE) > 0; }, 10s));
        }
        const std::size_t polls = countRequests(IOCTL_KB_GET_EVENT);
        testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_EVENT) > polls + 150; }, 10s);
        EXPECT_EQ(countRequests(IOCTL_KB_GET_KEY_TABLE), c.readBacks) << "read-backs while the key was held";
        EXPECT_EQ(keyboardState().active, 2);
        EXPECT_EQ(storedCurrentProfile(), 2);

        ASSERT_TRUE(keyboard.holdEvent(false));
        ASSERT_TRUE(keyboard.inject(0));
        stopMonitor();
        ASSERT_TRUE(settingsProcess->wait(10s).has_value()) << "the monitor's exit did not close the settings program";
        settingsProcess.reset();
        settingsWindow = nullptr;
    }
}

// The program linked to profile 2 comes to the front while the keyboard refuses one
// request of the monitor's switch; the keyboard is back in its start mode, so that the
// switch sets the mode as well. Only a refused activation leaves the keyboard on
// profile 1: the monitor tries again at every tick and, the keyboard's answer showing
// no switch, tells the settings window nothing, so that nothing reads the keyboard
// back. Each other refusal leaves the keyboard on profile 2 (a refused answer is read
// at the next tick), which is told once and read back once.
struct RefusedSwitchCase {
    const char *what;
    std::uint32_t refused;      // 0: nothing refused
    std::uint32_t refusals;     // that many of its requests in a row
    std::uint8_t finalProfile;  // the keyboard's active profile and the registry's afterwards
    std::size_t readBacks;      // by the settings program, over every tick
};
void PrintTo(const RefusedSwitchCase &c, std::ostream *os) { *os << c.what; }

// The settings program's read-back makes each of the switch's requests but the
// activation: a refusal of any other falls on the switch's one request of its kind, and
// the read-back finds the keyboard answering.
constexpr std::uint32_t kEveryActivation = 1000;

const RefusedSwitchCase kRefusedSwitchCases[] = {
    {"switch taken", 0, 0, 2, 1},
    {"mode read refused", IOCTL_KB_GET_MODE, 1, 2, 1},
    {"mode set refused", IOCTL_KB_SET_MODE, 1, 2, 1},
    {"selection refused", IOCTL_KB_SELECT_PROFILE, 1, 2, 1},
    {"activation refused at every tick", IOCTL_KB_ACTIVATE_PROFILE, kEveryActivation, 1, 0},
    {"active profile read refused", IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2, 1},
};

class RefusedAutomaticSwitch : public MonitorWithSettingsTest,
                               public ::testing::WithParamInterface<RefusedSwitchCase> {};

TEST_P(RefusedAutomaticSwitch, TheSettingsWindowIsToldOnlyOfASwitchTheKeyboardMade)
{
    const RefusedSwitchCase &c = GetParam();
    storeLinkedProfile();
    startBothSettled();
    ASSERT_EQ(storedSettings().profiles[1].autoSwitch, 1) << "the settings program's start dropped the link";
    ASSERT_EQ(storedCurrentProfile(), 1);
    KBSIM_STATE firstMode = keyboardState();
    firstMode.mode = 0;
    setKeyboardState(firstMode);
    clearLog();
    if (c.refused != 0) {
        ASSERT_TRUE(keyboard.failRequest(c.refused, 1, c.refusals));
    }

    ASSERT_NO_FATAL_FAILURE(bringProgramToFront(L"game.exe"));
    // Only the monitor activates profiles.
    const auto activations = [&] { return countRequests(IOCTL_KB_ACTIVATE_PROFILE); };
    ASSERT_TRUE(testsupport::PumpUntil([&] { return activations() > 0; }, 10s)) << "the monitor made no switch";
    if (c.readBacks > 0) {
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return countRequests(IOCTL_KB_GET_KEY_TABLE) > 0 && storedCurrentProfile() == c.finalProfile; }, 10s))
            << "the settings program did not read the switch back";
    } else {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return activations() >= 4; }, 15s))
            << "the monitor gave up the switch after " << activations() << " tries";
    }
    testsupport::PumpMessages(2300ms);  // three more ticks with the program in front
    ASSERT_EQ(::GetForegroundWindow(), foregroundWindow) << "the program left the foreground";

    // The monitor reads neither key tables nor macro areas: these are the settings program's.
    EXPECT_EQ(countRequests(IOCTL_KB_GET_KEY_TABLE), c.readBacks);
    EXPECT_EQ(countRequests(IOCTL_KB_GET_MACRO_DATA), c.readBacks);
    EXPECT_EQ(keyboardState().active, c.finalProfile);
    EXPECT_EQ(storedCurrentProfile(), c.finalProfile);
    if (c.refused != 0) {
        const auto log = requestLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const auto &r) { return r.code == c.refused && r.failed; }))
            << "the refused request was never made";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedAutomaticSwitch, ::testing::ValuesIn(kRefusedSwitchCases),
                         testsupport::CaseName<RefusedSwitchCase>);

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

// The keyboard leaves while the single-key dialog is open, the dialog's OK comes while it
// is away, and it comes back holding changes made elsewhere (on another computer). Its
// removal is announced, or no window hears of it (a window too busy to answer): then
// both programs still hold handles the keyboard dropped when it comes back.
struct ReturnCase {
    const char *what;
    bool removalAnnounced;
};
void PrintTo(const ReturnCase &c, std::ostream *os) { *os << c.what; }

const ReturnCase kReturnCases[] = {
    {"removal announced", true},
    {"removal unheard", false},
};

class KeyboardLeavesAndReturns : public MonitorWithSettingsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(KeyboardLeavesAndReturns, BothProgramsFollowTheKeyboardBack)
{
    using testsupport::kF5, testsupport::kKeyA, testsupport::kSendsB, testsupport::kSendsC;
    const auto entry = [](const unsigned char *table, int position) {
        return std::vector<std::uint8_t>(table + position * 4, table + position * 4 + 4);
    };
    const auto storedEntry = [](const tagQ9_SETTINGINFO &block, int position) {
        return SettingsProgramTest::CodeBytes(block.profiles[0].keyTable[position]);
    };

    ASSERT_EQ(testsupport::RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    startBothSettled();
    ASSERT_EQ(storedCurrentProfile(), 1);
    const std::vector<std::uint8_t> f5Before = entry(keyboardState().profiles[0].keyTable, kF5);
    ASSERT_TRUE(showsUnchanged(kKeyA, L"keyboard_before_leaving"));

    HWND dialog = openKeyDialog(kF5);
    ASSERT_NE(dialog, nullptr);
    if (GetParam().removalAnnounced) {
        ASSERT_EQ(testsupport::RunKbsim(L"unplug"), 0u);
    } else {
        ASSERT_TRUE(keyboard.plug(false));
    }
    // Set up elsewhere meanwhile: the active profile and one the settings program does
    // not show both change.
    KBSIM_STATE elsewhere = keyboardState();
    std::memcpy(&elsewhere.profiles[0].keyTable[kKeyA * 4], kSendsB.data(), 4);
    std::memcpy(&elsewhere.profiles[2].keyTable[kKeyA * 4], kSendsC.data(), 4);
    setKeyboardState(elsewhere);
    clearLog();

    // The assignment confirmed while the keyboard is away is refused.
    confirmKey(dialog, L"c");
    HWND box = waitForSettingsDialog(dialog);
    ASSERT_NE(box, nullptr) << "no message for the refused assignment";
    // Nothing reached the keyboard, so nothing of the change can be on it.
    EXPECT_EQ(SettingsProgramTest::messageBoxText(box), fixture::kKeyboardRefused.text);
    testsupport::PumpMessages(200ms);
    ASSERT_TRUE(testsupport::CloseBoxWithReturn(box));
    for (const auto &r : requestLog()) EXPECT_TRUE(r.failed) << "a request reached the keyboard while it was away";
    if (GetParam().removalAnnounced) {
        EXPECT_TRUE(requestLog().empty()) << "a program asked a keyboard it knew away";
    }
    clearLog();

    ASSERT_EQ(testsupport::RunKbsim(L"plug"), 0u);
    // Each program has handled the arrival once the tool has ended: the monitor is
    // registered again and the settings program has read the keyboard back.
    EXPECT_EQ(keyboardState().registered, 1) << "the monitor did not register again";
    EXPECT_TRUE(settingsProgramSelected(1)) << "the settings program did not read the keyboard back";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return storedEntry(storedSettings(), kKeyA) == kSendsB; }, 5s))
        << "the registry lacks what the keyboard brought back";
    EXPECT_EQ(storedEntry(storedSettings(), kF5), f5Before) << "the refused assignment was stored";
    EXPECT_EQ(SettingsProgramTest::CodeBytes(storedSettings().profiles[2].keyTable[kKeyA]), kSendsC)
        << "profile 3 as the keyboard brought it back was not read";
    EXPECT_TRUE(showsChanged(kKeyA, L"keyboard_back")) << "the picture does not show what was read back";
    testsupport::PumpMessages(300ms);
    clearLog();
    // From here on every request reaches the keyboard: the monitor polls it again.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_EVENT) >= 5; }, 5s));
    for (const auto &r : requestLog()) EXPECT_FALSE(r.failed) << "request 0x" << std::hex << r.code << " on a dropped handle";

    // A key assignment reaches the keyboard and the registry, on what was read back.
    assignKey(kF5, L"c");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return storedEntry(storedSettings(), kF5) == kSendsC; }, 10s))
        << "the assignment did not reach the registry";
    const KBSIM_STATE afterAssignment = keyboardState();
    EXPECT_EQ(entry(afterAssignment.profiles[0].keyTable, kF5), kSendsC);
    EXPECT_EQ(entry(afterAssignment.profiles[0].keyTable, kKeyA), kSendsB);
    EXPECT_EQ(settingsProgramDialogs(), std::vector<HWND>{settingsWindow}) << "a box beside the main window";

    // A switch on the keyboard is relayed by the monitor and read back by the settings program.
    clearLog();
    injectEvent(KBEVENT_PROFILE_FIRST + 2);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return storedCurrentProfile() == 3; }, 10s))
        << "the registry's current profile stayed " << int(storedCurrentProfile());
    EXPECT_TRUE(settingsProgramSelected(3)) << "the settings program did not read profile 3 back";
    for (const auto &r : requestLog()) EXPECT_FALSE(r.failed) << "request 0x" << std::hex << r.code << " failed";
    EXPECT_FALSE(settingsProcess->wait(0ms).has_value());
    EXPECT_FALSE(monitorEnded(0ms));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardLeavesAndReturns, ::testing::ValuesIn(kReturnCases),
                         testsupport::CaseName<ReturnCase>);

}  // namespace
}  // namespace monitortest
