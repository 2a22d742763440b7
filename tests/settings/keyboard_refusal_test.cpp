// The keyboard refuses one request of a change the settings program makes, at every
// request of every kind of change in turn. Afterwards the keyboard holds what the
// registry records, byte for byte, on the profile the registry names; a refused write
// leaves both as they were and is told in a message box over the main window; a refused
// read-back after a write the keyboard took leaves the change in place on both.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "dialog_layouts.h"
#include "kb_control_codes.h"
#include "keyboard_step_fixture.h"
#include "layout_rects.h"
#include "macro_layout.h"
#include "key_codes.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "profile_dialog_fixture.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;


// The words that name macro key G`slot` of profile `profile` as holding neither record.
std::wstring MixedKeyText(int slot, int profile)
{
    std::wstring named = std::wstring(fixture::kKeyboardMixedKey.text);
    named.replace(named.find(L"%1"), 2, std::to_wstring(slot));
    named.replace(named.find(L"%2"), 2, std::to_wstring(profile));
    return named;
}

enum class Change { SingleKey, MacroKey, ProfileImport, ImportIntoAnotherRow, Reset, ResetAll };

struct RefusalCase {
    const char *name;
    Change change;
    // The requests refused, one round each: 1 is the first request of the change.
    int firstRequest, lastRequest;
    // A refused write is told; once the write went through, a refused read-back is not.
    bool told;
};

