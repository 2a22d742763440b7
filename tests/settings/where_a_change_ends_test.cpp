// Where a confirmed change leaves the keyboard, with the real monitor beside the real
// program: reset all ends on profile 1, and a change confirmed while the monitor is away
// waits for the user to answer the box that says so, and is then made from what the
// keyboard holds by then. Either way the keyboard, the registry, the screen and the
// monitor agree on the profile the keyboard is on.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "key_codes.h"
#include "layout_rects.h"
#include "macro_layout.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "single_key_layout.h"
#include "switch_while_open_fixture.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

// The first text of the main window's profile line, the profile's number ("Profile 2"),
// in the pixels of the window, which stands at the screen's origin.
CRect ProfileNumberText()
{
    const CRect line = skintest::ToCRect(FixedButtonLayout[FIXED_PROFILE].rect);
    return CRect(line.left + 40, line.top, line.left + 118, line.bottom);
}

// Key A sends Z: the key of an imported profile.
const std::vector<std::uint8_t> kSendsZ{0x00, 0x1D, 0x00, 0x00};

class WhereAChangeEnds : public SwitchWhileOpen {
protected:
    // Every profile on the keyboard and in the registry has key A sending C and is named
    // "Game N"; the program starts on profile 1.
    void StartOnGames()
    {
        keyboardStart = keyboardState();
        keyboardStart.mode = KB_MODE_REQUIRED;
        MakeDefaultSettingsBlock(stored);
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            std::memcpy(&keyboardStart.profiles[p].keyTable[kKeyA * 4], kSendsC.data(), 4);
            std::memcpy(&stored.profiles[p].keyTable[kKeyA], kSendsC.data(), 4);
            CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
        }
        StartWith(keyboardStart, stored);
    }

    // The monitor ends without a word to the program (as one that is killed would), and
    // the user presses the keyboard's profile-2 key: no one tells the program.
    void SwitchToTwoWithNoMonitor()
    {
        monitorProcess->terminate();
        ASSERT_TRUE(monitorProcess->wait(10s).has_value()) << "the monitor did not end";
        ASSERT_TRUE(PumpUntil([] { return !::FindWindowW(nullptr, MONITOR_WINDOW_NAME); }, 5s));
        ASSERT_TRUE(keyboard.inject(0x20F2));
        ASSERT_TRUE(PumpUntil([&] { return keyboardState().active == 2; }, 5s));
        PumpMessages(300ms);
        ASSERT_EQ(storedSettings().curProfile, 1) << "something told the program of the switch";
    }

    // Key A of profile 1 given B in the single-key dialog, up to its OK.
    void AssignBToA()
    {
        TypeIntoDialogAndConfirm(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kKeyA).CenterPoint(), L"b",
                                 skintest::ToCRect(SingleKeyButtonLayout[SINGLEKEY_OK]).CenterPoint());
    }

    // The box over the program that says the monitor is not running, once it shows.
    HWND MonitorMissingBox()
    {
        // The dialog is of the box's class and owner: it goes first, as its OK ends it.
        if (dialog) {
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, 8s)) << "the dialog stays";
        }
        HWND box = waitForMessageBox(window, 8s);
        EXPECT_NE(box, nullptr) << "no box says the monitor is missing";
        if (box) {
            EXPECT_EQ(messageBoxText(box), fixture::kMonitorMissing.text);
        }
        return box;
    }

    KBSIM_STATE keyboardStart{};
    tagQ9_SETTINGINFO stored{};
};

// A change confirmed while the monitor is away, and the monitor found only once the box is
// answered: the keyboard's active profile is read first, and a read the keyboard refuses
// (at the first attempt's request `refusedFrom`, and at its one retry) refuses the change:
// the user is told the keyboard could not be read, nothing is written, and the keyboard
// stays on profile 2, where the user put it.
class ActiveProfileRefusedAtTheAnswer : public WhereAChangeEnds, public ::testing::WithParamInterface<int> {};

