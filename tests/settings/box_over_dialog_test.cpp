// A message box that the main window shows while one of its dialogs is open (the keyboard
// could not be read at a switch or at its arrival): the box belongs to the dialog in
// front, the main window stays disabled behind the dialog, and the key that closes the
// box is not taken by the dialog that comes back to the front.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "kb_control_codes.h"
#include "key_button_layout.h"
#include "key_codes.h"
#include "key_entries.h"
#include "layout_rects.h"
#include "macro_layout.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "skin_screen.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr int kMacroStepList = 257;
constexpr POINT kProfileButton = {450, 367};  // in the main window

POINT Centre(const SkinRect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT KeyCentre(int position) { return skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + position).CenterPoint(); }

enum class Opened { SingleKey, MacroKeyMode, MacroRecording, Profiles };
enum class Cause { Switch, Arrival };

class BoxOverDialog : public SettingsProgramTest {
protected:
    void Start()
    {
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(500ms);
    }

    void Open(Opened which)
    {
        switch (which) {
        case Opened::SingleKey: dialog = clickForDialog(KeyCentre(kKeyA)); break;
        case Opened::Profiles: dialog = clickForDialog(kProfileButton); break;
        case Opened::MacroKeyMode:
        case Opened::MacroRecording:
            dialog = clickForDialog(Centre(FixedButtonLayout[FIXED_G1].rect));
            if (!dialog) break;
            ClickIn(dialog, Centre(MacroButtonLayout[which == Opened::MacroKeyMode ? MACRO_BTN_KEYTAB : MACRO_BTN_MACROTAB]));
            break;
        }
        ASSERT_NE(dialog, nullptr);
        // The capture starts once the dialog has the X focus.
        ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" mousemove_relative 1 0"), 0);
        PumpMessages(300ms);
    }

    void ClickIn(HWND target, POINT p)
    {
        ASSERT_TRUE(ClickWindow(target, p.x, p.y));
        PumpMessages(300ms);
    }

    // The keyboard refuses both reads of what was asked, at a profile switch the monitor
    // reports or at the keyboard's arrival; the UNREAD box follows.
    void MakeUnreadBox(Cause cause)
    {
        if (cause == Cause::Switch) {
            ASSERT_TRUE(keyboard.inject(0x20F2));
            ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2));
            DWORD_PTR answer = 0;
            ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
        } else {
            ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2));
            sendInterfaceChange(DBT_DEVICEARRIVAL, kKeyboardInterfaceName);
        }
        box = waitForDialog({window, dialog}, 8s);
        ASSERT_NE(box, nullptr) << "no box";
        PumpMessages(300ms);
        EXPECT_EQ(messageBoxText(box), fixture::kKeyboardUnread.text);
    }

    void CloseBoxWithReturn()
    {
        ASSERT_TRUE(TypeKeys(box, L"Return"));
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }, 5s)) << "the box stays";
        PumpMessages(500ms);
    }

    bool WaitClosed(HWND w)
    {
        return PumpUntil([&] { return !::IsWindow(w) || !::IsWindowVisible(w); }, 5s);
    }

    LRESULT StepCount()
    {
        DWORD_PTR count = 0;
        ::SendMessageTimeoutW(::GetDlgItem(dialog, kMacroStepList), LB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count);
        return static_cast<LRESULT>(count);
    }

    HWND dialog = nullptr;
    HWND box = nullptr;
};

struct FrontCase {
    const char *name;
    Opened opened;
    Cause cause;
    POINT mainWindowClick;  // a button of the main window that opens another dialog
};

void PrintTo(const FrontCase &c, std::ostream *os) { *os << c.name; }

class BoxInFront : public BoxOverDialog, public ::testing::WithParamInterface<FrontCase> {};

