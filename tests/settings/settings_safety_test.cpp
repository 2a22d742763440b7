// What the real Q9Setting.exe takes from outside and must not overstep: the size of a
// device broadcast, a current profile outside 1..3 in the registry value, and record
// text fields that the registry value holds without their terminating zero.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dbt.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_name.h"
#include "default_settings.h"
#include "dialog_layouts.h"
#include "device_broadcast.h"
#include "macro_layout.h"
#include "main_window_layout.h"
#include "remote_tooltip.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "test_registry.h"
#include "unique_handle.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

std::vector<BYTE> BlockBytes(const tagQ9_SETTINGINFO &block)
{
    const auto *bytes = reinterpret_cast<const BYTE *>(&block);
    return std::vector<BYTE>(bytes, bytes + sizeof block);
}

POINT Centre(const SkinRect &r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// ---- device broadcasts ------------------------------------------------------------

class SettingsCutBroadcast : public SettingsProgramTest, public ::testing::WithParamInterface<testsupport::CutBroadcastCase> {};

TEST_P(SettingsCutBroadcast, ABroadcastWhoseSizeCutsTheNameIsIgnored)
{
    const testsupport::CutBroadcastCase &c = GetParam();
    const std::wstring name = kKeyboardInterfaceName;
    ASSERT_EQ(name.substr(testsupport::kIdentifierStart, testsupport::kIdentifierChars), L"usb#vid_04d9&pid_0508");
    startRunningWithMonitor();

    // Broadcasts the program passes over, of every size from the whole name down to one
    // character more than the cut: wherever the system places the cut broadcast's copy,
    // the rest of the name is likely to lie right after it, for a reading past the
    // size to find.
    for (std::size_t chars = name.size() + 1; chars > c.sizeChars; --chars)
        ASSERT_EQ(SendInterfaceBroadcast(window, DBT_DEVICEQUERYREMOVE, name, chars), 0);
    ASSERT_EQ(SendInterfaceBroadcast(window, c.event, name, c.sizeChars), 0);
    // The broadcast is handled before the answer: whatever it did to the keyboard is logged.
    EXPECT_TRUE(requestCodes().empty());

    // The same broadcast whole counts: one registration with the monitor, and on an
    // arrival one read-back and one reload.
    ASSERT_EQ(SendInterfaceBroadcast(window, c.event, name), 0);
    const bool arrival = c.event == DBT_DEVICEARRIVAL;
    ASSERT_TRUE(waitForMonitorMessages(arrival ? 2 : 1));
    PumpMessages(200ms);
    std::vector<ReceivedMessage> expected{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}};
    if (arrival) expected.push_back({WM_MON_RELOADSETTING, 0, 0});
    EXPECT_EQ(monitor->received(), expected);
    EXPECT_EQ(requestCodes(), arrival ? readEveryProfileCodes(false) : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCutBroadcast, ::testing::ValuesIn(testsupport::kCutBroadcastCases), CaseName<testsupport::CutBroadcastCase>);

// ---- a current profile outside 1..3 ------------------------------------------------

struct ProfileNumberCase {
    const char *what;
    std::uint8_t curProfile;
};
void PrintTo(const ProfileNumberCase &c, std::ostream *os) { *os << c.what; }

const ProfileNumberCase kProfileNumberCases[] = {{"profile 0", 0}, {"profile 4", 4}};

// The confirmations' OK button and the profile dialog's, in client pixels.
constexpr POINT kResetOk = {fixture::CentreX(fixture::kResetOk), fixture::CentreY(fixture::kResetOk)};
constexpr POINT kProfileButton = {450, 367};
constexpr POINT kProfileOk = {471, 260};
constexpr POINT kProfileImport = {84, 219}, kProfileExport = {192, 219};
// What the shipped language file has the dialog say when no row is selected.
constexpr const wchar_t *kNoRowText = L"No profile is selected.";

class SettingsProfileOutsideRange : public SettingsProgramTest,
                                    public ::testing::WithParamInterface<ProfileNumberCase> {
protected:
    // The registry value names the profile of the case and the keyboard's read-back at
    // start fails, so the main window keeps that number.
    void Start()
    {
        MakeDefaultSettingsBlock(block);
        block.curProfile = GetParam().curProfile;
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            CopyTextField(block.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
            block.profiles[p].keyFuncs[0].funcMode = MACROKEY_MODE_MACRO;
            block.profiles[p].keyFuncs[0].devMacro.steps[0] = {0x00, 0x04};
        }
        WriteSettingsValue(BlockBytes(block));
        startWithActiveProfileRefused();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (const auto &r : requestLog())
                    if (r.code == IOCTL_KB_GET_ACTIVE_PROFILE && r.failed) return true;
                return false;
            },
            5s));
        // The keyboard that cannot be read is told.
        ASSERT_TRUE(closeMainWindowMessage(8s).has_value());
        PumpMessages(800ms);
        // The main window's start: the mode set and the read-back that failed, tried
        // twice, nothing that picks a profile, and nothing stored.
        EXPECT_EQ(requestCodes(),
                  (std::vector<std::uint32_t>{IOCTL_KB_GET_MODE, IOCTL_KB_SET_MODE, IOCTL_KB_GET_ACTIVE_PROFILE,
                                              IOCTL_KB_GET_MODE, IOCTL_KB_GET_ACTIVE_PROFILE}));
        ASSERT_EQ(ReadSettingsValue(), BlockBytes(block)) << "the failed read-back stores nothing";
        monitor->clear();
        clearLog();  // which clears the refusal too
        ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000000));
    }
    // Nothing reached the keyboard and the registry value is as stored.
    // Nothing but the attempts to learn the active profile went to the keyboard.
    void ExpectNothingAddressed()
    {
        for (std::uint32_t code : requestCodes())
            EXPECT_TRUE(code == IOCTL_KB_GET_MODE || code == IOCTL_KB_GET_ACTIVE_PROFILE) << std::hex << code;
        EXPECT_EQ(ReadSettingsValue(), BlockBytes(block));
    }
    bool WaitClosed(HWND dialog)
    {
        return PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, 5s);
    }
    void ConfirmDialogAt(POINT opener, POINT ok)
    {
        HWND dialog = clickForDialog(opener);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ClickWindow(dialog, ok.x, ok.y));
        ASSERT_TRUE(WaitClosed(dialog));
        PumpMessages(300ms);
    }

    tagQ9_SETTINGINFO block{};
};