TEST_P(ActiveProfileRefusedAtTheAnswer, RefusesTheChangeAndWritesNothing)
{
    const int refusedFrom = GetParam();
    StartOnGames();
    SwitchToTwoWithNoMonitor();
    AssignBToA();
    HWND box = MonitorMissingBox();
    ASSERT_NE(box, nullptr);
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    clearLog();
    // Nothing but this program talks to the keyboard: the refusals count its requests.
    ASSERT_TRUE(keyboard.failRequest(0, static_cast<std::uint32_t>(refusedFrom), 2));
    ASSERT_TRUE(CloseBoxWithReturn(box));

    const std::optional<std::wstring> told = closeMainWindowMessage(8s);
    ASSERT_TRUE(told.has_value()) << "the refused read was not told";
    EXPECT_EQ(*told, std::wstring(fixture::kKeyboardUnread.text));
    WaitForMainWindow();
    const std::vector<std::uint32_t> read = readBackCodes(false);
    const std::vector<std::uint32_t> codes = requestCodes();
    ASSERT_GE(codes.size(), static_cast<std::size_t>(refusedFrom + 1));
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + refusedFrom),
              std::vector<std::uint32_t>(read.begin(), read.begin() + refusedFrom));
    for (std::uint32_t code : codes)
        EXPECT_TRUE(code != IOCTL_KB_SET_MODE && code != IOCTL_KB_ACTIVATE_PROFILE && code != IOCTL_KB_SET_MACRO_DATA &&
                    code != IOCTL_KB_SET_KEY_TABLE)
            << "request " << std::hex << code << " sent to a keyboard that could not be read";
    const KBSIM_STATE keyboardAfter = keyboardState();
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles, keyboardStart.profiles, sizeof keyboardStart.profiles), 0);
    EXPECT_EQ(keyboardAfter.active, 2);
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(after.profiles, stored.profiles, sizeof stored.profiles), 0) << "the registry changed";
    EXPECT_FALSE(program->wait(0ms).has_value()) << "the program ended";
}

// Each of the six requests of the read of the active profile (get mode, get active, select,
// get mode, macro areas, key table).
INSTANTIATE_TEST_SUITE_P(EveryRequest, ActiveProfileRefusedAtTheAnswer, ::testing::Range(1, 7),
                         [](const auto &info) { return "Request" + std::to_string(info.param); });

// An OK of the profile dialog with nothing changed writes nothing, so it does not look for
// the monitor: no box, and the program runs on.
TEST_F(WhereAChangeEnds, AProfileDialogOkWithNothingChangedAsksForNoMonitor)
{
    StartOnGames();
    SwitchToTwoWithNoMonitor();
    Open();
    clearLog();
    ASSERT_TRUE(ClickWindow(dialog, kOk.x, kOk.y));
    WaitClosed();
    WaitForMainWindow();
    EXPECT_EQ(waitForMessageBox(window, 1500ms), nullptr) << "a box asks for the monitor";
    EXPECT_FALSE(program->wait(0ms).has_value()) << "the program ended";
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_EQ(keyboardState().active, 2);
}

// Profiles 2 and 3 have key A changed and profile 3 is active. Reset all writes profiles
// 3, 2 and 1, which leaves profile 1 active: on the keyboard, in the registry, on the
// profile line, and as the monitor knows.
TEST_F(WhereAChangeEnds, AResetAllEndsOnProfileOneEverywhere)
{
    keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    MakeDefaultSettingsBlock(stored);
    std::memcpy(&keyboardStart.profiles[1].keyTable[kKeyA * 4], kSendsB.data(), 4);
    std::memcpy(&keyboardStart.profiles[2].keyTable[kKeyA * 4], kSendsC.data(), 4);
    std::memcpy(&stored.profiles[1].keyTable[kKeyA], kSendsB.data(), 4);
    std::memcpy(&stored.profiles[2].keyTable[kKeyA], kSendsC.data(), 4);
    StartWith(keyboardStart, stored);
    // The profile line as it reads on profile 1, then on profile 3, switched to, each once
    // its number is drawn over the plain picture.
    const Picture plain(skintest::SkinsFolder() + L"bk_n.png");
    ASSERT_TRUE(plain.loaded());
    const auto numberDrawn = [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, plain, ProfileNumberText()) > 0;
    };
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
    const auto onProfile1 = skintest::ScreenshotShowing(L"reset_all_on_profile_1", numberDrawn);
    ASSERT_TRUE(numberDrawn(*onProfile1)) << "the profile line shows no number";
    SwitchKeyboardTo(3);
    const auto onProfile3 = skintest::ScreenshotShowing(L"reset_all_on_profile_3", [&](const Picture &s) {
        return numberDrawn(s) && skintest::DifferingPixels(s, 0, 0, *onProfile1, ProfileNumberText()) > 0;
    });
    ASSERT_GT(skintest::DifferingPixels(*onProfile3, 0, 0, *onProfile1, ProfileNumberText()), 0)
        << "the profile line does not show the switch";
    clearLog();

    HWND question = clickForDialog(skintest::ToCRect(FixedButtonLayout[FIXED_RESETALL].rect).CenterPoint());
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
    WaitForMainWindow();

    // Written in the order 3, 2, 1: each write makes its profile active.
    std::vector<std::uint8_t> activated;
    for (const kbsim::LoggedRequest &r : requestLog())
        if (r.code == IOCTL_KB_ACTIVATE_PROFILE && r.input.size() == 1) activated.push_back(r.input[0]);
    EXPECT_EQ(activated, (std::vector<std::uint8_t>{3, 2, 1}));
    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    const auto defaults = fixture::DefaultKeyTableBytes();
    for (int p = 0; p < PROFILE_COUNT; ++p)
        EXPECT_EQ(std::memcmp(keyboardAfter.profiles[p].keyTable, defaults.data(), 640), 0) << "profile " << p + 1;
    EXPECT_EQ(keyboardAfter.active, 1);
    EXPECT_EQ(after.curProfile, 1);
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
    const auto shown = skintest::ScreenshotShowing(L"reset_all_ended", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *onProfile1, ProfileNumberText()) == 0;
    });
    EXPECT_EQ(skintest::DifferingPixels(*shown, 0, 0, *onProfile1, ProfileNumberText()), 0)
        << "the profile line does not name profile 1";
    ExpectOnProfileAsTheMonitorKnows(1);
}