// The box is owned by the dialog; once it is closed the main window is still disabled and
// under the dialog, a click on it opens nothing, and closing the main window ends the
// program as it does with no box.
TEST_P(BoxInFront, BelongsToTheDialogAndLeavesTheMainWindowDisabled)
{
    const FrontCase &c = GetParam();
    Start();
    Open(c.opened);
    ASSERT_FALSE(::IsWindowEnabled(window));
    MakeUnreadBox(c.cause);
    if (HasFatalFailure()) return;
    EXPECT_EQ(::GetWindow(box, GW_OWNER), dialog) << "the box is not the dialog's";
    CloseBoxWithReturn();

    ASSERT_TRUE(::IsWindowVisible(dialog));
    EXPECT_TRUE(::IsWindowEnabled(dialog));
    EXPECT_FALSE(::IsWindowEnabled(window)) << "the main window was enabled behind its dialog";
    ClickIn(window, c.mainWindowClick);
    EXPECT_EQ(waitForDialog({window, dialog}, 1500ms), nullptr) << "a second dialog opened";

    ASSERT_TRUE(::PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(program->wait(8s), 0u) << "closing the main window did not end the program";
}

const FrontCase kFrontCases[] = {
    {"MacroDialogAtASwitch", Opened::MacroRecording, Cause::Switch, KeyCentre(kKeyA)},
    {"ProfileDialogAtTheArrival", Opened::Profiles, Cause::Arrival, Centre(FixedButtonLayout[FIXED_RESET].rect)},
    {"SingleKeyDialogAtTheArrival", Opened::SingleKey, Cause::Arrival, Centre(FixedButtonLayout[FIXED_G2].rect)},
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, BoxInFront, ::testing::ValuesIn(kFrontCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The profile dialog's file dialog is open when the box comes: the box is the file
// dialog's, and once it is closed the file dialog is still in front of the disabled
// profile dialog and main window.
TEST_F(BoxOverDialog, ABoxWhileTheFileDialogIsOpenBelongsToTheFileDialog)
{
    constexpr POINT kImport = {84, 219};  // in the profile dialog
    Start();
    Open(Opened::Profiles);
    ClickIn(dialog, kImport);
    HWND files = waitForDialog({window, dialog}, 8s);
    ASSERT_NE(files, nullptr) << "no file dialog";
    PumpMessages(500ms);
    ASSERT_TRUE(keyboard.inject(0x20F2));
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
    box = waitForDialog({window, dialog, files}, 8s);
    ASSERT_NE(box, nullptr) << "no box";
    PumpMessages(300ms);
    EXPECT_EQ(messageBoxText(box), fixture::kKeyboardUnread.text);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), files) << "the box is not the file dialog's";
    CloseBoxWithReturn();

    ASSERT_TRUE(::IsWindowVisible(files));
    EXPECT_TRUE(::IsWindowEnabled(files));
    EXPECT_FALSE(::IsWindowEnabled(dialog)) << "the profile dialog was enabled behind its file dialog";
    EXPECT_FALSE(::IsWindowEnabled(window));
    ASSERT_TRUE(TypeKeys(files, L"Escape"));
    EXPECT_TRUE(WaitClosed(files));
    PumpMessages(300ms);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_TRUE(::IsWindowEnabled(dialog));
    EXPECT_FALSE(::IsWindowEnabled(window));
}

struct CaptureCase {
    const char *name;
    Opened opened;
};

void PrintTo(const CaptureCase &c, std::ostream *os) { *os << c.name; }

class KeyClosingTheBox : public BoxOverDialog, public ::testing::WithParamInterface<CaptureCase> {};

// A fresh Return closes the box: no capturing field of the dialog beneath takes it, not
// its press (reported while the box is in front) and not its release (after the box).
TEST_P(KeyClosingTheBox, IsNotCapturedByTheDialogBeneath)
{
    const CaptureCase &c = GetParam();
    Start();
    Open(c.opened);
    MakeUnreadBox(Cause::Switch);
    if (HasFatalFailure()) return;
    CloseBoxWithReturn();
    ASSERT_TRUE(::IsWindowVisible(dialog));

    switch (c.opened) {
    case Opened::SingleKey: {
        const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
        ClickIn(dialog, Centre(ok));
        ASSERT_TRUE(WaitClosed(dialog));
        PumpMessages(800ms);
        const KBSIM_STATE state = keyboardState();
        const KBSIM_PROFILE &profile = state.profiles[state.active - 1];
        EXPECT_EQ(Bytes(profile.keyTable + kKeyA * 4, profile.keyTable + kKeyA * 4 + 4), kSendsA)
            << "key A was given the key that closed the box";
        EXPECT_EQ(CodeBytes(storedSettings().profiles[state.active - 1].keyTable[kKeyA]), kSendsA);
        break;
    }
    case Opened::MacroKeyMode: {
        ClickIn(dialog, Centre(MacroButtonLayout[MACRO_BTN_OK]));
        ASSERT_TRUE(WaitClosed(dialog));
        PumpMessages(800ms);
        const KBSIM_STATE state = keyboardState();
        const KBSIM_PROFILE &profile = state.profiles[state.active - 1];
        const int g1 = fixture::kMacroKeyPositions[0];
        const Bytes entry(profile.keyTable + g1 * 4, profile.keyTable + g1 * 4 + 4);
        EXPECT_EQ(entry, fixture::DefaultCodeBytes(g1)) << "G1 was given the key that closed the box";
        break;
    }
    case Opened::MacroRecording:
        EXPECT_EQ(StepCount(), 0) << "the key that closed the box was recorded";
        // The recorder still takes the keys typed for it.
        ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" key b"), 0);
        PumpMessages(400ms);
        EXPECT_EQ(StepCount(), 2);
        break;
    case Opened::Profiles: break;
    }
}

const CaptureCase kCaptureCases[] = {
    {"SingleKey", Opened::SingleKey},
    {"MacroKeyMode", Opened::MacroKeyMode},
    {"MacroRecording", Opened::MacroRecording},
};

INSTANTIATE_TEST_SUITE_P(EveryCapturingField, KeyClosingTheBox, ::testing::ValuesIn(kCaptureCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testsupport
