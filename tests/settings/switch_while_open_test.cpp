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

// Profile 3 on the keyboard has key A sending B, where the registry still records A; the
// dialog opens on profile 1, the keyboard switches to 3 (read back: the registry learns
// of B), and the user edits row 3 (or imports into row 2).
TEST_P(ProfileDialogSwitchWhileOpen, OkKeepsWhatTheKeyboardReadBackWhileItWasOpen)
{
    const EditCase &c = GetParam();
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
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
    case Edit::Name: TypeName(3, L" renamed"); break;
    case Edit::Program: ChooseFile({kProgramX, kRowMiddle[2]}, L"C:\\windows\\notepad.exe"); break;
    case Edit::Switch: ClickRow(3, kSwitchX); break;
    case Edit::ImportIntoAnotherRow:
        TypeName(3, L" renamed");
        ClickRow(2, kLabelX);
        ChooseFile(kImport, path);
        break;
    }
    Click(kOk);
    WaitClosed();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    // Profile 3 keeps what the keyboard read back, with the user's change laid over it.
    EXPECT_EQ(Entry(keyboardAfter.profiles[2].keyTable, kKeyA), kSendsB);
    EXPECT_EQ(Entry(after.profiles[2], kKeyA), kSendsB);
    switch (c.edit) {
    case Edit::Name: EXPECT_EQ(Name(after.profiles[2].profileName), L"Game 3 renamed"); break;
    case Edit::Program: EXPECT_EQ(Name(after.profiles[2].programName), L"notepad.exe"); break;
    case Edit::Switch: EXPECT_EQ(after.profiles[2].autoSwitch, 1); break;
    case Edit::ImportIntoAnotherRow:
        EXPECT_EQ(Name(after.profiles[2].profileName), L"Game 3 renamed");
        // The imported row is the file's record, whole.
        EXPECT_EQ(std::memcmp(&after.profiles[1], &imported, sizeof imported), 0);
        EXPECT_EQ(keyboardAfter.active, 2);
        break;
    }
    // Nothing else of profile 3 moved: the record is the read-back one but for the edit.
    tagQ9_PROFILEINFO expected3 = stored.profiles[2];
    expected3.keyTable[kKeyA] = tagQ9_KEYCODE{0x00, {0x05, 0x00, 0x00}};
    std::memcpy(expected3.profileName, after.profiles[2].profileName, sizeof expected3.profileName);
    std::memcpy(expected3.programName, after.profiles[2].programName, sizeof expected3.programName);
    expected3.autoSwitch = after.profiles[2].autoSwitch;
    EXPECT_EQ(std::memcmp(&after.profiles[2], &expected3, sizeof expected3), 0);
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
}

// Profile 3 on the keyboard has key A sending B, where the registry still records A; the
// single-key dialog opens on F5 with profile 1 current, the keyboard switches to 3 and is
// read back, and the user gives F5 the C key: the table written is the read-back one
// with F5 changed, so key A keeps B on the keyboard and in the registry.
TEST_F(SwitchWhileOpen, ASingleKeyAssignmentKeepsWhatTheKeyboardReadBackWhileItWasOpen)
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
    EXPECT_EQ(Entry(keyboardAfter.profiles[2].keyTable, kKeyA), kSendsB) << "the read-back was overwritten";
    // The assignment lands once, on the profile current when it was confirmed.
    EXPECT_EQ(Entry(keyboardAfter.profiles[2].keyTable, kF5), sendsC);
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[0].keyTable, keyboardStart.profiles[0].keyTable, 640), 0);
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, keyboardStart.profiles[1].keyTable, 640), 0);
}

// The keyboard switches to profile 3 while the reset-all question is open: OK still
// leaves every profile at its defaults, on the keyboard and in the registry, with
// profile 1 active.
TEST_F(SwitchWhileOpen, AResetAllEndsOnDefaultsWhateverTheKeyboardSwitchedTo)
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
    StartWith(keyboardStart, stored);

    const SkinRect &resetAll = FixedButtonLayout[FIXED_RESETALL].rect;
    HWND question = clickForDialog(skintest::ToCRect(resetAll).CenterPoint());
    ASSERT_NE(question, nullptr);
    SwitchKeyboardTo(3);
    ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(keyboardAfter.active, 1);
    const auto defaults = fixture::DefaultKeyTableBytes();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        EXPECT_EQ(std::memcmp(keyboardAfter.profiles[p].keyTable, defaults.data(), 640), 0) << "profile " << p + 1;
        EXPECT_EQ(Name(after.profiles[p].profileName), L"") << "profile " << p + 1;
    }
}

}  // namespace
}  // namespace testsupport