// The changes of every dialog that writes, each confirmed while the monitor is away.
enum class Change { SingleKey, MacroKey, ProfileName, ProfileImport, Reset, ResetAll };

struct AwayCase {
    const char *name;
    Change change;
    std::uint8_t endsOn;  // the profile the keyboard ends on
};

// A single key, a macro key and a reset change the profile their dialog opened on and
// leave the keyboard on the profile it is on when they are written. The profile dialog's
// row the user worked in, and reset all, choose the profile it ends on.
const AwayCase kAwayCases[] = {
    {"SingleKey", Change::SingleKey, 2},     {"MacroKey", Change::MacroKey, 2},
    {"ProfileName", Change::ProfileName, 1}, {"ProfileImport", Change::ProfileImport, 1},
    {"Reset", Change::Reset, 2},             {"ResetAll", Change::ResetAll, 1},
};

void PrintTo(const AwayCase &c, std::ostream *os) { *os << c.name; }

class ConfirmedWhileTheMonitorIsAway : public WhereAChangeEnds, public ::testing::WithParamInterface<AwayCase> {
protected:
    // Makes the change on profile 1, the one the program shows, up to its OK.
    void Confirm(Change change)
    {
        switch (change) {
        case Change::SingleKey: AssignBToA(); return;
        case Change::MacroKey:
            TypeIntoDialogAndConfirm(skintest::ToCRect(FixedButtonLayout[FIXED_G1].rect).CenterPoint(), L"a",
                                     skintest::ToCRect(MacroButtonLayout[MACRO_BTN_OK]).CenterPoint());
            return;
        case Change::ProfileName:
            Open();
            TypeName(1, L" renamed");
            ASSERT_TRUE(ClickWindow(dialog, kOk.x, kOk.y));
            return;
        case Change::ProfileImport: {
            tagQ9_PROFILEINFO imported = stored.profiles[0];
            CopyTextField(imported.profileName, L"Imported");
            std::memcpy(&imported.keyTable[kKeyA], kSendsZ.data(), 4);
            const std::wstring path = std::wstring(kFolder) + L"away import.Q9";
            const auto *bytes = reinterpret_cast<const BYTE *>(&imported);
            WriteFileBytes(path, std::vector<BYTE>(bytes, bytes + sizeof imported));
            Open();
            ClickRow(1, kLabelX);
            ChooseFile(kImport, path);
            ASSERT_TRUE(ClickWindow(dialog, kOk.x, kOk.y));
            return;
        }
        case Change::Reset:
        case Change::ResetAll:
            dialog = clickForDialog(
                skintest::ToCRect(FixedButtonLayout[change == Change::Reset ? FIXED_RESET : FIXED_RESETALL].rect)
                    .CenterPoint());
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(ClickWindow(dialog, 172, 120));  // OK
            return;
        }
    }