// A write is get mode, select, activate, macro areas, key table (the keyboard is in the
// required mode already); the read-back of the profiles written is get mode, get active,
// then select, macro areas and key table of each, the active one last with a get mode
// after its select. Reset all writes three profiles before its read-back of the three.
const RefusalCase kRefusalCases[] = {
    {"SingleKeyWrite", Change::SingleKey, 1, 5, true},
    {"SingleKeyReadBack", Change::SingleKey, 6, 11, false},
    {"MacroKeyWrite", Change::MacroKey, 1, 5, true},
    {"MacroKeyReadBack", Change::MacroKey, 6, 11, false},
    {"ProfileImportWrite", Change::ProfileImport, 1, 5, true},
    {"ProfileImportReadBack", Change::ProfileImport, 6, 11, false},
    // Imported into row 2 with row 3 selected at OK: profile 2 is written, then profile 3.
    {"ImportIntoAnotherRowWrite", Change::ImportIntoAnotherRow, 1, 10, true},
    {"ImportIntoAnotherRowReadBack", Change::ImportIntoAnotherRow, 11, 19, false},
    {"ResetWrite", Change::Reset, 1, 5, true},
    {"ResetReadBack", Change::Reset, 6, 11, false},
    {"ResetAllWrite", Change::ResetAll, 1, 15, true},
    {"ResetAllReadBack", Change::ResetAll, 16, 27, false},
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class KeyboardRefusal : public KeyboardStepTest {
protected:
    void SetUp() override
    {
        KeyboardStepTest::SetUp();
        if (HasFatalFailure()) return;
        // Every profile differs from its defaults, and profile 2 is active: a write that
        // is put back, or one that goes through, shows in each.
        original = keyboardState();
        original.mode = KB_MODE_REQUIRED;
        MakeDefaultSettingsBlock(block);
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            KBSIM_PROFILE &k = original.profiles[p];
            const tagQ9_KEYCODE code{0x00, {static_cast<std::uint8_t>(0x11 + p), 0x00, 0x00}};
            std::memcpy(&k.keyTable[10 * 4], &code, 4);  // key A
            std::memset(k.macroData + 96 * 4, 0x20 + p, 20);  // G5's area
            tagQ9_PROFILEINFO &profile = block.profiles[p];
            std::memcpy(profile.keyTable, k.keyTable, sizeof profile.keyTable);
            std::memcpy(&profile.keyFuncs[4].devMacro, k.macroData + 96 * 4, 96);
            CopyTextField(profile.profileName, L"Game " + std::to_wstring(p + 1));
        }
        original.active = 2;
        block.curProfile = 2;

        // The file imported: G1 plays A B, and key A sends B.
        tagQ9_PROFILEINFO imported = block.profiles[0];
        CopyTextField(imported.profileName, L"Imported");
        const std::uint8_t macro[] = {0x00, 0x01, 0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05};
        std::memcpy(&imported.keyFuncs[0].devMacro, macro, sizeof macro);
        imported.keyTable[10] = tagQ9_KEYCODE{0x00, {0x05, 0x00, 0x00}};
        importRecord = imported;
        importPath = std::wstring(kFolder) + L"refusal.Q9";
        const auto *bytes = reinterpret_cast<const BYTE *>(&imported);
        WriteFileBytes(importPath, std::vector<BYTE>(bytes, bytes + sizeof imported));
    }

    // The program started afresh on the keyboard and registry value of SetUp.
    void Restart()
    {
        if (program && !program->wait(0ms)) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            if (!program->wait(5s)) program->terminate();
        }
        program.reset();
        monitor.reset();
        ASSERT_TRUE(keyboard.reset());
        StartWith(original, block);
        before = storedSettings();
    }

    HWND OpenFromMainWindow(POINT at)
    {
        dialog = clickForDialog(at);
        return dialog;
    }
    void ConfirmAt(const SkinRect &ok)
    {
        ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
        WaitClosed();
    }

    // Makes the change of `change` as a user would, up to its OK.
    void MakeChange(Change change)
    {
        switch (change) {
        case Change::SingleKey:
            ASSERT_NE(OpenFromMainWindow(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint()), nullptr);
            ASSERT_TRUE(TypeKeys(dialog, L"b"));
            PumpMessages(300ms);
            ConfirmAt(SingleKeyButtonLayout[SINGLEKEY_OK]);
            break;
        case Change::MacroKey: {
            ASSERT_NE(OpenFromMainWindow(skintest::ToCRect(FixedButtonLayout[FIXED_G1].rect).CenterPoint()), nullptr);
            const SkinRect &tab = MacroButtonLayout[MACRO_BTN_MACROTAB];
            ASSERT_TRUE(ClickWindow(dialog, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
            PumpMessages(300ms);
            ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" key a b"), 0);
            PumpMessages(400ms);
            ConfirmAt(MacroButtonLayout[MACRO_BTN_OK]);
            break;
        }
        case Change::ProfileImport:
            Open();
            ClickRow(3, kLabelX);
            ChooseFile(kImport, importPath);
            Click(kOk);
            WaitClosed();
            break;
        case Change::ImportIntoAnotherRow:
            Open();
            ClickRow(2, kLabelX);
            ChooseFile(kImport, importPath);
            ClickRow(3, kLabelX);
            Click(kOk);
            WaitClosed();
            break;
        case Change::Reset:
        case Change::ResetAll: {
            const int button = change == Change::Reset ? FIXED_RESET : FIXED_RESETALL;
            ASSERT_NE(OpenFromMainWindow(skintest::ToCRect(FixedButtonLayout[button].rect).CenterPoint()), nullptr);
            ConfirmAt(SkinRect{fixture::kResetOk.left, fixture::kResetOk.top, fixture::kResetOk.right, fixture::kResetOk.bottom});
            break;
        }
        }
    }

    // What the keyboard holds once it took `change` whole, and the profile it is on.
    KBSIM_STATE TakenWhole(Change change) const
    {
        KBSIM_STATE taken = original;
        const auto defaults = fixture::DefaultKeyTableBytes();
        auto resetProfile = [&](KBSIM_PROFILE &p) {
            std::memcpy(p.keyTable, defaults.data(), sizeof p.keyTable);
            std::memset(p.macroData, 0, sizeof p.macroData);
        };
        switch (change) {
        case Change::SingleKey: {
            std::memcpy(&taken.profiles[1].keyTable[kF5 * 4], kSendsB.data(), 4);
            break;
        }
        case Change::MacroKey: {
            // A down, A up, B down, B up; the pauses between them are the typing's own.
            const std::uint8_t steps[] = {0x00, 0x01, 0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05};
            std::memcpy(taken.profiles[1].macroData, steps, sizeof steps);
            break;
        }
        case Change::ProfileImport:
        case Change::ImportIntoAnotherRow: {
            KBSIM_PROFILE &into = taken.profiles[change == Change::ProfileImport ? 2 : 1];
            std::memcpy(into.keyTable, importRecord.keyTable, sizeof importRecord.keyTable);
            for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
                std::memcpy(into.macroData + 96 * slot, &importRecord.keyFuncs[slot].devMacro, 96);
            taken.active = 3;  // row 3 is selected at OK in both
            break;
        }
        case Change::Reset: resetProfile(taken.profiles[1]); break;
        case Change::ResetAll:
            // Profile 1 is written last, and stays active.
            for (KBSIM_PROFILE &p : taken.profiles) resetProfile(p);
            taken.active = 1;
            break;
        }
        return taken;
    }

    // The keyboard holds `expected`, a recorded macro's pauses aside.
    static void ExpectKeyboardHolds(const KBSIM_STATE &now, const KBSIM_STATE &expected, Change change)
    {
        KBSIM_STATE masked = now;
        if (change == Change::MacroKey)
            for (int step = 0; step < 4; ++step) masked.profiles[1].macroData[2 + 2 * step] &= MACRO_FLAG_RELEASE;
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            EXPECT_EQ(Bytes(masked.profiles[p].keyTable, 640), Bytes(expected.profiles[p].keyTable, 640))
                << "key table of profile " << p + 1;
            EXPECT_EQ(Bytes(masked.profiles[p].macroData, 480), Bytes(expected.profiles[p].macroData, 480))
                << "macro areas of profile " << p + 1;
        }
        EXPECT_EQ(now.active, expected.active);
    }
    static std::vector<std::uint8_t> Bytes(const unsigned char *p, std::size_t n) { return {p, p + n}; }

    // Whether G1 on the main window shows a label (pixels that differ from the skin's
    // plain picture) as `expected`, once it does within 10 s: the window may still be
    // painting what the last read brought.
    bool G1ShowsLabel(const wchar_t *shotName, bool expected)
    {
        EXPECT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        Picture plain(skintest::SkinsFolder() + L"bk_n.png");
        EXPECT_TRUE(plain.loaded());
        if (!plain.loaded()) return false;
        CRect frame;
        ::GetWindowRect(window, &frame);
        const CRect g1 = skintest::ToCRect(FixedButtonLayout[FIXED_G1].rect);
        const auto labelled = [&](const Picture &shot) {
            return skintest::DifferingPixels(shot, frame.left, frame.top, plain, g1) > 0;
        };
        auto shot = skintest::ScreenshotShowing(shotName, [&](const Picture &s) { return labelled(s) == expected; });
        EXPECT_TRUE(shot->loaded());
        return shot->loaded() && labelled(*shot) == expected;
    }

    // G1 of profile 2 sends Q, and its label says so: the program started on that.
    void StartWithProfile2sG1SendingQ(const wchar_t *shotName)
    {
        std::memcpy(&original.profiles[1].keyTable[MacroKeyTableIndex[0] * 4], &kSendsQ, 4);
        block.profiles[1].keyTable[MacroKeyTableIndex[0]] = kSendsQ;
        CopyTextField(block.profiles[1].keyFuncs[0].label, L"Q");
        Restart();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(G1ShowsLabel(shotName, true)) << "G1 shows no label to begin with";
    }

    // The keyboard and the registry agree, and profile 2's G1, left with the new macro
    // and neither record, is recorded and shown as holding none.
    void ExpectProfile2sG1HoldingNone(const wchar_t *shotName)
    {
        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO stored = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, stored);
        ASSERT_EQ(keyboardAfter.profiles[1].macroData[3], 0x04) << "the put-back did not leave the new macro";
        EXPECT_EQ(stored.profiles[1].keyFuncs[0].funcMode, MACROKEY_MODE_KEY);
        EXPECT_EQ(Name(stored.profiles[1].keyFuncs[0].label), L"");
        EXPECT_TRUE(G1ShowsLabel(shotName, false)) << "G1 still shows a label";
    }

    static constexpr tagQ9_KEYCODE kSendsQ{0x00, {0x14, 0x00, 0x00}};

    KBSIM_STATE original{};
    tagQ9_SETTINGINFO block{};
    tagQ9_PROFILEINFO importRecord{};
    std::wstring importPath;
};

