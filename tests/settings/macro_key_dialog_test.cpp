// The macro-key dialog in the real Q9Setting.exe: opened by clicking a macro key of the
// keyboard picture, driven with clicks and keys through the X server, and what its OK
// brings to the keyboard's key table and macro area, the registry and the key's label.
#include <gtest/gtest.h>

#include "default_key_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "default_settings.h"
#include "kb_control_codes.h"
#include "layout_rects.h"
#include "key_codes.h"
#include "macro_layout.h"
#include "long_paths.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using skintest::Picture;
using Bytes = std::vector<std::uint8_t>;

constexpr int kListId = 257;
constexpr int kLoopId = 1002;
constexpr int kDelayId = 1004;
constexpr int kListItemHeight = 20;
constexpr int kG1Position = fixture::kMacroKeyPositions[0];

std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }
using skintest::ToCRect;
Bytes Code(tagQ9_KEYCODE code) { return SettingsProgramTest::CodeBytes(code); }

// A 96-byte area: loop count, then the step bytes, zeros after them.
Bytes Area(int loop, const Bytes &steps)
{
    Bytes area(96, 0);
    area[0] = static_cast<std::uint8_t>(loop >> 8);
    area[1] = static_cast<std::uint8_t>(loop & 0xFF);
    std::memcpy(area.data() + 2, steps.data(), steps.size());
    return area;
}

class MacroKeyDialog : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        const std::wstring skins = skintest::SkinsFolder();
        macroNormal = std::make_unique<Picture>(skins + L"MACRO\\Macro_n.JPG");
        macroDown = std::make_unique<Picture>(skins + L"MACRO\\Macro_d.JPG");
        hidden = std::make_unique<Picture>(skins + L"MACRO\\bk_hide.jpg");
        mainNormal = std::make_unique<Picture>(skins + L"bk_n.png");
        ASSERT_TRUE(macroNormal->loaded() && macroDown->loaded() && hidden->loaded() && mainNormal->loaded());
    }

    void Start()
    {
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(std::chrono::milliseconds(500));
    }

    // Stores a block whose record of `slot` in profile 1 is `record` (the keyboard's
    // read-back replaces only key tables and macro areas).
    static void StoreRecord(int slot, const tagQ9_KEYFUNCINFO &record)
    {
        tagQ9_SETTINGINFO block;
        MakeDefaultSettingsBlock(block);
        block.profiles[0].keyFuncs[slot] = record;
        const auto *bytes = reinterpret_cast<const BYTE *>(&block);
        WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof block));
    }
    void SetKeyboard(int slot, const Bytes &area, const Bytes &entry = {})
    {
        KBSIM_STATE state = keyboardState();
        KBSIM_PROFILE &profile = state.profiles[state.active - 1];
        std::memcpy(&profile.macroData[slot * 96], area.data(), 96);
        if (!entry.empty()) std::memcpy(&profile.keyTable[fixture::kMacroKeyPositions[slot] * 4], entry.data(), 4);
        setKeyboardState(state);
    }

    HWND Open(int slot = 0)
    {
        dialog = clickForDialog(ToCRect(FixedButtonLayout[FIXED_G1 + slot].rect).CenterPoint());
        return dialog;
    }
    void ClickAt(int x, int y)
    {
        ASSERT_TRUE(ClickWindow(dialog, x, y));
        PumpMessages(std::chrono::milliseconds(250));
    }
    void Click(MacroButtonIndex button)
    {
        const SkinRect &r = MacroButtonLayout[button];
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickControl(MacroControlIndex control)
    {
        const SkinRect &r = MacroControlLayout[control];
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickStep(int index)
    {
        const SkinRect &r = MacroControlLayout[MACRO_CTL_STEPLIST];
        ClickAt(r.left + 60, r.top + index * kListItemHeight + kListItemHeight / 2);
    }
    // Runs xdotool commands with the dialog focused.
    void Xdo(const std::wstring &commands)
    {
        ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" " + commands), 0);
        PumpMessages(std::chrono::milliseconds(400));
    }
    bool WaitClosed()
    {
        return PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, std::chrono::seconds(5));
    }
    void Finish(MacroButtonIndex button)
    {
        Click(button);
        ASSERT_TRUE(WaitClosed());
        PumpUntil([&] { return requestCodes().size() >= writeAndReadBackCodes().size(); }, std::chrono::seconds(3));
        PumpMessages(std::chrono::milliseconds(300));
    }

    // Opens the dialog on the macro tab with auto-delay on and records A held for half a
    // second: its press, the pause and its release.
    void OpenWithAHeldKeyRecorded()
    {
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        Click(MACRO_BTN_AUTODELAY);
        Xdo(L"keydown a sleep 0.5 keyup a");
        ASSERT_EQ(Steps().size(), 3u);
    }

    // G1 on the keyboard (its key-table entry and macro area) and in the registry (its
    // record's mode and label).
    void ExpectG1Holds(std::int32_t mode, const Bytes &entry, const Bytes &area, const wchar_t *label)
    {
        EXPECT_EQ(KeyboardEntry(0), entry);
        EXPECT_EQ(KeyboardArea(0), area);
        const tagQ9_KEYFUNCINFO record = StoredRecord(0);
        EXPECT_EQ(record.funcMode, mode);
        EXPECT_EQ(std::wstring(record.label), label);
    }

    // Another process's controls answer only through messages.
    HWND Child(int id) { return ::GetDlgItem(dialog, id); }
    std::wstring ControlText(int id)
    {
        wchar_t text[300] = {};
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(Child(id), WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &ignored);
        return text;
    }
    std::vector<std::wstring> Steps()
    {
        std::vector<std::wstring> steps;
        const LRESULT count = ::SendMessageW(Child(kListId), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[100] = {};
            ::SendMessageW(Child(kListId), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            steps.emplace_back(text);
        }
        return steps;
    }
    int SelectedStep() { return static_cast<int>(::SendMessageW(Child(kListId), LB_GETCURSEL, 0, 0)); }

    Bytes KeyboardArea(int slot)
    {
        const KBSIM_STATE state = keyboardState();
        const unsigned char *p = &state.profiles[state.active - 1].macroData[slot * 96];
        return Bytes(p, p + 96);
    }
    Bytes KeyboardEntry(int slot)
    {
        const KBSIM_STATE state = keyboardState();
        const unsigned char *p = &state.profiles[state.active - 1].keyTable[fixture::kMacroKeyPositions[slot] * 4];
        return Bytes(p, p + 4);
    }
    tagQ9_KEYFUNCINFO StoredRecord(int slot)
    {
        const tagQ9_SETTINGINFO block = storedSettings();
        return block.profiles[block.curProfile - 1].keyFuncs[slot];
    }
    std::vector<BYTE> StoredBytes() { return ReadSettingsValue().value_or(std::vector<BYTE>{}); }

    bool ReloadPosted()
    {
        for (const ReceivedMessage &m : monitor->received())
            if (m.message == WM_MON_RELOADSETTING) return true;
        return false;
    }

    // Green caption pixels on the main window's macro key of `slot`, once the key shows a
    // caption (more than 10) or, without `labelled`, none; when it does not within 10 s,
    // as many as it shows then.
    int LabelPixels(int slot, const wchar_t *shotName, bool labelled)
    {
        EXPECT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        CRect frame;
        ::GetWindowRect(window, &frame);
        auto pixels = [&](const Picture &shot) {
            return skintest::DifferingPixels(shot, frame.left, frame.top, *mainNormal,
                                             ToCRect(FixedButtonLayout[FIXED_G1 + slot].rect));
        };
        auto shot = skintest::ScreenshotShowing(shotName, [&](const Picture &s) { return labelled ? pixels(s) > 10 : pixels(s) == 0; });
        EXPECT_TRUE(shot->loaded());
        return shot->loaded() ? pixels(*shot) : 0;
    }

    // The drop-down list a choice button opened: clicks its entry `index`.
    void PickFromDropDown(int index)
    {
        HWND list = nullptr;
        PumpUntil(
            [&] {
                for (HWND w : VisibleProcessWindows(program->id(), L"ComboLBox")) list = w;
                return list != nullptr;
            },
            std::chrono::seconds(3));
        ASSERT_NE(list, nullptr) << "no drop-down list";
        CRect frame;
        ::GetWindowRect(list, &frame);
        const int itemHeight = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        ASSERT_GE(frame.Height(), (index + 1) * itemHeight) << "the list does not show the entry";
        const int x = frame.left + 40, y = frame.top + index * itemHeight + itemHeight / 2 + 1;
        ASSERT_EQ(RunXdotool(L"mousemove --sync " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" click 1"), 0);
        PumpMessages(std::chrono::milliseconds(400));
        EXPECT_FALSE(::IsWindowVisible(list));
    }
    // The system's file dialog the program button opened: types `path` and confirms, or cancels.
    void ChooseFile(const std::wstring &path)
    {
        HWND files = waitForDialog({window, dialog});
        ASSERT_NE(files, nullptr) << "no file dialog";
        PumpMessages(std::chrono::milliseconds(500));
        if (path.empty()) {
            // Clicked: a key would also reach the macro-key dialog as the key to send.
            CRect cancel;
            ASSERT_TRUE(::GetWindowRect(::GetDlgItem(files, IDCANCEL), &cancel));
            const CPoint c = cancel.CenterPoint();
            ASSERT_EQ(RunXdotool(L"mousemove --sync " + std::to_wstring(c.x) + L" " + std::to_wstring(c.y) + L" click 1"),
                      0);
        } else {
            ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key End shift+Home BackSpace type --delay 20 '" + path + L"'"),
                      0);
            ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        }
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, std::chrono::seconds(8)));
        PumpMessages(std::chrono::milliseconds(400));
    }

    // The system's file dialog the program button opened: runs the xdotool `commands`
    // on it one after another (the last one ending it with Escape or Return).
    void TypeIntoFileDialog(const std::vector<std::wstring> &commands)
    {
        HWND files = waitForDialog({window, dialog});
        ASSERT_NE(files, nullptr) << "no file dialog";
        PumpMessages(std::chrono::milliseconds(500));
        for (const std::wstring &command : commands) ASSERT_EQ(RunXdotool(FocusCommand(files) + L" " + command), 0);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, std::chrono::seconds(8)));
        PumpMessages(std::chrono::milliseconds(400));
    }
    static std::wstring ProgramPath()
    {
        wchar_t full[MAX_PATH] = {};
        ::GetFullPathNameW((DistFolder() + L"Q9Setting.exe").c_str(), MAX_PATH, full, nullptr);
        return full;
    }

    std::unique_ptr<Picture> macroNormal, macroDown, hidden, mainNormal;
    HWND dialog = nullptr;
};

