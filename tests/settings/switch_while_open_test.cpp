// The keyboard switches profiles while a dialog of the settings program is open, and the
// program reads the new profile back: what the dialog then confirms changes only what
// the user changed in it, on the profile the user meant, and the keyboard and the
// registry end holding the same data.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "kb_control_codes.h"
#include "key_codes.h"
#include "keyboard_step_fixture.h"
#include "layout_rects.h"
#include "main_window_layout.h"
#include "profile_dialog_fixture.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

constexpr int kKeyA = 10;  // key position of A
const std::vector<std::uint8_t> kSendsA{0x00, 0x04, 0x00, 0x00};
const std::vector<std::uint8_t> kSendsB{0x00, 0x05, 0x00, 0x00};

std::vector<std::uint8_t> Entry(const unsigned char *table, int position)
{
    return std::vector<std::uint8_t>(table + position * 4, table + position * 4 + 4);
}
std::vector<std::uint8_t> Entry(const tagQ9_PROFILEINFO &profile, int position)
{
    return SettingsProgramTest::CodeBytes(profile.keyTable[position]);
}

using SwitchWhileOpen = KeyboardStepTest;

enum class Edit { Name, Program, Switch, ImportIntoAnotherRow };

struct EditCase {
    const char *name;
    Edit edit;
};

const EditCase kEditCases[] = {
    {"EditedName", Edit::Name},
    {"LinkedProgram", Edit::Program},
    {"ToggledSwitch", Edit::Switch},
    {"ImportIntoAnotherRow", Edit::ImportIntoAnotherRow},
};

void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

class ProfileDialogSwitchWhileOpen : public SwitchWhileOpen, public ::testing::WithParamInterface<EditCase> {};