class KeyboardRefusalAtEveryRequest : public KeyboardRefusal, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KeyboardRefusalAtEveryRequest, LeavesTheKeyboardAsTheRegistryRecordsIt)
{
    const RefusalCase &c = GetParam();
    const std::wstring refused = std::wstring(fixture::kKeyboardRefused.text);
    ASSERT_FALSE(refused.empty());
    for (int nth = c.firstRequest; nth <= c.lastRequest; ++nth) {
        SCOPED_TRACE("request " + std::to_string(nth) + " refused");
        Restart();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(keyboard.failRequest(0, nth));
        MakeChange(c.change);
        if (HasFatalFailure()) return;

        std::optional<std::wstring> message;
        if (c.told) {
            message = closeMainWindowMessage(8s);
            ASSERT_TRUE(message.has_value()) << "the refusal was not told";
            EXPECT_EQ(*message, refused);
        } else {
            // The main window answers only once its handler has ended.
            DWORD_PTR ignored = 0;
            ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
            message = closeMainWindowMessage(500ms);
            EXPECT_FALSE(message.has_value()) << "a change the keyboard took was told as refused";
        }
        const auto log = requestLog();
        ASSERT_GE(log.size(), static_cast<size_t>(nth));
        EXPECT_TRUE(log[nth - 1].failed) << "the refusal did not hit";

        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO stored = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, stored);
        if (c.told) {
            EXPECT_EQ(std::memcmp(&stored, &before, sizeof stored), 0) << "the registry changed";
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles, original.profiles, sizeof original.profiles), 0);
            EXPECT_EQ(keyboardAfter.active, original.active);
        } else {
            ExpectKeyboardHolds(keyboardAfter, TakenWhole(c.change), c.change);
        }
        ExpectEveryReadBackChangesNothing();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChange, KeyboardRefusalAtEveryRequest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The keyboard refuses the put-back as well: the program reads the keyboard back, so the