TEST_F(MacroKeyDialog, OpensCentredInItsSkinAndTheTabsSwitchBackgroundAndControls)
{
    Start();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
    EXPECT_FALSE(::IsWindowEnabled(window));
    CRect frame;
    ::GetWindowRect(dialog, &frame);
    const int w = macroNormal->width(), h = macroNormal->height();
    const int left = (::GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2, top = (::GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2;
    ASSERT_EQ(frame, CRect(left, top, left + w, top + h));
    ASSERT_EQ(RunXdotool(L"mousemove 5 5 sleep 0.2"), 0);

    // Key mode: the key tab pressed, the background without the macro controls.
    auto shot = skintest::ScreenshotShowing(L"macro_dialog_key_mode", [&](const Picture &s) {
        return skintest::DifferingPixels(s, left, top, *macroDown, ToCRect(MacroButtonLayout[MACRO_BTN_KEYTAB])) == 0;
    });
    ASSERT_TRUE(shot->loaded());
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroDown, ToCRect(MacroButtonLayout[MACRO_BTN_KEYTAB])), 0);
    for (MacroButtonIndex b : {MACRO_BTN_OK, MACRO_BTN_CANCEL, MACRO_BTN_CLOSE, MACRO_BTN_DEFAULTKEY,
                               MACRO_BTN_MACROTAB, MACRO_BTN_PROGRAM, MACRO_BTN_COMMAND, MACRO_BTN_PROFILE})
        EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroNormal, ToCRect(MacroButtonLayout[b])), 0) << b;
    const CRect macroControls(30, 198, 290, 244);
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *hidden, macroControls), 0);
    EXPECT_GT(skintest::DifferingPixels(*hidden, 0, 0, *macroNormal, macroControls), 100);
    for (int id : {kListId, kLoopId, kDelayId}) EXPECT_FALSE(::IsWindowVisible(Child(id))) << id;

    // Macro mode: the macro tab pressed, its controls shown over the full background.
    Click(MACRO_BTN_MACROTAB);
    ASSERT_EQ(RunXdotool(L"mousemove 5 5 sleep 0.2"), 0);
    shot = skintest::ScreenshotShowing(L"macro_dialog_macro_mode", [&](const Picture &s) {
        return skintest::DifferingPixels(s, left, top, *macroDown, ToCRect(MacroButtonLayout[MACRO_BTN_MACROTAB])) == 0;
    });
    ASSERT_TRUE(shot->loaded());
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroDown, ToCRect(MacroButtonLayout[MACRO_BTN_MACROTAB])),
              0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroNormal, ToCRect(MacroButtonLayout[MACRO_BTN_KEYTAB])),
              0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroNormal, ToCRect(MacroButtonLayout[MACRO_BTN_SETDELAY])),
              0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *macroNormal, CRect(30, 198, 98, 244)), 0);
    for (int id : {kListId, kLoopId, kDelayId}) EXPECT_TRUE(::IsWindowVisible(Child(id))) << id;
    EXPECT_EQ(ControlText(kLoopId), L"1");
    EXPECT_EQ(ControlText(kDelayId), L"1");
    Finish(MACRO_BTN_CANCEL);
}