// The keyboard's profiles 2 and 3 have key A sending C and B, where the registry still
// records A; the dialog opens on profile 1, the keyboard switches to 3 (read back), and
// the user edits row 2 (or renames row 3, imports into row 2 and ends on row 3). Every
// row the user touched is written as the keyboard holds it, with the edit laid over it.
TEST_P(ProfileDialogSwitchWhileOpen, OkWritesEveryTouchedRowAsTheKeyboardHoldsIt)
{
    const EditCase &c = GetParam();
    const std::vector<std::uint8_t> sendsC{0x00, 0x06, 0x00, 0x00};
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(&keyboardStart.profiles[1].keyTable[kKeyA * 4], sendsC.data(), 4);
    std::memcpy(&keyboardStart.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    for (int p = 0; p < PROFILE_COUNT; ++p) CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
    ASSERT_EQ(Entry(stored.profiles[2], kKeyA), kSendsA);

    // The file of the import: G1 plays A B, key A sends Z.
    tagQ9_PROFILEINFO imported = stored.profiles[0];
    CopyTextField(imported.profileName, L"Imported");
    const std::uint8_t macro[] = {0x00, 0x01, 0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05};
    std::memcpy(&imported.keyFuncs[0].devMacro, macro, sizeof macro);
    imported.keyTable[kKeyA] = tagQ9_KEYCODE{0x00, {0x1D, 0x00, 0x00}};
    const std::wstring path = std::wstring(kFolder) + L"switch import.Q9";
    const auto *fileBytes = reinterpret_cast<const BYTE *>(&imported);
    WriteFileBytes(path, std::vector<BYTE>(fileBytes, fileBytes + sizeof imported));

    StartWith(keyboardStart, stored);
    Open();
    SwitchKeyboardTo(3);
    ASSERT_EQ(Entry(storedSettings().profiles[2], kKeyA), kSendsB);

    switch (c.edit) {
    case Edit::Name: TypeName(2, L" renamed"); break;
    case Edit::Program: ChooseFile({kProgramX, kRowMiddle[1]}, L"C:\\windows\\notepad.exe"); break;
    case Edit::Switch: ClickRow(2, kSwitchX); break;
    case Edit::ImportIntoAnotherRow:
        TypeName(3, L" renamed");
        ClickRow(2, kLabelX);
        ChooseFile(kImport, path);
        ClickRow(3, kLabelX);
        break;
    }
    Click(kOk);
    WaitClosed();
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    // Profile 3 keeps what the keyboard read back.
    EXPECT_EQ(Entry(keyboardAfter.profiles[2].keyTable, kKeyA), kSendsB);
    if (c.edit == Edit::ImportIntoAnotherRow) {
        EXPECT_EQ(Name(after.profiles[2].profileName), L"Game 3 renamed");
        // The imported row is the file's record, whole, on the keyboard too.
        EXPECT_EQ(std::memcmp(&after.profiles[1], &imported, sizeof imported), 0);
        EXPECT_EQ(Entry(keyboardAfter.profiles[1].keyTable, kKeyA), (std::vector<std::uint8_t>{0x00, 0x1D, 0x00, 0x00}));
        EXPECT_EQ(keyboardAfter.active, 3);
        return;
    }
    EXPECT_EQ(keyboardAfter.active, 2);
    EXPECT_EQ(Entry(keyboardAfter.profiles[1].keyTable, kKeyA), sendsC) << "the keyboard's key was overwritten";
    switch (c.edit) {
    case Edit::Name: EXPECT_EQ(Name(after.profiles[1].profileName), L"Game 2 renamed"); break;
    case Edit::Program: EXPECT_EQ(Name(after.profiles[1].programName), L"notepad.exe"); break;
    case Edit::Switch: EXPECT_EQ(after.profiles[1].autoSwitch, 1); break;
    default: break;
    }
    // Nothing else of profile 2 moved: the record is the keyboard's but for the edit.
    tagQ9_PROFILEINFO expected2 = stored.profiles[1];
    std::memcpy(&expected2.keyTable[kKeyA], sendsC.data(), 4);
    std::memcpy(expected2.profileName, after.profiles[1].profileName, sizeof expected2.profileName);
    std::memcpy(expected2.programName, after.profiles[1].programName, sizeof expected2.programName);
    expected2.autoSwitch = after.profiles[1].autoSwitch;
    EXPECT_EQ(std::memcmp(&after.profiles[1], &expected2, sizeof expected2), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, ProfileDialogSwitchWhileOpen, ::testing::ValuesIn(kEditCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Profile 3 is current when Reset is pressed; the keyboard switches to profile 1 while
// the question is open; OK resets profile 3, and profile 1 keeps its key A.
TEST_F(SwitchWhileOpen, AResetWipesTheProfileCurrentWhenItsButtonWasPressed)
{
    const std::vector<std::uint8_t> sendsN{0x00, 0x11, 0x00, 0x00};
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    keyboardStart.active = 3;
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    stored.curProfile = 3;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        std::memcpy(&keyboardStart.profiles[p].keyTable[kKeyA * 4], sendsN.data(), 4);
        std::memcpy(&stored.profiles[p].keyTable[kKeyA], sendsN.data(), 4);
        CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
    }
    // Profile 2's key A on the keyboard sends D, which the registry does not know of.
    keyboardStart.profiles[1].keyTable[kKeyA * 4 + 1] = 0x07;
    StartWith(keyboardStart, stored);

    const SkinRect &reset = FixedButtonLayout[FIXED_RESET].rect;
    HWND question = clickForDialog(skintest::ToCRect(reset).CenterPoint());
    ASSERT_NE(question, nullptr);
    SwitchKeyboardTo(1);
    ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
    PumpUntil([&] { return monitor->receivedOf(WM_MON_RELOADSETTING).size() >= 3; }, 5s);
    PumpMessages(300ms);

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kKeyA), sendsN) << "profile 1 was reset";
    EXPECT_EQ(Name(after.profiles[0].profileName), L"Game 1");
    const auto defaults = fixture::DefaultKeyTableBytes();
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[2].keyTable, defaults.data(), 640), 0) << "profile 3 was not reset";
    EXPECT_EQ(Name(after.profiles[2].profileName), L"");
    EXPECT_EQ(Name(after.profiles[1].profileName), L"Game 2");
    EXPECT_EQ(keyboardAfter.active, 3) << "the keyboard does not end on the profile reset";
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, keyboardStart.profiles[1].keyTable, 640), 0);
}