// registry records the profile the keyboard is on, and the message says that the keyboard
// may hold part of the change, or, when it holds none of it, that it did not take it.
TEST_F(KeyboardRefusal, APutBackThatIsRefusedTooIsReadBackAndToldAsPartial)
{
    struct Case {
        const char *name;
        Change change;
        std::uint32_t code, nth, count;  // the refusals (code 0: any request)
        std::uint8_t activeAfter;         // the profile the keyboard is left on
        bool partial = true;              // the keyboard holds part of the change
    };
    const Case cases[] = {
        // The key table of the write and of the put-back: the keyboard holds none of it.
        {"single key", Change::SingleKey, IOCTL_KB_SET_KEY_TABLE, 1, 2, 2, false},
        // The write's key table, after it had made profile 3 active, and the put-back's
        // first two requests: the keyboard cannot even return to profile 2.
        {"profile dialog", Change::ProfileImport, 0, 5, 3, 3},
        // The second write's macro areas and every macro request after it.
        {"reset all", Change::ResetAll, IOCTL_KB_SET_MACRO_DATA, 2, 10, 2},
        // The write's key table, and the put-back's select and macro areas: G1 keeps the
        // new macro on the keyboard.
        {"macro key", Change::MacroKey, 0, 5, 3, 2},
    };
    const std::wstring partial = std::wstring(fixture::kKeyboardPartial.text);
    ASSERT_FALSE(partial.empty());
    const std::wstring refused = std::wstring(fixture::kKeyboardRefused.text);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(keyboard.failRequest(c.code, c.nth, c.count));
        MakeChange(c.change);
        if (HasFatalFailure()) return;
        const std::optional<std::wstring> message = closeMainWindowMessage(8s);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, c.partial ? partial : refused);
        // What the program reads back after the refused put-back is what the keyboard has
        // on its active profile.
        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO stored = storedSettings();
        EXPECT_EQ(keyboardAfter.active, c.activeAfter);
        EXPECT_EQ(stored.curProfile, keyboardAfter.active);
        const KBSIM_PROFILE &active = keyboardAfter.profiles[keyboardAfter.active - 1];
        EXPECT_EQ(std::vector<std::uint8_t>(active.keyTable, active.keyTable + 640),
                  KeyTableBytes(stored.profiles[keyboardAfter.active - 1]));
        EXPECT_EQ(std::vector<std::uint8_t>(active.macroData, active.macroData + 480),
                  MacroAreas(stored.profiles[keyboardAfter.active - 1]));
        if (c.change == Change::MacroKey) {
            // The keyboard plays the new macro on G1: its mode and label are the new ones.
            ASSERT_EQ(active.macroData[3], 0x04) << "the put-back did not leave the new macro";
            EXPECT_EQ(stored.profiles[1].keyFuncs[0].funcMode, MACROKEY_MODE_MACRO);
            EXPECT_EQ(Name(stored.profiles[1].keyFuncs[0].label), L"A A B B ");
        }
    }
}