TEST_F(MacroKeyDialog, KeyModeWritesTheCapturedKeyAndItsLabelUnlessNothingChanged)
{
    // Each case starts from what the one before left on the key.
    struct Case {
        const char *name;
        const wchar_t *action;  // xdotool keys, or nullptr for the default-key button
        bool written;
        Bytes entry;            // empty: not checked
        const wchar_t *label;   // nullptr: not checked
    };
    const Bytes a{0x00, 0x04, 0x00, 0x00};
    const Case cases[] = {
        {"captured A", L"key a", true, a, L"A"},
        {"the same key again", L"key a", false, a, L"A"},
        {"the default key", nullptr, true, fixture::DefaultCodeBytes(kG1Position), L""},
        {"the default key again", nullptr, false, fixture::DefaultCodeBytes(kG1Position), L""},
        {"Enter is captured", L"key Return", true, {0x00, 0x28, 0x00, 0x00}, nullptr},
        {"Escape is captured", L"key Escape", true, {0x00, 0x29, 0x00, 0x00}, nullptr},
        {"Space is captured", L"key space", true, {0x00, 0x2C, 0x00, 0x00}, nullptr},
        {"Alt+F4 is captured", L"key alt+F4", true, {0x00, 0x3D, 0x00, 0x00}, L"F4"},
        {"Ctrl+Break is captured", L"key ctrl+Break", true, {}, nullptr},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        monitor->clear();
        const std::vector<BYTE> stored = StoredBytes();
        ASSERT_NE(Open(), nullptr);
        if (c.action)
            Xdo(c.action);
        else
            Click(MACRO_BTN_DEFAULTKEY);
        EXPECT_TRUE(::IsWindowVisible(dialog)) << "a key ended the dialog";
        Finish(MACRO_BTN_OK);
        if (c.written) {
            EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
            EXPECT_TRUE(ReloadPosted());
        } else {
            EXPECT_TRUE(requestCodes().empty());
            EXPECT_EQ(StoredBytes(), stored);
        }
        if (!c.entry.empty()) {
            EXPECT_EQ(KeyboardEntry(0), c.entry);
        }
        const tagQ9_KEYFUNCINFO after = StoredRecord(0);
        EXPECT_EQ(after.funcMode, MACROKEY_MODE_KEY);
        if (c.label) {
            EXPECT_EQ(std::wstring(after.label), c.label);
        }
        EXPECT_EQ(KeyboardArea(0), Bytes(96, 0));
    }
}

TEST_F(MacroKeyDialog, RecordedKeysBecomeTheMacroAreaAndTheLabelShownOnTheKey)
{
    Start();
    EXPECT_EQ(LabelPixels(0, L"macro_label_before", false), 0);
    ASSERT_NE(Open(), nullptr);
    Click(MACRO_BTN_MACROTAB);
    Xdo(L"keydown a keydown b keyup a keyup b");
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"B", L"A", L"B"}));
    EXPECT_EQ(SelectedStep(), 3);
    Finish(MACRO_BTN_OK);

    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardArea(0), Area(1, {0x00, 0x04, 0x00, 0x05, 0x80, 0x04, 0x80, 0x05}));
    // The macro key keeps its default code: the keyboard plays its macro.
    EXPECT_EQ(KeyboardEntry(0), fixture::DefaultCodeBytes(kG1Position));
    const tagQ9_KEYFUNCINFO record = StoredRecord(0);
    EXPECT_EQ(record.funcMode, MACROKEY_MODE_MACRO);
    EXPECT_EQ(std::wstring(record.label), L"A B A B ");
    EXPECT_TRUE(ReloadPosted());
    EXPECT_GT(LabelPixels(0, L"macro_label_after", true), 10);
}

TEST_F(MacroKeyDialog, AutoDelayRecordsPausesAndAHeldKeyIsOnePress)
{
    Start();
    for (bool autoDelay : {false, true}) {
        SCOPED_TRACE(autoDelay ? "auto-delay on" : "auto-delay off");
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        if (autoDelay) Click(MACRO_BTN_AUTODELAY);
        // A held, repeating key; then a pause of about 0.6 s before its release.
        Xdo(L"keydown a sleep 0.1 keydown a sleep 0.1 keydown a sleep 0.6 keyup a");
        const std::vector<std::wstring> steps = Steps();
        ASSERT_EQ(steps.size(), autoDelay ? 3u : 2u);
        EXPECT_EQ(steps.front(), L"A");
        EXPECT_EQ(steps.back(), L"A");
        int units = 0;
        if (autoDelay) {
            const int ms = _wtoi(steps[1].c_str());
            EXPECT_EQ(steps[1], std::to_wstring(ms) + L" ms");
            // Measured from the first press: the repeats do not restart the pause.
            EXPECT_GE(ms, 700);
            EXPECT_LE(ms, 2000);
            units = ms / 50;
        }
        Finish(MACRO_BTN_OK);
        const Bytes area = KeyboardArea(0);
        EXPECT_EQ(Bytes(area.begin(), area.begin() + 8),
                  (Bytes{0x00, 0x01, static_cast<std::uint8_t>(units), 0x04, 0x80, 0x04, 0x00, 0x00}));
    }
}

TEST_F(MacroKeyDialog, AMacroHoldsAtMostFortySixSteps)
{
    Start();
    ASSERT_NE(Open(), nullptr);
    Click(MACRO_BTN_MACROTAB);
    Xdo(L"key --delay 60 a b c d e f g h i j k l m n o p q r s t u v w x y");
    // Under load the hook's reports can trail xdotool's end.
    PumpUntil([&] { return Steps().size() >= 46u; }, std::chrono::seconds(5));
    PumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(Steps().size(), 46u);
    Finish(MACRO_BTN_OK);
    Bytes steps;
    std::wstring label;
    for (int i = 0; i < 23; ++i) {
        const std::uint8_t usage = static_cast<std::uint8_t>(0x04 + i);
        for (std::uint8_t flags : {0x00, 0x80}) {
            steps.push_back(flags);
            steps.push_back(usage);
        }
        label += std::wstring(2, wchar_t(L'A' + i)).insert(1, L" ") + L" ";
    }
    EXPECT_EQ(KeyboardArea(0), Area(1, steps));  // offsets 2..93 filled, 94 and 95 zero
    EXPECT_EQ(std::wstring(StoredRecord(0).label), label);
}