TEST_P(SettingsProfileOutsideRange, MacroKeysResetAndTheProfileDialogAddressNoProfile)
{
    Start();
    if (HasFatalFailure()) return;

    // A profile switch reported by the monitor whose read-back fails again, twice: the
    // user is told, and the main window refreshes from a block that names no profile.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
    EXPECT_EQ(answer, 1u);
    ASSERT_TRUE(closeMainWindowMessage(8s).has_value());
    EXPECT_EQ(requestCodes(), (std::vector<std::uint32_t>{IOCTL_KB_GET_MODE, IOCTL_KB_GET_ACTIVE_PROFILE,
                                                          IOCTL_KB_GET_MODE, IOCTL_KB_GET_ACTIVE_PROFILE}));
    EXPECT_EQ(ReadSettingsValue(), BlockBytes(block));
    clearLog();
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000000));

    // A macro key names no record: no dialog.
    ASSERT_TRUE(ClickWindow(window, Centre(FixedButtonLayout[FIXED_G1].rect).x, Centre(FixedButtonLayout[FIXED_G1].rect).y));
    EXPECT_EQ(waitForDialog({window}, 1500ms), nullptr) << "a macro-key dialog opened";
    ExpectNothingAddressed();

    // Resetting the current profile resets none.
    ConfirmDialogAt(Centre(FixedButtonLayout[FIXED_RESET].rect), kResetOk);
    ExpectNothingAddressed();

    // The profile dialog opens with no row selected: export and import each say so over
    // the dialog before any file dialog opens, and OK changes nothing.
    HWND profiles = clickForDialog(kProfileButton);
    ASSERT_NE(profiles, nullptr);
    for (POINT button : {kProfileExport, kProfileImport}) {
        SCOPED_TRACE(button.x == kProfileExport.x ? "export" : "import");
        ASSERT_TRUE(ClickWindow(profiles, button.x, button.y));
        HWND box = waitForMessageBox(profiles, 8s);
        ASSERT_NE(box, nullptr) << "no word to the user";
        const std::wstring text = messageBoxText(box);
        EXPECT_NE(text.find(kNoRowText), std::wstring::npos) << std::string(text.begin(), text.end());
        EXPECT_EQ(waitForDialog({window, profiles, box}, 500ms), nullptr) << "a file dialog opened beside it";
        ASSERT_TRUE(CloseBoxWithReturn(box));
        EXPECT_EQ(waitForDialog({window, profiles}, 1500ms), nullptr) << "a file dialog opened after it";
        EXPECT_TRUE(::IsWindowVisible(profiles));
    }
    ASSERT_TRUE(ClickWindow(profiles, kProfileOk.x, kProfileOk.y));
    ASSERT_TRUE(WaitClosed(profiles));
    PumpMessages(300ms);
    ExpectNothingAddressed();

    // Once the keyboard answers, resetting all profiles writes profiles 3, 2 and 1 only,
    // and ends on profile 1.
    ASSERT_TRUE(keyboard.failRequest(0, 0, 0));
    ConfirmDialogAt(Centre(FixedButtonLayout[FIXED_RESETALL].rect), kResetOk);
    PumpUntil([&] { return monitor->receivedOf(WM_MON_RELOADSETTING).size() >= 2; }, 5s);
    std::vector<std::uint8_t> activated;
    for (const auto &r : requestLog()) {
        if (r.code != IOCTL_KB_SELECT_PROFILE && r.code != IOCTL_KB_ACTIVATE_PROFILE) continue;
        ASSERT_EQ(r.input.size(), 1u);
        if (r.code == IOCTL_KB_ACTIVATE_PROFILE) activated.push_back(r.input[0]);
        EXPECT_GE(r.input[0], 1);
        EXPECT_LE(r.input[0], 3);
    }
    EXPECT_EQ(activated, (std::vector<std::uint8_t>{3, 2, 1}));
    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(stored.curProfile, 1);
    tagQ9_SETTINGINFO defaults{};
    MakeDefaultSettingsBlock(defaults);
    EXPECT_EQ(std::memcmp(stored.profiles, defaults.profiles, sizeof stored.profiles), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsProfileOutsideRange, ::testing::ValuesIn(kProfileNumberCases),
                         CaseName<ProfileNumberCase>);