struct PutBackCase {
    const char *name;
    Change change;
    // The write's request refused (1 is the first request of the change), one round each.
    int firstRequest, lastRequest;
    // From this request on, the keyboard is left holding part of the change.
    int partialFrom;
};

// A write is get mode, select, activate, macro areas, key table, for each profile in
// turn; a put-back refused whole is one select for each profile a request went to and
// the get mode of its activation.
const PutBackCase kPutBackCases[] = {
    // A key assignment changes only the key table: refused there, none of it is held.
    {"SingleKey", Change::SingleKey, 2, 5, 6},
    {"MacroKey", Change::MacroKey, 2, 5, 5},
    {"Reset", Change::Reset, 2, 5, 5},
    // Imported into row 2 with row 3 selected at OK: profile 2 is written, then profile 3.
    {"ImportIntoAnotherRow", Change::ImportIntoAnotherRow, 2, 10, 5},
    // Profiles 3, 2 and 1: the first write's activation moves the keyboard to profile 3.
    {"ResetAll", Change::ResetAll, 2, 15, 4},
};
void PrintTo(const PutBackCase &c, std::ostream *os) { *os << c.name; }

class PutBackRefusedAtEveryRequest : public KeyboardRefusal, public ::testing::WithParamInterface<PutBackCase> {};

// The keyboard refuses one request of the write and the whole put-back after it. The
// read-back then takes what the keyboard holds on every profile the write touched, the
// profiles that did not end active included; when the keyboard holds none of the change
// the user is told it was refused, and only when it holds part of it, that it may.
TEST_P(PutBackRefusedAtEveryRequest, IsReadBackOnEveryProfileTouchedAndToldAsItShows)
{
    const PutBackCase &c = GetParam();
    const std::wstring refused = std::wstring(fixture::kKeyboardRefused.text);
    const std::wstring partial = std::wstring(fixture::kKeyboardPartial.text);
    for (int nth = c.firstRequest; nth <= c.lastRequest; ++nth) {
        SCOPED_TRACE("write's request " + std::to_string(nth) + " refused, and the put-back");
        Restart();
        if (HasFatalFailure()) return;
        const int profilesSent = (nth - 1) / 5 + 1;
        ASSERT_TRUE(keyboard.failRequest(0, nth, 1 + profilesSent + 1));
        MakeChange(c.change);
        if (HasFatalFailure()) return;
        const std::optional<std::wstring> message = closeMainWindowMessage(8s);
        ASSERT_TRUE(message.has_value()) << "the refusal was not told";
        EXPECT_EQ(*message, nth >= c.partialFrom ? partial : refused);
        EXPECT_FALSE(closeMainWindowMessage(300ms).has_value()) << "a second box";

        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO stored = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, stored);
        if (nth < c.partialFrom) {
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles, original.profiles, sizeof original.profiles), 0);
            EXPECT_EQ(keyboardAfter.active, original.active);
            EXPECT_EQ(std::memcmp(&stored, &before, sizeof stored), 0) << "the registry changed";
        }
        ExpectEveryReadBackChangesNothing();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChange, PutBackRefusedAtEveryRequest, ::testing::ValuesIn(kPutBackCases),
                         [](const auto &info) { return std::string(info.param.name); });