TEST_F(MacroKeyDialog, TheEditsKeepTheirRangesAndSetDelayChangesOnlyADelayItem)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenWithAHeldKeyRecorded());

    // Digits typed into the edits are no steps.
    ClickControl(MACRO_CTL_LOOP);
    Xdo(L"key End shift+Home BackSpace");
    EXPECT_EQ(ControlText(kLoopId), L"");  // kept empty: counts as 0
    Xdo(L"type 999");
    EXPECT_EQ(ControlText(kLoopId), L"200");
    ClickControl(MACRO_CTL_DELAY);
    Xdo(L"key End shift+Home BackSpace");
    EXPECT_EQ(ControlText(kDelayId), L"1");
    Xdo(L"key End shift+Home type 500");
    EXPECT_EQ(ControlText(kDelayId), L"127");
    Xdo(L"key End shift+Home type 20");
    EXPECT_EQ(ControlText(kDelayId), L"20");
    EXPECT_EQ(Steps().size(), 3u);

    // On a key item the button does nothing; on the delay item it sets the pause.
    ClickStep(0);
    ASSERT_EQ(SelectedStep(), 0);
    Click(MACRO_BTN_SETDELAY);
    EXPECT_EQ(Steps()[0], L"A");
    ClickStep(1);
    ASSERT_EQ(SelectedStep(), 1);
    Click(MACRO_BTN_SETDELAY);
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"1000 ms", L"A"}));
    EXPECT_EQ(SelectedStep(), 1);
    Finish(MACRO_BTN_OK);
    EXPECT_EQ(KeyboardArea(0), Area(200, {0x14, 0x04, 0x80, 0x04}));
}

// A number corrected into its range is selected, so that the next digit typed replaces
// it instead of going in front of it; a number in range keeps the caret where it was.
TEST_F(MacroKeyDialog, ACorrectedNumberIsReplacedByTheNextDigitTyped)
{
    struct Case {
        const char *name;
        MacroControlIndex edit;
        int id;
        const wchar_t *keys;       // typed into the edit, ending in a correction
        const wchar_t *corrected;  // the edit's text after it
        const wchar_t *then;       // typed next
        const wchar_t *result;
    };
    const Case cases[] = {
        {"loop count above 200", MACRO_CTL_LOOP, kLoopId, L"key End shift+Home 2 0 5", L"200", L"key 7 5", L"75"},
        {"delay above 127", MACRO_CTL_DELAY, kDelayId, L"key End shift+Home 1 2 8", L"127", L"key 9", L"9"},
        {"delay emptied", MACRO_CTL_DELAY, kDelayId, L"key End shift+Home 2 4 End BackSpace BackSpace", L"1", L"key 5",
         L"5"},
    };
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenWithAHeldKeyRecorded());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A click's synchronous move waits for the pointer to move: it may still be on
        // the edit from the case before.
        ASSERT_EQ(RunXdotool(L"mousemove_relative 1 0"), 0);
        ClickControl(c.edit);
        Xdo(c.keys);
        EXPECT_EQ(ControlText(c.id), c.corrected);
        Xdo(c.then);
        EXPECT_EQ(ControlText(c.id), c.result);
    }
    EXPECT_EQ(Steps().size(), 3u);
    // The pause set is the one typed last: 5 units.
    ClickStep(1);
    ASSERT_EQ(SelectedStep(), 1);
    Click(MACRO_BTN_SETDELAY);
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"250 ms", L"A"}));
    Finish(MACRO_BTN_OK);
    EXPECT_EQ(KeyboardArea(0), Area(75, {0x05, 0x04, 0x80, 0x04}));
}

TEST_F(MacroKeyDialog, AStoredMacroOpensListedAndTheMacroTabDiscardsIt)
{
    // A record in key mode whose keyboard area plays A, a pause of 150 ms, then B.
    SetKeyboard(0, Area(0x0100, {0x00, 0x04, 0x83, 0x04, 0x00, 0x05, 0x80, 0x05}));
    Start();
    ASSERT_EQ(StoredRecord(0).funcMode, MACROKEY_MODE_KEY);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(Child(kListId)));
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"A", L"150 ms", L"B", L"B"}));
    EXPECT_EQ(SelectedStep(), 4);
    EXPECT_EQ(ControlText(kLoopId), L"200");

    Click(MACRO_BTN_MACROTAB);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(ControlText(kLoopId), L"1");
    Finish(MACRO_BTN_CANCEL);
    EXPECT_TRUE(requestCodes().empty());

    // Leaving the macro for a key clears the keyboard's macro in the same write.
    ASSERT_NE(Open(), nullptr);
    Click(MACRO_BTN_KEYTAB);
    Xdo(L"key a");
    Finish(MACRO_BTN_OK);
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardArea(0), Bytes(96, 0));
    EXPECT_EQ(KeyboardEntry(0), (Bytes{0x00, 0x04, 0x00, 0x00}));
}

// Keys typed into the program button's file dialog are neither the key to send nor
// steps of the macro, not even the release of the key that ended it (held as a person
// holds a key); the capture goes on once the file dialog has ended.
TEST_F(MacroKeyDialog, KeysTypedIntoTheProgramFileDialogAreNotCaptured)
{
    const std::wstring path = ProgramPath();
    const std::vector<std::wstring> choose = {L"key End shift+Home BackSpace", L"type --delay 20 '" + path + L"'",
                                              L"key Return"};
    struct Case {
        const char *name;
        bool macro;                  // the macro tab first, else the key tab
        const wchar_t *before;       // typed into the dialog before the program button
        std::vector<std::wstring> intoFileDialog;
        bool backToMode;             // the tab clicked again after a chosen program
        const wchar_t *after;        // typed into the dialog afterwards (nullptr: nothing)
        Bytes entry, area;
        const wchar_t *label;
    };
    const Bytes macroCode = fixture::DefaultCodeBytes(kG1Position);
    const Case cases[] = {
        {"key mode, cancelled", false, L"key x", {L"key Escape"}, false, nullptr, {0x00, 0x1B, 0x00, 0x00}, Bytes(96, 0),
         L"X"},
        {"key mode, chosen", false, L"key x", choose, true, nullptr, {0x00, 0x1B, 0x00, 0x00}, Bytes(96, 0), L"X"},
        {"macro mode, cancelled", true, L"key a", {L"key q keydown Escape sleep 0.3 keyup Escape"}, false, L"key b", macroCode,
         Area(1, {0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05}), L"A A B B "},
        {"macro mode, chosen", true, L"key a", choose, true, L"key b", macroCode, Area(1, {0x00, 0x05, 0x80, 0x05}),
         L"B B "},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        Click(c.macro ? MACRO_BTN_MACROTAB : MACRO_BTN_KEYTAB);
        Xdo(c.before);
        Click(MACRO_BTN_PROGRAM);
        TypeIntoFileDialog(c.intoFileDialog);
        if (c.backToMode) Click(c.macro ? MACRO_BTN_MACROTAB : MACRO_BTN_KEYTAB);
        if (c.after) Xdo(c.after);
        Finish(MACRO_BTN_OK);
        ExpectG1Holds(c.macro ? MACROKEY_MODE_MACRO : MACROKEY_MODE_KEY, c.entry, c.area, c.label);
    }
}