    // What each change leaves in profile 1 (`after` as the registry holds it, `keyboardAfter`
    // as the keyboard does), and profile 2 keeps.
    void ExpectChangedOnProfileOneOnly(Change change, const KBSIM_STATE &keyboardAfter, const tagQ9_SETTINGINFO &after)
    {
        const auto defaults = fixture::DefaultKeyTableBytes();
        std::vector<std::uint8_t> keyA1 = kSendsC;
        std::wstring name1 = L"Game 1";
        switch (change) {
        case Change::SingleKey: keyA1 = kSendsB; break;
        case Change::MacroKey:
            EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, fixture::kMacroKeyPositions[0]), kSendsA)
                << "G1 of profile 1 does not send A";
            break;
        case Change::ProfileName: name1 = L"Game 1 renamed"; break;
        case Change::ProfileImport:
            keyA1 = kSendsZ;
            name1 = L"Imported";
            break;
        case Change::Reset:
        case Change::ResetAll:
            keyA1 = Entry(defaults.data(), kKeyA);
            name1 = L"";
            break;
        }
        EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kKeyA), keyA1) << "the change did not land on profile 1";
        EXPECT_EQ(Name(after.profiles[0].profileName), name1);
        if (change == Change::ResetAll) {
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, defaults.data(), 640), 0);
            EXPECT_EQ(Name(after.profiles[1].profileName), L"");
        } else {
            EXPECT_EQ(Entry(keyboardAfter.profiles[1].keyTable, kKeyA), kSendsC) << "profile 2 changed";
            EXPECT_EQ(Name(after.profiles[1].profileName), L"Game 2");
        }
    }
};

// The monitor has ended and the keyboard was switched to profile 2 meanwhile. The change
// is confirmed, and the box says the monitor is not running; the user starts it, and
// the program reads the keyboard back behind the box. Once the box is answered the change
// lands on profile 1, and the keyboard ends where the user has it, as the monitor knows.
TEST_P(ConfirmedWhileTheMonitorIsAway, IsMadeFromWhatTheKeyboardHoldsOnceTheBoxIsAnswered)
{
    const AwayCase &c = GetParam();
    StartOnGames();
    SwitchToTwoWithNoMonitor();
    Confirm(c.change);
    HWND box = MonitorMissingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::memcmp(keyboardState().profiles, keyboardStart.profiles, sizeof keyboardStart.profiles), 0)
        << "the keyboard was written before the box was answered";

    StartMonitor();
    ASSERT_TRUE(PumpUntil([&] { return storedSettings().curProfile == 2; }, 8s))
        << "the program did not read the keyboard back when the monitor started";
    ASSERT_TRUE(CloseBoxWithReturn(box));
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    ExpectChangedOnProfileOneOnly(c.change, keyboardAfter, after);
    ExpectOnProfileAsTheMonitorKnows(c.endsOn);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, ConfirmedWhileTheMonitorIsAway, ::testing::ValuesIn(kAwayCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same with a monitor whose window shows before its start reaches the program (here
// a window of the test's that announces nothing): the box is answered while the program
// still believes the keyboard is on profile 1. The change lands on profile 1 and the
// keyboard stays on profile 2, where the user put it, which the registry then records.
TEST_F(WhereAChangeEnds, AMonitorFoundOnlyAtTheAnswerLeavesTheKeyboardWhereTheUserPutIt)
{
    StartOnGames();
    SwitchToTwoWithNoMonitor();
    AssignBToA();
    HWND box = MonitorMissingBox();
    ASSERT_NE(box, nullptr);

    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    clearLog();
    ASSERT_TRUE(CloseBoxWithReturn(box));
    WaitForMainWindow();

    // The active profile is read before anything is written.
    std::vector<std::uint32_t> expected = readBackCodes(false);
    for (std::uint32_t code : writeCodes()) expected.push_back(code);
    const std::vector<std::uint32_t> codes = requestCodes();
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + std::min(codes.size(), expected.size())),
              expected);
    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kKeyA), kSendsB) << "the change did not land on profile 1";
    EXPECT_EQ(Entry(keyboardAfter.profiles[1].keyTable, kKeyA), kSendsC) << "profile 2 changed";
    EXPECT_EQ(keyboardAfter.active, 2) << "the keyboard does not stay on the profile the user put it on";
    EXPECT_EQ(after.curProfile, 2);
    EXPECT_FALSE(program->wait(0ms).has_value()) << "the program ended although a monitor runs";
}

}  // namespace
}  // namespace testsupport