// G1 of profile 2 plays X, and the user records A B for it. The keyboard refuses one
// request of the write, the whole put-back and the read-back: the user is told that the
// profiles could not be read and that the keyboard may hold part of the change. The
// next read that succeeds (the keyboard's next answer: a switch to the profile or its
// return; or the user's next action) reads it, and G1's mode and label follow the macro
// the keyboard holds.
TEST_F(KeyboardRefusal, AMacroKeyWhoseReadBackWasRefusedFollowsTheNextRead)
{
    const std::uint8_t macroX[] = {0x00, 0x01, 0x00, 0x1B, 0x80, 0x1B};
    std::memcpy(original.profiles[1].macroData, macroX, sizeof macroX);
    std::memcpy(&block.profiles[1].keyFuncs[0].devMacro, macroX, sizeof macroX);
    block.profiles[1].keyFuncs[0].funcMode = MACROKEY_MODE_MACRO;
    CopyTextField(block.profiles[1].keyFuncs[0].label, L"X ");
    enum class NextRead { Switch, Arrival, ProfileDialog };
    for (const NextRead nextRead : {NextRead::Switch, NextRead::Arrival, NextRead::ProfileDialog}) {
        const char *const readName[] = {"switch", "arrival", "profile dialog"};
        // The write's macro areas are its fourth request and its key table the fifth.
        for (int nth = 2; nth <= 5; ++nth) {
            SCOPED_TRACE(std::string(readName[static_cast<int>(nextRead)]) + ", write's request " +
                         std::to_string(nth) + " refused, the put-back and the read-back");
            Restart();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(keyboard.failRequest(0, nth, 5));
            MakeChange(Change::MacroKey);
            if (HasFatalFailure()) return;
            const std::optional<std::wstring> unread = closeMainWindowMessage(8s);
            ASSERT_TRUE(unread.has_value());
            EXPECT_EQ(*unread, std::wstring(fixture::kKeyboardUnread.text));
            const std::optional<std::wstring> partial = closeMainWindowMessage(8s);
            ASSERT_TRUE(partial.has_value());
            EXPECT_EQ(*partial, std::wstring(fixture::kKeyboardPartial.text));
            const auto log = requestLog();
            ASSERT_GE(log.size(), static_cast<size_t>(nth + 4));
            EXPECT_TRUE(log[nth + 3].failed) << "the read-back was not refused";

            switch (nextRead) {
            case NextRead::Switch: SwitchKeyboardTo(2); break;
            case NextRead::Arrival: ASSERT_EQ(sendInterfaceChange(DBT_DEVICEARRIVAL, kKeyboardInterfaceName), 0); break;
            case NextRead::ProfileDialog:
                Open();
                Click(kCancel);
                WaitClosed();
                break;
            }
            if (HasFatalFailure()) return;
            DWORD_PTR ignored = 0;
            ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
            EXPECT_FALSE(closeMainWindowMessage(500ms).has_value()) << "a key was named though it holds a function";

            const KBSIM_STATE keyboardAfter = keyboardState();
            const tagQ9_SETTINGINFO stored = storedSettings();
            ExpectKeyboardMatchesRegistry(keyboardAfter, stored);
            const bool newMacro = nth == 5;
            ASSERT_EQ(keyboardAfter.profiles[1].macroData[3], newMacro ? 0x04 : 0x1B);
            EXPECT_EQ(stored.profiles[1].keyFuncs[0].funcMode, MACROKEY_MODE_MACRO);
            EXPECT_EQ(Name(stored.profiles[1].keyFuncs[0].label), newMacro ? L"A A B B " : L"X ");
        }
    }
}