// A key still held when the file dialog ends, past the point where it repeats, is
// neither the key to send nor steps of the macro: none of its events count until it is
// released. In the chosen cases the tab is clicked back while the key is still down.
TEST_F(MacroKeyDialog, AKeyHeldAsTheProgramFileDialogEndsIsNotCaptured)
{
    const std::wstring path = ProgramPath();
    struct Case {
        const char *name;
        bool macro;  // the macro tab, else the key tab
        bool chosen;  // a program chosen with Enter, else cancelled with Escape
        Bytes entry, area;
        const wchar_t *label;
    };
    const Bytes macroCode = fixture::DefaultCodeBytes(kG1Position);
    const Case cases[] = {
        {"key mode, cancelled", false, false, {0x00, 0x1B, 0x00, 0x00}, Bytes(96, 0), L"X"},
        {"key mode, chosen", false, true, {0x00, 0x1B, 0x00, 0x00}, Bytes(96, 0), L"X"},
        {"macro mode, cancelled", true, false, macroCode, Area(1, {0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05}),
         L"A A B B "},
        {"macro mode, chosen", true, true, macroCode, Area(1, {0x00, 0x05, 0x80, 0x05}), L"B B "},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        const MacroButtonIndex tab = c.macro ? MACRO_BTN_MACROTAB : MACRO_BTN_KEYTAB;
        Click(tab);
        Xdo(c.macro ? L"key a" : L"key x");
        Click(MACRO_BTN_PROGRAM);
        std::vector<std::wstring> typing;
        if (c.chosen) {
            const SkinRect &r = MacroButtonLayout[tab];
            typing = {L"key End shift+Home BackSpace", L"type --delay 20 '" + path + L"'",
                      L"keydown Return sleep 0.5 mousemove --sync --window " + std::to_wstring(X11WindowOf(dialog)) +
                          L" " + std::to_wstring((r.left + r.right) / 2) + L" " +
                          std::to_wstring((r.top + r.bottom) / 2) + L" click 1 sleep 1.5 keyup Return"};
        } else {
            typing = {L"keydown Escape sleep 1.5 keyup Escape"};
        }
        TypeIntoFileDialog(typing);
        if (c.macro) Xdo(L"key b");
        Finish(MACRO_BTN_OK);
        ExpectG1Holds(c.macro ? MACROKEY_MODE_MACRO : MACROKEY_MODE_KEY, c.entry, c.area, c.label);
    }
}

// A key held down in the main window as a macro key is clicked was pressed before the
// dialog existed: none of its events count in the dialog, the repeats of the press and
// the release included, also when it is released while the loop count's edit has the
// focus. Pressed again, it is captured or recorded as usual.
TEST_F(MacroKeyDialog, AKeyHeldAsTheDialogOpensCountsOnlyWhenPressedAgain)
{
    const CRect newNameArea(34, 91, 34 + 234, 91 + 101);
    struct Case {
        const char *name;
        bool macro;           // the macro tab, else the key tab
        bool releasedInEdit;  // the loop count's edit has the focus at the release
    };
    const Case cases[] = {
        {"macro tab", true, false},
        {"macro tab, released in the loop count", true, true},
        {"key tab", false, false},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunXdotool(FocusCommand(window) + L" keydown x"), 0);
        ASSERT_NE(Open(), nullptr);
        Click(c.macro ? MACRO_BTN_MACROTAB : MACRO_BTN_KEYTAB);
        if (c.releasedInEdit) ClickControl(MACRO_CTL_LOOP);
        PumpMessages(std::chrono::milliseconds(1500));  // past the X server's repeat delay
        Xdo(L"keyup x");
        if (c.macro) {
            EXPECT_EQ(Steps(), std::vector<std::wstring>{}) << "the held key was recorded";
            if (c.releasedInEdit) ClickStep(0);  // the focus leaves the edit
            Xdo(L"key x");
            EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"X", L"X"}));
        } else {
            ASSERT_EQ(RunXdotool(L"mousemove 5 5 sleep 0.2"), 0);
            CRect frame;
            ::GetWindowRect(dialog, &frame);
            EXPECT_TRUE(skintest::ShowsPartOf(L"macro_dialog_held_key", frame.TopLeft(), *hidden, newNameArea))
                << "the held key was captured";
            Xdo(L"key x");
        }
        Finish(MACRO_BTN_OK);
        if (c.macro)
            ExpectG1Holds(MACROKEY_MODE_MACRO, fixture::DefaultCodeBytes(kG1Position), Area(1, {0x00, 0x1B, 0x80, 0x1B}),
                          L"X X ");
        else
            ExpectG1Holds(MACROKEY_MODE_KEY, {0x00, 0x1B, 0x00, 0x00}, Bytes(96, 0), L"X");
    }
}

// Keys reach the dialog only through the hook library: the ones the dialog manager moves
// the focus with are recorded like any other and leave the focus where it is, so digits
// after them are steps and not the loop count.
TEST_F(MacroKeyDialog, NavigationKeysAreRecordedAndDoNotMoveTheFocus)
{
    struct Case {
        const char *name;
        const wchar_t *keys;
        Bytes steps;
    };
    const Case cases[] = {
        {"Tab", L"key Tab a b", {0x00, 0x2B, 0x80, 0x2B, 0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05}},
        {"Shift+Tab", L"keydown Shift_L key Tab keyup Shift_L key 5",
         {0x00, 0xE1, 0x00, 0x2B, 0x80, 0x2B, 0x80, 0xE1, 0x00, 0x22, 0x80, 0x22}},
        {"arrows", L"key Down Right Up Left 5",
         {0x00, 0x51, 0x80, 0x51, 0x00, 0x4F, 0x80, 0x4F, 0x00, 0x52, 0x80, 0x52, 0x00, 0x50, 0x80, 0x50, 0x00, 0x22,
          0x80, 0x22}},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        Xdo(c.keys);
        EXPECT_EQ(ControlText(kLoopId), L"1");
        Finish(MACRO_BTN_OK);
        EXPECT_EQ(KeyboardArea(0), Area(1, c.steps));
    }
}

