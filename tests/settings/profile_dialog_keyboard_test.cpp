// The profile dialog's OK when the keyboard does not follow: a request of the write or
// of the activation refused (and told), or a profile switched on the keyboard while the
// dialog is open. Afterwards the keyboard, the registry and the reopened dialog name one
// profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "kb_control_codes.h"
#include "profile_dialog_fixture.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;

// The profile line of the main window (client pixels).
const CRect kProfileLine(203, 353, 701, 381);

struct RefusedRequest {
    const char *name;
    bool recordChanged;       // true: OK writes the profile; false: it only activates it
    std::uint32_t code;       // the request the keyboard refuses
    bool keyboardOutOfMode;   // the keyboard is not in the required mode, so the mode is set
};

// The steps of the write (get mode, set mode, select, activate, macro areas, key table)
// and of the activation (get mode, set mode, select, activate).
const RefusedRequest kRefusedRequests[] = {
    {"WriteGetMode", true, IOCTL_KB_GET_MODE, false},
    {"WriteSetMode", true, IOCTL_KB_SET_MODE, true},
    {"WriteSelect", true, IOCTL_KB_SELECT_PROFILE, false},
    {"WriteActivate", true, IOCTL_KB_ACTIVATE_PROFILE, false},
    {"WriteMacroData", true, IOCTL_KB_SET_MACRO_DATA, false},
    {"WriteKeyTable", true, IOCTL_KB_SET_KEY_TABLE, false},
    {"ActivateGetMode", false, IOCTL_KB_GET_MODE, false},
    {"ActivateSetMode", false, IOCTL_KB_SET_MODE, true},
    {"ActivateSelect", false, IOCTL_KB_SELECT_PROFILE, false},
    {"ActivateActivate", false, IOCTL_KB_ACTIVATE_PROFILE, false},
};

void PrintTo(const RefusedRequest &c, std::ostream *os) { *os << c.name; }

class ProfileDialogRefusedRequest : public ProfileDialog, public ::testing::WithParamInterface<RefusedRequest> {};

TEST_P(ProfileDialogRefusedRequest, LeavesTheKeyboardTheRegistryAndTheDialogOnOneProfile)
{
    const RefusedRequest &c = GetParam();
    Start();
    Open();
    if (c.recordChanged) TypeName(2, L"Lost");
    ClickRow(2, kLabelX);
    if (c.keyboardOutOfMode) {
        KBSIM_STATE state = keyboardState();
        state.mode = 0;
        setKeyboardState(state);
    }
    clearLog();  // (a reset: it would drop the failure)
    ASSERT_TRUE(keyboard.failRequest(c.code));
    Click(kOk);
    WaitClosed();
    EXPECT_TRUE(closeMainWindowMessage(std::chrono::seconds(8)).has_value()) << "the refusal was not told";

    const auto log = requestLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const kbsim::LoggedRequest &r) {
        return r.code == c.code && r.failed;
    })) << "the keyboard refused no request";
    // The refused change reached neither the keyboard's tables nor the registry.
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(after.profiles, before.profiles, sizeof after.profiles), 0);
    const KBSIM_STATE keyboardAfter = keyboardState();
    EXPECT_EQ(after.curProfile, keyboardAfter.active);

    Open();
    EXPECT_EQ(SelectedRow(L"profile_dialog_after_refusal", keyboardAfter.active), keyboardAfter.active);
    EXPECT_EQ(EditText(2), L"");
    Click(kCancel);
    WaitClosed();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ProfileDialogRefusedRequest, ::testing::ValuesIn(kRefusedRequests),
                         [](const auto &info) { return std::string(info.param.name); });

// The monitor reports a profile switched on the keyboard while the dialog is open: the
// dialog follows it, and OK with nothing changed leaves the keyboard, the block and the
// window on the profile switched to.
TEST_F(ProfileDialog, AProfileSwitchWhileOpenIsFollowedAndOkWithNothingChangedStaysOnIt)
{
    Start();
    auto mainBefore = MainWindowDrawn(L"profile_switch_main_before");
    ASSERT_TRUE(mainBefore->loaded());
    Open();
    // Profile 3 on the keyboard holds a key the registry did not know of; the switch's
    // read-back brings it into the block while the dialog still has the old record.
    KBSIM_STATE state = keyboardState();
    state.profiles[2].keyTable[4 * 12 + 1] ^= 0x33;
    state.active = 3;
    setKeyboardState(state);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
    ASSERT_EQ(storedSettings().curProfile, 3);  // the switch was read back
    // The dialog follows the switch: its selection moves to profile 3.
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
    PumpMessages(std::chrono::milliseconds(500));
    EXPECT_EQ(SelectedRow(L"profile_switch_followed", 3), 3);
    // An export now writes the record as the keyboard holds it now.
    const std::wstring exported = std::wstring(kFolder) + L"after switch.Q9";
    ::DeleteFileW(exported.c_str());  // left by an earlier run, it would bring the replace question
    ChooseFile(kExport, exported);
    // The program writes the file once its file dialog has gone, which a busy machine delays.
    PumpUntil([&] { return FileBytes(exported).size() >= sizeof(tagQ9_PROFILEINFO); }, std::chrono::seconds(5));
    const std::vector<BYTE> file = FileBytes(exported);
    ASSERT_EQ(file.size(), sizeof(tagQ9_PROFILEINFO));
    EXPECT_EQ(std::memcmp(file.data(), state.profiles[2].keyTable, 640), 0) << "the export is the dialog's old copy";
    clearLog();
    Click(kOk);
    WaitClosed();

    // Nothing was edited: OK leaves the keyboard on the profile it switched to, and
    // profile 3 keeps what the keyboard holds.
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_EQ(std::memcmp(storedSettings().profiles[2].keyTable, state.profiles[2].keyTable, 640), 0);
    const std::uint8_t active = keyboardState().active;
    EXPECT_EQ(active, 3);
    EXPECT_EQ(storedSettings().curProfile, active);
    // The window shows profile 3's line, not profile 1's of before the switch.
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
    PumpMessages(std::chrono::milliseconds(400));
    auto mainAfter = skintest::ScreenshotShowing(L"profile_switch_main_after", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *mainBefore, kProfileLine) != 0;
    });
    ASSERT_TRUE(mainAfter->loaded());
    EXPECT_NE(skintest::DifferingPixels(*mainAfter, 0, 0, *mainBefore, kProfileLine), 0);

    // The next dialog starts from that profile too.
    Open();
    EXPECT_EQ(SelectedRow(L"profile_switch_reopened", active), active);
    Click(kCancel);
    WaitClosed();
}

}  // namespace
}  // namespace testsupport