// As below, with the read-back refused too: the key that holds neither record is named
// by the keyboard's next answer, and recorded as holding none.
TEST_F(KeyboardRefusal, AMacroKeyLeftWithNeitherRecordIsNamedAtTheNextRead)
{
    StartWithProfile2sG1SendingQ(L"g1_labelled_before");
    if (HasFatalFailure()) return;
    // The write's key table, the put-back's select and activation, the read-back twice.
    ASSERT_TRUE(keyboard.failRequest(0, 5, 5));
    MakeChange(Change::MacroKey);
    if (HasFatalFailure()) return;
    const std::optional<std::wstring> unread = closeMainWindowMessage(8s);
    ASSERT_TRUE(unread.has_value());
    EXPECT_EQ(*unread, std::wstring(fixture::kKeyboardUnread.text));
    const std::optional<std::wstring> partial = closeMainWindowMessage(8s);
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(*partial, std::wstring(fixture::kKeyboardPartial.text));

    SwitchKeyboardTo(2);
    if (HasFatalFailure()) return;
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value()) << "the key that holds neither function was not named";
    const std::wstring named = MixedKeyText(1, 2);
    EXPECT_EQ(*message, named);
    ExpectProfile2sG1HoldingNone(L"g1_holding_neither_later");
}

// G1 of profile 2 sends Q (its label says so), and the user records a macro for it
// (which gives G1 its own code back); the keyboard refuses the write's key table and the
// put-back's select and macro areas, so G1 ends with the new macro and the old entry:
// neither record. The message names the key, and it is recorded as holding none.
TEST_F(KeyboardRefusal, AMacroKeyLeftWithNeitherRecordIsNamed)
{
    StartWithProfile2sG1SendingQ(L"g1_labelled");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(keyboard.failRequest(0, 5, 3));
    MakeChange(Change::MacroKey);
    if (HasFatalFailure()) return;
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value());
    const std::wstring named = MixedKeyText(1, 2);
    EXPECT_EQ(*message, std::wstring(fixture::kKeyboardPartial.text) + L"\n" + named);
    const KBSIM_STATE keyboardAfter = keyboardState();
    EXPECT_EQ(std::memcmp(&keyboardAfter.profiles[1].keyTable[MacroKeyTableIndex[0] * 4], &kSendsQ, 4), 0)
        << "G1's old entry";
    ExpectProfile2sG1HoldingNone(L"g1_holding_neither");
}

// With no keyboard (it was unplugged), a renamed profile is not taken as if it were
// written: the user is told, and the name stays as it was.
TEST_F(KeyboardRefusal, ARenameWithoutTheKeyboardIsToldAndChangesNothing)
{
    Restart();
    ASSERT_EQ(sendInterfaceChange(DBT_DEVICEREMOVECOMPLETE, kKeyboardInterfaceName), 0);
    PumpMessages(300ms);
    clearLog();
    Open();
    TypeName(2, L"Lost");
    Click(kOk);
    WaitClosed();
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value()) << "the rename was not told as refused";
    EXPECT_EQ(*message, std::wstring(fixture::kKeyboardRefused.text));
    EXPECT_TRUE(requestCodes().empty());
    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(std::memcmp(&stored, &before, sizeof stored), 0);
}

}  // namespace
}  // namespace testsupport