// Inside the loop and delay edits the arrows move the caret as in any edit, while a
// macro is being recorded too, and no key typed there becomes a step.
TEST_F(MacroKeyDialog, InsideTheEditsTheArrowsMoveTheCaretAndNothingIsRecorded)
{
    struct Case {
        const char *name;
        MacroControlIndex edit;
        int id;
        const wchar_t *keys;
        const wchar_t *text;
        int loop;  // the loop count stored
    };
    // 132 lies outside the delay's range: its case types another number of that shape.
    const Case cases[] = {
        {"loop count", MACRO_CTL_LOOP, kLoopId, L"key End shift+Home BackSpace 1 2 Left 3", L"132", 132},
        {"delay", MACRO_CTL_DELAY, kDelayId, L"key End shift+Home 1 2 Left 0", L"102", 1},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        Xdo(L"key a");
        ASSERT_EQ(Steps().size(), 2u);
        ClickControl(c.edit);
        Xdo(c.keys);
        EXPECT_EQ(ControlText(c.id), c.text);
        EXPECT_EQ(Steps().size(), 2u);
        Finish(MACRO_BTN_OK);
        EXPECT_EQ(KeyboardArea(0), Area(c.loop, {0x00, 0x04, 0x80, 0x04}));
    }
}

// A macro key that already plays a macro opens in macro mode, where the edits show: the
// first keys typed are still recorded, not typed into the loop count.
TEST_F(MacroKeyDialog, AReopenedMacroRecordsTheFirstKeysTyped)
{
    SetKeyboard(1, Area(1, {0x00, 0x04, 0x80, 0x04}));
    Start();
    ASSERT_NE(Open(1), nullptr);
    ASSERT_TRUE(::IsWindowVisible(Child(kLoopId)));
    Xdo(L"key e 5");
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"A", L"E", L"E", L"5", L"5"}));
    EXPECT_EQ(ControlText(kLoopId), L"1");
    Finish(MACRO_BTN_OK);
    EXPECT_EQ(KeyboardArea(1), Area(1, {0x00, 0x04, 0x80, 0x04, 0x00, 0x08, 0x80, 0x08, 0x00, 0x22, 0x80, 0x22}));
}

// The pause before the first event of a dialog run is not measured from anything: with
// auto-delay on, a reopened macro's first new step follows its last stored one directly.
TEST_F(MacroKeyDialog, TheFirstRecordedEventOfAReopenedMacroGetsNoDelay)
{
    SetKeyboard(0, Area(1, {0x00, 0x04, 0x80, 0x04}));
    Start();
    ASSERT_NE(Open(), nullptr);
    Click(MACRO_BTN_AUTODELAY);
    Xdo(L"key b");
    const std::vector<std::wstring> steps = Steps();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[2], L"B") << "a delay before the first recorded event";
    Finish(MACRO_BTN_OK);
    const Bytes area = KeyboardArea(0);
    EXPECT_EQ(Bytes(area.begin(), area.begin() + 6), (Bytes{0x00, 0x01, 0x00, 0x04, 0x80, 0x04}));
    EXPECT_EQ(area[7], 0x05);
    EXPECT_EQ(area[6] & 0x80, 0x00);
}

// A profile switch on the keyboard while the dialog is open: the record, the key-table
// entry and the comparison of the entry all belong to the profile the dialog was opened
// on; the profile switched to keeps its own G1, and the keyboard stays on it.
TEST_F(MacroKeyDialog, AProfileSwitchWhileOpenPutsRecordAndEntryIntoTheProfileItOpenedOn)
{
    const Bytes keyB{0x00, 0x05, 0x00, 0x00};
    const Bytes macroX = Area(1, {0x00, 0x1B, 0x80, 0x1B});
    {
        KBSIM_STATE state = keyboardState();
        std::memcpy(&state.profiles[1].keyTable[kG1Position * 4], keyB.data(), 4);
        std::memcpy(&state.profiles[1].macroData[0], macroX.data(), 96);
        setKeyboardState(state);
    }
    Start();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(keyboard.setActive(2));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
    ASSERT_EQ(storedSettings().curProfile, 2);
    Click(MACRO_BTN_MACROTAB);
    Xdo(L"key c");
    clearLog();
    Finish(MACRO_BTN_OK);

    const KBSIM_STATE state = keyboardState();
    EXPECT_EQ(state.active, 2) << "the keyboard does not stay on the profile switched to";
    const Bytes entry(&state.profiles[0].keyTable[kG1Position * 4],
                      &state.profiles[0].keyTable[kG1Position * 4] + 4);
    EXPECT_EQ(entry, fixture::DefaultCodeBytes(kG1Position)) << "the macro key would not play its macro";
    EXPECT_EQ(Bytes(&state.profiles[0].macroData[0], &state.profiles[0].macroData[0] + 96),
              Area(1, {0x00, 0x06, 0x80, 0x06}));
    const tagQ9_SETTINGINFO block = storedSettings();
    EXPECT_EQ(block.curProfile, 2);
    EXPECT_EQ(block.profiles[0].keyFuncs[0].funcMode, MACROKEY_MODE_MACRO);
    EXPECT_EQ(std::wstring(block.profiles[0].keyFuncs[0].label), L"C C ");
    // Profile 2 keeps its macro X and its entry, on the keyboard and in the registry.
    EXPECT_EQ(Bytes(&state.profiles[1].keyTable[kG1Position * 4], &state.profiles[1].keyTable[kG1Position * 4] + 4),
              keyB);
    EXPECT_EQ(Bytes(&state.profiles[1].macroData[0], &state.profiles[1].macroData[0] + 96), macroX);
    EXPECT_EQ(std::wstring(block.profiles[1].keyFuncs[0].label), L"");
    EXPECT_EQ(Code(block.profiles[1].keyTable[kG1Position]), keyB);
}

// The keyboard's G1 plays B where the registry records it playing A, under no label. The
// first four key-table reads are refused (the start's two, and two as the dialog opens),
// so the dialog shows the registry's macro; its OK, with nothing edited, builds the label
// anew. Only that label is taken: the keyboard keeps playing B, and the record holds it.
TEST_F(MacroKeyDialog, AnOkOnTheRegistrysCopyChangesOnlyWhatTheDialogChanged)
{
    const Bytes playsA = Area(1, {0x00, 0x04, 0x80, 0x04});
    const Bytes playsB = Area(1, {0x00, 0x05, 0x80, 0x05});
    tagQ9_KEYFUNCINFO record{};
    record.funcMode = MACROKEY_MODE_MACRO;
    std::memcpy(&record.devMacro, playsA.data(), 96);
    StoreRecord(0, record);
    SetKeyboard(0, playsB);
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_KEY_TABLE, 1, 4));
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(closeMainWindowMessage(std::chrono::seconds(8)).has_value()) << "the start's refused read was not told";

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{L"A", L"A"})) << "the dialog did not open on the registry's copy";
    Finish(MACRO_BTN_OK);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));

    EXPECT_EQ(KeyboardArea(0), playsB) << "the registry's macro was written over the keyboard's";
    EXPECT_EQ(KeyboardEntry(0), fixture::DefaultCodeBytes(kG1Position));
    const tagQ9_KEYFUNCINFO after = StoredRecord(0);
    EXPECT_EQ(Bytes(reinterpret_cast<const std::uint8_t *>(&after.devMacro),
                    reinterpret_cast<const std::uint8_t *>(&after.devMacro) + 96),
              playsB);
    EXPECT_EQ(after.funcMode, MACROKEY_MODE_MACRO);
    EXPECT_EQ(std::wstring(after.label), L"A A ");
}