// Profile 3 on the keyboard has key A sending B, where the registry still records A; the
// single-key dialog opens on F5 with profile 1 current, the keyboard switches to 3, and
// the user gives F5 the C key: the assignment lands on profile 1, the one the dialog was
// opened for, the keyboard ends there, and profile 3 keeps what it holds.
TEST_F(SwitchWhileOpen, ASingleKeyAssignmentLandsOnTheProfileItWasOpenedFor)
{
    constexpr int kF5 = 7;  // key position of F5
    const std::vector<std::uint8_t> sendsC{0x00, 0x06, 0x00, 0x00};
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(&keyboardStart.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    StartWith(keyboardStart, stored);

    dialog = clickForDialog(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    SwitchKeyboardTo(3);
    ASSERT_EQ(Entry(storedSettings().profiles[2], kKeyA), kSendsB);
    ASSERT_TRUE(TypeKeys(dialog, L"c"));
    PumpMessages(300ms);
    const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
    ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    WaitClosed();
    // The handler has ended once the main window answers.
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(keyboardAfter.active, 1);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kF5), sendsC);
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[2].keyTable, keyboardStart.profiles[2].keyTable, 640), 0)
        << "profile 3 changed";
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, keyboardStart.profiles[1].keyTable, 640), 0);
}

// The keyboard switches to profile 3 while the reset-all question is open. A reset all
// that the keyboard refuses at its second profile is put back to what the keyboard held,
// the keyboard's profile 2 that the registry never recorded included, on profile 3, the
// one switched to; one it takes leaves every profile at its defaults with profile 1 active.
TEST_F(SwitchWhileOpen, AResetAllIsPutBackToTheProfileSwitchedToOrEndsOnDefaults)
{
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        std::memcpy(&keyboardStart.profiles[p].keyTable[kKeyA * 4], kSendsB.data(), 4);
        std::memcpy(&stored.profiles[p].keyTable[kKeyA], kSendsB.data(), 4);
        CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
    }
    keyboardStart.profiles[1].keyTable[kKeyA * 4 + 1] = 0x07;  // D, unknown to the registry
    StartWith(keyboardStart, stored);

    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused at the second profile" : "taken");
        const SkinRect &resetAll = FixedButtonLayout[FIXED_RESETALL].rect;
        HWND question = clickForDialog(skintest::ToCRect(resetAll).CenterPoint());
        ASSERT_NE(question, nullptr);
        SwitchKeyboardTo(3);
        if (refused) ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE, 2));
        ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
        if (refused) {
            ASSERT_TRUE(closeMainWindowMessage(8s).has_value());
        } else {
            DWORD_PTR ignored = 0;
            ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
        }

        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO after = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, after);
        if (refused) {
            EXPECT_EQ(keyboardAfter.active, 3);
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles, keyboardStart.profiles, sizeof keyboardStart.profiles), 0);
            for (int p = 0; p < PROFILE_COUNT; ++p)
                EXPECT_EQ(Name(after.profiles[p].profileName), L"Game " + std::to_wstring(p + 1));
            continue;
        }
        EXPECT_EQ(keyboardAfter.active, 1);
        const auto defaults = fixture::DefaultKeyTableBytes();
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles[p].keyTable, defaults.data(), 640), 0) << "profile " << p + 1;
            EXPECT_EQ(Name(after.profiles[p].profileName), L"") << "profile " << p + 1;
        }
    }
}

}  // namespace
}  // namespace testsupport