// ---- text fields without their terminating zero -------------------------------------

// The texts of every tool of the tooltips of process `pid`.
std::vector<std::wstring> ProcessTooltipTexts(DWORD pid)
{
    std::vector<std::wstring> texts;
    testsupport::RemoteToolBuffer remote(pid, 4096);
    if (!remote.valid()) return texts;
    for (HWND tooltip = nullptr; (tooltip = ::FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(tooltip, &owner);
        if (owner != pid) continue;
        DWORD_PTR count = 0;
        ::SendMessageTimeoutW(tooltip, TTM_GETTOOLCOUNT, 0, 0, SMTO_NORMAL, 5000, &count);
        for (DWORD_PTR i = 0; i < count; ++i)
            if (auto text = remote.toolText(tooltip, TTM_ENUMTOOLSW, i)) texts.push_back(*text);
    }
    return texts;
}

void FillField(wchar_t (&field)[TEXT_FIELD_CHARS], const std::wstring &start, wchar_t fill)
{
    std::fill(std::begin(field), std::end(field), fill);
    std::wmemcpy(field, start.data(), start.size());
}

TEST_F(SettingsProgramTest, TheMacroKeyDialogReadsAProgramPathOnlyWithinItsField)
{
    // Profile 1's G1 runs a program whose file and path fill their fields to the last
    // character; the label after them holds a text of its own.
    tagQ9_SETTINGINFO block{};
    MakeDefaultSettingsBlock(block);
    tagQ9_KEYFUNCINFO &key = block.profiles[0].keyFuncs[0];
    key.funcMode = MACROKEY_MODE_RUNPROGRAM;
    FillField(key.programFile, L"file", L'f');
    FillField(key.programPath, L"C:\\", L'p');
    CopyTextField(key.label, L"LABEL");
    WriteSettingsValue(BlockBytes(block));
    const std::wstring path(key.programPath, TEXT_FIELD_CHARS);

    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    startRunningWithMonitor();
    PumpMessages(500ms);
    HWND dialog = clickForDialog(Centre(FixedButtonLayout[FIXED_G1].rect));
    ASSERT_NE(dialog, nullptr);

    // The program button's tooltip shows the path, made when the mouse first comes over it.
    const SkinRect &button = MacroButtonLayout[MACRO_BTN_PROGRAM];
    CRect frame;
    ::GetWindowRect(dialog, &frame);
    // Other buttons' tooltips may be there too: the path's is the one that starts with it.
    auto pathTexts = [&] {
        std::vector<std::wstring> found;
        for (const std::wstring &text : ProcessTooltipTexts(program->id()))
            if (text.compare(0, 4, L"C:\\p") == 0) found.push_back(text);
        return found;
    };
    std::vector<std::wstring> texts;
    for (int dx : {0, 2, 4}) {
        ASSERT_EQ(RunXdotool(L"mousemove --sync " + std::to_wstring(frame.left + Centre(button).x + dx) + L" " +
                             std::to_wstring(frame.top + Centre(button).y)),
                  0);
        if (PumpUntil([&] { return !(texts = pathTexts()).empty(); }, 2s)) break;
    }
    ASSERT_FALSE(texts.empty()) << "no tooltip on the program button";
    EXPECT_EQ(texts, std::vector<std::wstring>{path});
}

}  // namespace
}  // namespace testsupport