TEST_F(MacroKeyDialog, ABasicCommandIsWrittenAsItsShortcutMacroEvenWhenOpenedAndConfirmedUnchanged)
{
    Start();
    for (bool unchanged : {false, true}) {
        SCOPED_TRACE(unchanged ? "confirmed unchanged" : "picked");
        clearLog();
        ASSERT_NE(Open(), nullptr);
        if (!unchanged) {
            Click(MACRO_BTN_COMMAND);
            PickFromDropDown(1);  // Copy
        }
        Finish(MACRO_BTN_OK);
        EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
        EXPECT_EQ(KeyboardArea(0), Area(1, {0x00, 0xE0, 0x00, 0x06, 0x80, 0x06, 0x80, 0xE0}));
        EXPECT_EQ(KeyboardEntry(0), fixture::DefaultCodeBytes(kG1Position));
        const tagQ9_KEYFUNCINFO record = StoredRecord(0);
        EXPECT_EQ(record.funcMode, MACROKEY_MODE_COMMAND);
        EXPECT_EQ(record.commandIndex, 1);
        EXPECT_EQ(std::wstring(record.label), L"Copy");
    }
}

TEST_F(MacroKeyDialog, AProgramChosenInTheFileDialogIsRunByItsSlotsCode)
{
    wchar_t full[MAX_PATH] = {};
    ASSERT_GT(::GetFullPathNameW((DistFolder() + L"Q9Setting.exe").c_str(), MAX_PATH, full, nullptr), 0u);
    const std::wstring path = full;
    struct Case {
        int slot;
        std::uint8_t code;
    };
    Start();
    for (const Case &c : {Case{0, 0x01}, Case{4, 0x05}}) {
        SCOPED_TRACE(c.slot);
        // Cancelling the file dialog changes nothing.
        clearLog();
        const std::vector<BYTE> stored = StoredBytes();
        ASSERT_NE(Open(c.slot), nullptr);
        Click(MACRO_BTN_PROGRAM);
        ChooseFile(L"");
        Finish(MACRO_BTN_OK);
        EXPECT_TRUE(requestCodes().empty());
        EXPECT_EQ(StoredBytes(), stored);

        clearLog();
        ASSERT_NE(Open(c.slot), nullptr);
        Click(MACRO_BTN_PROGRAM);
        ChooseFile(path);
        Finish(MACRO_BTN_OK);
        EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
        EXPECT_EQ(KeyboardEntry(c.slot), (Bytes{0x0E, 0x00, 0x00, c.code}));
        EXPECT_EQ(KeyboardArea(c.slot), Bytes(96, 0));
        const tagQ9_KEYFUNCINFO record = StoredRecord(c.slot);
        EXPECT_EQ(record.funcMode, MACROKEY_MODE_RUNPROGRAM);
        EXPECT_EQ(std::wstring(record.programFile), L"Q9Setting.exe");
        EXPECT_EQ(CString(record.programPath).CompareNoCase(path.c_str()), 0) << Narrow(record.programPath) << " / " << Narrow(path);
        EXPECT_EQ(std::wstring(record.label), L"Q9Setting.exe");
    }
}

// The record holds 259 characters of a program's path: a longer one, cut, would run
// nothing, so it is refused with a word to the user and changes nothing; one that fits
// is stored whole. The system's file dialog returns the longest of them unharmed.
TEST_F(MacroKeyDialog, AProgramPathLongerThanTheRecordHoldsIsRefusedAndChangesNothing)
{
    struct Case {
        size_t length;
        bool taken;
    };
    Start();
    for (const Case &c : {Case{297, false}, Case{260, false}, Case{259, true}}) {
        SCOPED_TRACE("a path of " + std::to_string(c.length) + " characters");
        const std::wstring path = LongFilePath(c.length, L".exe");
        ASSERT_EQ(path.size(), c.length);
        ASSERT_TRUE(::CopyFileW((DistFolder() + L"InfSweep.exe").c_str(), Extended(path).c_str(), FALSE));
        clearLog();
        const std::vector<BYTE> stored = StoredBytes();
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_PROGRAM);
        ChooseFile(path);
        ASSERT_FALSE(program->wait(std::chrono::milliseconds(0)).has_value()) << "the program ended";
        if (!c.taken) {
            HWND box = waitForMessageBox(dialog, std::chrono::seconds(8));
            ASSERT_NE(box, nullptr) << "the refusal was not told";
            PumpMessages(std::chrono::milliseconds(200));
            EXPECT_EQ(messageBoxText(box), fixture::kProgramPathTooLong.text);
            ASSERT_TRUE(TypeKeys(box, L"Return"));
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(box); }, std::chrono::seconds(5)));
            PumpMessages(std::chrono::milliseconds(300));
            ASSERT_TRUE(::IsWindowVisible(dialog));
            Finish(MACRO_BTN_OK);
            EXPECT_TRUE(requestCodes().empty());
            EXPECT_EQ(StoredBytes(), stored);
        } else {
            EXPECT_EQ(waitForMessageBox(dialog, std::chrono::milliseconds(500)), nullptr);
            Finish(MACRO_BTN_OK);
            EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
            const tagQ9_KEYFUNCINFO record = StoredRecord(0);
            EXPECT_EQ(record.funcMode, MACROKEY_MODE_RUNPROGRAM);
            EXPECT_EQ(CString(record.programPath).CompareNoCase(path.c_str()), 0) << Narrow(record.programPath);
            EXPECT_EQ(CString(record.programFile).CompareNoCase(path.substr(path.rfind(L'\\') + 1).c_str()), 0)
                << Narrow(record.programFile);
        }
    }
}

TEST_F(MacroKeyDialog, AProfileSwitchIsWrittenAsTheProfilesCode)
{
    Start();
    ASSERT_NE(Open(1), nullptr);
    Click(MACRO_BTN_PROFILE);
    PickFromDropDown(2);
    Finish(MACRO_BTN_OK);
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardEntry(1), (Bytes{0x70, 0x03, 0x00, 0x00}));
    const tagQ9_KEYFUNCINFO record = StoredRecord(1);
    EXPECT_EQ(record.funcMode, MACROKEY_MODE_PROFILE);
    EXPECT_EQ(record.profileIndex, 2);
    EXPECT_EQ(std::wstring(record.label), L"Profile 3");
    EXPECT_GT(LabelPixels(1, L"macro_label_profile", true), 10);
}

TEST_F(MacroKeyDialog, StoredIndexesOutsideTheirListsOpenAndSaveSafely)
{
    struct Case {
        const char *name;
        std::int32_t mode, command, profile;
        Bytes entry, area;
        const wchar_t *label;
    };
    const Case cases[] = {
        {"command 99", MACROKEY_MODE_COMMAND, 99, 0, fixture::DefaultCodeBytes(kG1Position), Area(1, {}), L""},
        {"command -1", MACROKEY_MODE_COMMAND, -1, 0, fixture::DefaultCodeBytes(kG1Position), Area(1, {}), L""},
        {"profile 7", MACROKEY_MODE_PROFILE, 0, 7, {0x70, 0x01, 0x00, 0x00}, Bytes(96, 0), L"Profile 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tagQ9_KEYFUNCINFO record{};
        record.funcMode = c.mode;
        record.commandIndex = c.command;
        record.profileIndex = c.profile;
        StoreRecord(0, record);
        // The keyboard still plays another macro, so that the saved record differs.
        SetKeyboard(0, Area(1, {0x00, 0xE0, 0x00, 0x06, 0x80, 0x06, 0x80, 0xE0}));
        Start();
        ASSERT_NE(Open(), nullptr);
        Finish(MACRO_BTN_OK);
        EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
        ASSERT_EQ(program->wait(std::chrono::milliseconds(0)), std::nullopt) << "the program ended";
        EXPECT_EQ(KeyboardEntry(0), c.entry);
        EXPECT_EQ(KeyboardArea(0), c.area);
        EXPECT_EQ(std::wstring(StoredRecord(0).label), c.label);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        program->wait(std::chrono::seconds(5));
        program.reset();
        monitor.reset();
        clearLog();
    }
}

TEST_F(MacroKeyDialog, AFullAreaDecodesToFortySixStepsWhateverItsLastTwoBytes)
{
    Bytes steps;
    for (int i = 0; i < 23; ++i) steps.insert(steps.end(), {0x00, 0x04, 0x80, 0x04});
    Bytes area = Area(2, steps);
    area[94] = 0x12;
    area[95] = 0x34;
    SetKeyboard(0, area);
    Start();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Steps().size(), 46u);
    EXPECT_EQ(ControlText(kLoopId), L"2");
    Finish(MACRO_BTN_OK);
    area[94] = area[95] = 0x00;  // saved again with its end mark
    EXPECT_EQ(KeyboardArea(0), area);
}

// A refused write is put back and told: the record, its label and its mode stay as they
// were with the keyboard's macro. A refused read-back after a write the keyboard took
// leaves the change stored, as the keyboard holds it.
TEST_F(MacroKeyDialog, AFailedWriteIsPutBackAndToldAndAFailedReadBackKeepsTheWrittenMacro)
{
    struct Case {
        const char *name;
        std::uint32_t failing;
        bool taken;
    };
    const Case cases[] = {
        {"write fails", IOCTL_KB_SET_KEY_TABLE, false},
        {"read-back fails", IOCTL_KB_GET_KEY_TABLE, true},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        monitor->clear();
        const std::vector<BYTE> stored = StoredBytes();
        const Bytes area = KeyboardArea(0);
        ASSERT_TRUE(keyboard.failRequest(c.failing));
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        Xdo(L"key b");
        Finish(MACRO_BTN_OK);
        const auto message = closeMainWindowMessage(c.taken ? std::chrono::milliseconds(500) : std::chrono::seconds(8));
        EXPECT_EQ(message.has_value(), !c.taken);
        PumpMessages(std::chrono::milliseconds(300));
        if (c.taken) {
            // The refused read-back is tried once more, and that one is answered.
            std::vector<std::uint32_t> expected = writeAndReadBackCodes();
            for (std::uint32_t code : readBackCodes(false)) expected.push_back(code);
            EXPECT_EQ(requestCodes(), expected);
            EXPECT_EQ(std::wstring(StoredRecord(0).label), L"B B ");
            EXPECT_EQ(KeyboardArea(0), Area(1, {0x00, 0x05, 0x80, 0x05}));
            EXPECT_TRUE(ReloadPosted());
        } else {
            EXPECT_EQ(StoredBytes(), stored);
            EXPECT_EQ(KeyboardArea(0), area);
            EXPECT_FALSE(ReloadPosted());
        }
    }
    EXPECT_GT(LabelPixels(0, L"macro_label_read_failed", true), 10);
}

TEST_F(MacroKeyDialog, CancelAndCloseChangeNothing)
{
    Start();
    const std::vector<BYTE> stored = StoredBytes();
    for (MacroButtonIndex button : {MACRO_BTN_CANCEL, MACRO_BTN_CLOSE}) {
        SCOPED_TRACE(button == MACRO_BTN_CANCEL ? "cancel" : "close");
        ASSERT_NE(Open(), nullptr);
        Click(MACRO_BTN_MACROTAB);
        Xdo(L"key a b");
        ASSERT_EQ(Steps().size(), 4u);
        Finish(button);
        EXPECT_TRUE(requestCodes().empty());
        EXPECT_TRUE(monitor->received().empty());
        EXPECT_EQ(KeyboardArea(0), Bytes(96, 0));
        EXPECT_EQ(StoredBytes(), stored);
        EXPECT_TRUE(::IsWindowEnabled(window));
    }
}

TEST_F(MacroKeyDialog, DraggingTheClientAreaMovesTheDialog)
{
    Start();
    ASSERT_NE(Open(), nullptr);
    CRect before;
    ::GetWindowRect(dialog, &before);
    const auto x11 = X11WindowOf(dialog);
    ASSERT_NE(x11, 0u);
    ASSERT_EQ(RunXdotool(L"mousemove --sync --window " + std::to_wstring(x11) +
                         L" 200 262 mousedown 1 sleep 0.3 mousemove_relative --sync 30 20 sleep 0.3 "
                         L"mousemove_relative --sync 30 20 sleep 0.3 mouseup 1"),
              0);
    PumpMessages(std::chrono::milliseconds(500));
    CRect after;
    ::GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(after.Width(), before.Width());
    Finish(MACRO_BTN_CANCEL);
    EXPECT_TRUE(requestCodes().empty());
}

}  // namespace
}  // namespace testsupport
