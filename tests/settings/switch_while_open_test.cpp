// The keyboard switches profiles while a dialog of the settings program is open, and the
// program reads the new profile back: what the dialog then confirms changes only what
// the user changed in it, on the profile the user meant, the keyboard stays on the
// profile the user put it on, and the keyboard and the registry end holding the same
// data. The real monitor relays the keyboard's profile keys, so it must know which
// profile the keyboard is on after every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "default_key_table.h"
#include "default_settings.h"
#include "kb_control_codes.h"
#include "key_codes.h"
#include "layout_rects.h"
#include "macro_layout.h"
#include "main_window_layout.h"
#include "mark_program.h"
#include "message_box_texts.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "switch_while_open_fixture.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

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
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(&keyboardStart.profiles[1].keyTable[kKeyA * 4], kSendsC.data(), 4);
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
        ExpectOnProfileAsTheMonitorKnows(3);
        return;
    }
    EXPECT_EQ(keyboardAfter.active, 2);
    EXPECT_EQ(Entry(keyboardAfter.profiles[1].keyTable, kKeyA), kSendsC) << "the keyboard's key was overwritten";
    switch (c.edit) {
    case Edit::Name: EXPECT_EQ(Name(after.profiles[1].profileName), L"Game 2 renamed"); break;
    case Edit::Program: EXPECT_EQ(Name(after.profiles[1].programName), L"notepad.exe"); break;
    case Edit::Switch: EXPECT_EQ(after.profiles[1].autoSwitch, 1); break;
    default: break;
    }
    // Nothing else of profile 2 moved: the record is the keyboard's but for the edit.
    tagQ9_PROFILEINFO expected2 = stored.profiles[1];
    std::memcpy(&expected2.keyTable[kKeyA], kSendsC.data(), 4);
    std::memcpy(expected2.profileName, after.profiles[1].profileName, sizeof expected2.profileName);
    std::memcpy(expected2.programName, after.profiles[1].programName, sizeof expected2.programName);
    expected2.autoSwitch = after.profiles[1].autoSwitch;
    EXPECT_EQ(std::memcmp(&after.profiles[1], &expected2, sizeof expected2), 0);
    // The row the user worked in is the one selected at OK, which chooses the active profile.
    ExpectOnProfileAsTheMonitorKnows(2);
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, ProfileDialogSwitchWhileOpen, ::testing::ValuesIn(kEditCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Profile 3 is current when Reset is pressed; the keyboard switches to profile 1 while
// the question is open; OK resets profile 3, profile 1 keeps its key A, and the keyboard
// stays on profile 1, switched to.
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
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kKeyA), sendsN) << "profile 1 was reset";
    EXPECT_EQ(Name(after.profiles[0].profileName), L"Game 1");
    const auto defaults = fixture::DefaultKeyTableBytes();
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[2].keyTable, defaults.data(), 640), 0) << "profile 3 was not reset";
    EXPECT_EQ(Name(after.profiles[2].profileName), L"");
    EXPECT_EQ(Name(after.profiles[1].profileName), L"Game 2");
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, keyboardStart.profiles[1].keyTable, 640), 0);
    ExpectOnProfileAsTheMonitorKnows(1);
}

// Profile 3 on the keyboard has key A sending B, where the registry still records A, and
// F5 sending C; the single-key dialog opens on F5 with profile 1 current, the keyboard
// switches to 3, and the user gives F5 the C key, as profile 3 has it: the assignment
// lands on profile 1, the one the dialog was opened for, profile 3 keeps what it holds,
// and the keyboard stays on profile 3, switched to.
TEST_F(SwitchWhileOpen, ASingleKeyAssignmentLandsOnTheProfileItWasOpenedFor)
{
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(&keyboardStart.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
    std::memcpy(&keyboardStart.profiles[2].keyTable[kF5 * 4], kSendsC.data(), 4);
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
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kF5), kSendsC) << "the assignment did not reach profile 1";
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[2].keyTable, keyboardStart.profiles[2].keyTable, 640), 0)
        << "profile 3 changed";
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[1].keyTable, keyboardStart.profiles[1].keyTable, 640), 0);
    ExpectOnProfileAsTheMonitorKnows(3);
}

// The keyboard switches to profile 3 while the reset-all question is open. A reset all
// that the keyboard refuses at its second profile is put back to what the keyboard held,
// the keyboard's profile 2 that the registry never recorded included, and the keyboard
// goes back to profile 3, the one switched to; one it takes leaves every profile at its
// defaults and profile 1 active.
TEST_F(SwitchWhileOpen, AResetAllIsPutBackToTheProfileSwitchedToOrEndsOnDefaultsOnProfileOne)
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
        if (refused) {
            ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE, 2));
        }
        ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
        if (refused) {
            ASSERT_TRUE(closeMainWindowMessage(8s).has_value());
        } else {
            WaitForMainWindow();
        }

        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO after = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, after);
        if (refused) {
            EXPECT_EQ(std::memcmp(keyboardAfter.profiles, keyboardStart.profiles, sizeof keyboardStart.profiles), 0);
            for (int p = 0; p < PROFILE_COUNT; ++p)
                EXPECT_EQ(Name(after.profiles[p].profileName), L"Game " + std::to_wstring(p + 1));
        } else {
            const auto defaults = fixture::DefaultKeyTableBytes();
            for (int p = 0; p < PROFILE_COUNT; ++p) {
                EXPECT_EQ(std::memcmp(keyboardAfter.profiles[p].keyTable, defaults.data(), 640), 0)
                    << "profile " << p + 1;
                EXPECT_EQ(Name(after.profiles[p].profileName), L"") << "profile " << p + 1;
            }
        }
        ExpectOnProfileAsTheMonitorKnows(refused ? 3 : 1);
        // The next round's question opens on profile 1.
        if (refused) SwitchKeyboardTo(1);
    }
}

// Profile 1's G1 is a plain key, profile 3's plays a macro. The macro-key dialog opens on
// G1 with profile 1 current, and the keyboard switches to 3 while its program chooser is
// open; the program chosen there goes to profile 1's G1, profile 3 keeps its macro, and
// the keyboard stays on profile 3.
TEST_F(SwitchWhileOpen, AProgramChosenForAMacroKeyLandsOnTheProfileItWasOpenedFor)
{
    const int g1 = fixture::kMacroKeyPositions[0];
    const std::vector<std::uint8_t> macro{0x00, 0x01, 0x00, 0x1B, 0x80, 0x1B};
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(keyboardStart.profiles[2].macroData, macro.data(), macro.size());
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    std::memcpy(&stored.profiles[2].keyFuncs[0].devMacro, macro.data(), macro.size());
    stored.profiles[2].keyFuncs[0].funcMode = MACROKEY_MODE_MACRO;
    CopyTextField(stored.profiles[2].keyFuncs[0].label, L"X X ");
    StartWith(keyboardStart, stored);
    wchar_t program[MAX_PATH] = {};
    ASSERT_GT(::GetFullPathNameW((DistFolder() + L"Q9Setting.exe").c_str(), MAX_PATH, program, nullptr), 0u);

    dialog = clickForDialog(skintest::ToCRect(FixedButtonLayout[FIXED_G1].rect).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    const SkinRect &programButton = MacroButtonLayout[MACRO_BTN_PROGRAM];
    ASSERT_TRUE(ClickWindow(dialog, (programButton.left + programButton.right) / 2,
                            (programButton.top + programButton.bottom) / 2));
    HWND files = waitForDialog({window, dialog});
    ASSERT_NE(files, nullptr) << "no program chooser";
    PumpMessages(500ms);
    SwitchKeyboardTo(3);
    ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key End shift+Home BackSpace type --delay 20 '" +
                         std::wstring(program) + L"'"), 0);
    ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, 8s));
    PumpMessages(400ms);
    const SkinRect &ok = MacroButtonLayout[MACRO_BTN_OK];
    ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    WaitClosed();
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, g1), (std::vector<std::uint8_t>{0x0E, 0x00, 0x00, 0x01}))
        << "profile 1's G1 does not run its program";
    EXPECT_EQ(after.profiles[0].keyFuncs[0].funcMode, MACROKEY_MODE_RUNPROGRAM);
    EXPECT_EQ(Name(after.profiles[0].keyFuncs[0].programFile), L"Q9Setting.exe");
    EXPECT_EQ(std::memcmp(&keyboardAfter.profiles[2], &keyboardStart.profiles[2], sizeof keyboardStart.profiles[2]), 0)
        << "profile 3 changed";
    EXPECT_EQ(after.profiles[2].keyFuncs[0].funcMode, MACROKEY_MODE_MACRO);
    ExpectOnProfileAsTheMonitorKnows(3);
}

// Import and export act on the row highlighted when their button was pressed: the
// dialog opens on profile 1 with no row clicked, and the keyboard switches to 3 while the
// file dialog is open (or, for an import, after it). The export holds profile 1's
// record; the import replaces row 1, OK writes it to keyboard profile 1, and the
// keyboard stays on profile 3, whose row the dialog then shows selected.
enum class Transfer { ExportSwitchingMeanwhile, ImportSwitchingMeanwhile, ImportThenSwitch };

struct TransferCase {
    const char *name;
    Transfer transfer;
};

const TransferCase kTransferCases[] = {
    {"ExportSwitchingMeanwhile", Transfer::ExportSwitchingMeanwhile},
    {"ImportSwitchingMeanwhile", Transfer::ImportSwitchingMeanwhile},
    {"ImportThenSwitch", Transfer::ImportThenSwitch},
};

void PrintTo(const TransferCase &c, std::ostream *os) { *os << c.name; }

class TransferSwitchWhileOpen : public SwitchWhileOpen, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferSwitchWhileOpen, ActsOnTheRowHighlightedWhenItsButtonWasPressed)
{
    const TransferCase &c = GetParam();
    const bool exporting = c.transfer == Transfer::ExportSwitchingMeanwhile;
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    std::memcpy(&keyboardStart.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    for (int p = 0; p < PROFILE_COUNT; ++p) CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
    std::memcpy(&stored.profiles[2].keyTable[kKeyA], kSendsB.data(), 4);

    // The file of the import: key A sends Z.
    tagQ9_PROFILEINFO imported = stored.profiles[1];
    CopyTextField(imported.profileName, L"Imported");
    imported.keyTable[kKeyA] = tagQ9_KEYCODE{0x00, {0x1D, 0x00, 0x00}};
    const std::wstring path = std::wstring(kFolder) + (exporting ? L"switch export.Q9" : L"switch import.Q9");
    ::DeleteFileW(path.c_str());
    if (!exporting) {
        const auto *fileBytes = reinterpret_cast<const BYTE *>(&imported);
        WriteFileBytes(path, std::vector<BYTE>(fileBytes, fileBytes + sizeof imported));
    }

    StartWith(keyboardStart, stored);
    Open();
    Click(exporting ? kExport : kImport);
    HWND files = waitForDialog({window, dialog});
    ASSERT_NE(files, nullptr) << "no file dialog";
    PumpMessages(500ms);
    if (c.transfer != Transfer::ImportThenSwitch) SwitchKeyboardTo(3);
    ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key ctrl+a BackSpace type --delay 20 '" + path + L"'"), 0);
    ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, 8s));
    PumpMessages(400ms);
    if (c.transfer == Transfer::ImportThenSwitch) SwitchKeyboardTo(3);
    PumpMessages(300ms);
    EXPECT_EQ(SelectedRow(L"transfer_switch_selected"), 3) << "the dialog does not follow the switch";

    if (exporting) {
        // The program writes the file once its file dialog has gone, which a busy machine delays.
        PumpUntil([&] { return FileBytes(path).size() >= sizeof(tagQ9_PROFILEINFO); }, 5s);
        const std::vector<BYTE> file = FileBytes(path);
        ASSERT_EQ(file.size(), sizeof(tagQ9_PROFILEINFO));
        tagQ9_PROFILEINFO written{};
        std::memcpy(&written, file.data(), sizeof written);
        EXPECT_EQ(Name(written.profileName), L"Game 1") << "the export took another row";
        EXPECT_EQ(Entry(written, kKeyA), kSendsA);
        Click(kCancel);
        WaitClosed();
        return;
    }
    EXPECT_EQ(EditText(1), L"Imported");
    EXPECT_EQ(EditText(3), L"Game 3");
    Click(kOk);
    WaitClosed();
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(Name(after.profiles[0].profileName), L"Imported");
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, kKeyA), (std::vector<std::uint8_t>{0x00, 0x1D, 0x00, 0x00}))
        << "the import did not reach keyboard profile 1";
    EXPECT_EQ(Name(after.profiles[2].profileName), L"Game 3");
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles[2].keyTable, keyboardStart.profiles[2].keyTable, 640), 0)
        << "profile 3 changed";
    ExpectOnProfileAsTheMonitorKnows(3);
}

INSTANTIATE_TEST_SUITE_P(ImportAndExport, TransferSwitchWhileOpen, ::testing::ValuesIn(kTransferCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The user clicks row 2 in a dialog opened on profile 1, and the keyboard switches to 3:
// the row clicked stays selected, and OK makes profile 2 active.
TEST_F(SwitchWhileOpen, ARowClickedStaysTheOneActivated)
{
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    StartWith(keyboardStart, stored);
    Open();
    ClickRow(2, kLabelX);
    SwitchKeyboardTo(3);
    PumpMessages(300ms);
    EXPECT_EQ(SelectedRow(L"row_clicked_then_switch"), 2);
    Click(kOk);
    WaitClosed();
    WaitForMainWindow();

    const KBSIM_STATE keyboardAfter = keyboardState();
    ExpectKeyboardMatchesRegistry(keyboardAfter, storedSettings());
    ExpectOnProfileAsTheMonitorKnows(2);
}

// The macro-key dialog's change refused by the keyboard, and its put-back too: what the
// read-back settles on is what the monitor plays.

// A request as the keyboard logged it: the profile named by a select or an activation (0
// for the others), and whether it was refused.
struct Request {
    std::uint32_t code;
    std::uint8_t profile;
    bool refused;
    bool operator==(const Request &other) const
    {
        return code == other.code && profile == other.profile && refused == other.refused;
    }
};
void PrintTo(const Request &r, std::ostream *os)
{
    *os << std::hex << (r.code & 0xFFF) << std::dec;
    if (r.profile) *os << "(" << int(r.profile) << ")";
    if (r.refused) *os << " refused";
}

constexpr bool kRefused = true;
Request Plain(std::uint32_t code) { return {code, 0, false}; }
Request Select(std::uint8_t profile, bool refused = false) { return {IOCTL_KB_SELECT_PROFILE, profile, refused}; }
Request Activate(std::uint8_t profile, bool refused = false) { return {IOCTL_KB_ACTIVATE_PROFILE, profile, refused}; }
Request ModeRead(bool refused = false) { return {IOCTL_KB_GET_MODE, 0, refused}; }

// The program's requests in the log, without the monitor's polls.
std::vector<Request> LoggedRequests(const std::vector<kbsim::LoggedRequest> &log)
{
    std::vector<Request> requests;
    for (const kbsim::LoggedRequest &r : log) {
        if (r.code == IOCTL_KB_GET_EVENT) continue;
        const bool namesProfile = r.code == IOCTL_KB_SELECT_PROFILE || r.code == IOCTL_KB_ACTIVATE_PROFILE;
        requests.push_back({r.code, namesProfile && !r.input.empty() ? r.input[0] : std::uint8_t(0), r.failed != 0});
    }
    return requests;
}

// The write of G1's program to profile 1, the profile the dialog was opened for, made
// active for it, up to the activation of profile 3 that the change ends on.
const std::vector<Request> kWriteOfProfile1 = {
    ModeRead(), Select(1), Activate(1), Plain(IOCTL_KB_SET_MACRO_DATA), Plain(IOCTL_KB_SET_KEY_TABLE)};

struct PutBackRefusal {
    const char *what;
    // Refused: the requests with this code from its second one of the change on (the first
    // is the write's own to profile 1; the second, the activation of profile 3).
    std::uint32_t code, count;
    // The requests from the activation of profile 3 on: the rest of the write, the
    // put-back, and the read-back of profile 1.
    std::vector<Request> afterWrite;
    std::uint8_t endsOn;  // the keyboard's active profile afterwards
    bool holdsWritten;    // profile 1 holds the written G1, not the old one
};
void PrintTo(const PutBackRefusal &c, std::ostream *os) { *os << c.what; }

// The real monitor polls the keyboard every 10 ms: a refusal that counted every request
// would fall on its polls as often as on the program's, so each run counts one code. The
// put-back's data transfers cannot be refused along with the activation of profile 3
// (their codes are not in it); the put-back's select of profile 1 is, and then they are
// not sent, which leaves profile 1 holding the written data.
const PutBackRefusal kPutBackRefusals[] = {
    {"the put-back's select of profile 1", IOCTL_KB_SELECT_PROFILE, 2,
     {ModeRead(), Select(3, kRefused),                                     // the end activation
      Select(1, kRefused), ModeRead(), Select(3), Activate(3),            // the put-back
      ModeRead(), Plain(IOCTL_KB_GET_ACTIVE_PROFILE), Select(1), Plain(IOCTL_KB_GET_MACRO_DATA),
      Plain(IOCTL_KB_GET_KEY_TABLE), Select(3)},
     3, true},
    {"the put-back's selects of profile 1 and profile 3", IOCTL_KB_SELECT_PROFILE, 3,
     {ModeRead(), Select(3, kRefused),
      Select(1, kRefused), ModeRead(), Select(3, kRefused),
      ModeRead(), Plain(IOCTL_KB_GET_ACTIVE_PROFILE), Select(1), ModeRead(), Plain(IOCTL_KB_GET_MACRO_DATA),
      Plain(IOCTL_KB_GET_KEY_TABLE)},
     1, true},
    // The put-back's data go through: profile 1 holds the old G1 again.
    {"the put-back's mode read", IOCTL_KB_GET_MODE, 2,
     {ModeRead(kRefused),
      Select(1), Plain(IOCTL_KB_SET_MACRO_DATA), Plain(IOCTL_KB_SET_KEY_TABLE), ModeRead(kRefused),
      ModeRead(), Plain(IOCTL_KB_GET_ACTIVE_PROFILE), Select(1), ModeRead(), Plain(IOCTL_KB_GET_MACRO_DATA),
      Plain(IOCTL_KB_GET_KEY_TABLE)},
     1, false},
    {"the put-back's activation of profile 3", IOCTL_KB_ACTIVATE_PROFILE, 2,
     {ModeRead(), Select(3), Activate(3, kRefused),
      Select(1), Plain(IOCTL_KB_SET_MACRO_DATA), Plain(IOCTL_KB_SET_KEY_TABLE), ModeRead(), Select(3),
      Activate(3, kRefused),
      ModeRead(), Plain(IOCTL_KB_GET_ACTIVE_PROFILE), Select(1), ModeRead(), Plain(IOCTL_KB_GET_MACRO_DATA),
      Plain(IOCTL_KB_GET_KEY_TABLE)},
     1, false},
};

class MacroKeyPutBackRefused : public SwitchWhileOpen, public ::testing::WithParamInterface<PutBackRefusal> {
protected:
    // G`slot + 1` pressed on the keyboard, and taken by the monitor's poll.
    void PressMacroKey(int slot)
    {
        ASSERT_TRUE(keyboard.inject(KBEVENT_MACROKEY_FIRST + slot));
        ASSERT_TRUE(PumpUntil([&] { return keyboardState().event == 0; }, 5s)) << "the monitor did not poll";
    }
};

// G1 of profile 1 holds its default entry and G1 of profile 3 runs a program; G2 of each
// runs a program that tells which profile the monitor plays. The macro-key dialog opens
// on G1 with profile 1 active, the keyboard switches to profile 3, and the user gives G1
// a program. The keyboard refuses part of the write and of its put-back, and takes the
// read-back of profile 1: G1's record is the one whose data the keyboard holds, in the
// registry and in the monitor alike, on the profile the keyboard is left on (a monitor
// not told would stay on profile 3 with the records it had). The box that tells the
// outcome waits for the user; the keyboard is used meanwhile, so the monitor plays the
// settled records already.
TEST_P(MacroKeyPutBackRefused, TheMonitorPlaysWhatTheReadBackSettled)
{
    const PutBackRefusal &c = GetParam();
    const int g1 = fixture::kMacroKeyPositions[0];
    const std::wstring folder = TestWorkFolder(L"g1 programs");
    const MarkProgram chosen{folder + L"chosen.exe"}, third{folder + L"g1 of 3.exe"};
    const MarkProgram secondOf1{folder + L"g2 of 1.exe"}, secondOf3{folder + L"g2 of 3.exe"};
    for (const MarkProgram *program : {&chosen, &third, &secondOf1, &secondOf3}) {
        ASSERT_TRUE(PlaceMarkProgram(program->path)) << "error " << ::GetLastError();
    }
    const auto runsProgram = [](tagQ9_KEYFUNCINFO &key, const MarkProgram &program) {
        key.funcMode = MACROKEY_MODE_RUNPROGRAM;
        CopyTextField(key.programPath, program.path);
    };
    KBSIM_STATE keyboardStart = keyboardState();
    keyboardStart.mode = KB_MODE_REQUIRED;
    tagQ9_SETTINGINFO stored{};
    MakeDefaultSettingsBlock(stored);
    runsProgram(stored.profiles[2].keyFuncs[0], third);
    runsProgram(stored.profiles[0].keyFuncs[1], secondOf1);
    runsProgram(stored.profiles[2].keyFuncs[1], secondOf3);
    StartWith(keyboardStart, stored);

    dialog = clickForDialog(skintest::ToCRect(FixedButtonLayout[FIXED_G1].rect).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    SwitchKeyboardTo(3);
    ChooseFile(skintest::ToCRect(MacroButtonLayout[MACRO_BTN_PROGRAM]).CenterPoint(), chosen.path);
    if (HasFatalFailure()) return;
    WaitForMonitorQueue();
    clearLog();
    ASSERT_TRUE(keyboard.failRequest(c.code, 2, c.count));
    const CPoint ok = skintest::ToCRect(MacroButtonLayout[MACRO_BTN_OK]).CenterPoint();
    ASSERT_TRUE(ClickWindow(dialog, ok.x, ok.y));
    WaitClosed();
    HWND box = waitForMessageBox(window, 8s);
    ASSERT_NE(box, nullptr) << "the refusal was not told";

    std::vector<Request> expected = kWriteOfProfile1;
    expected.insert(expected.end(), c.afterWrite.begin(), c.afterWrite.end());
    std::vector<Request> logged = LoggedRequests(requestLog());
    // What follows is the monitor's.
    if (logged.size() > expected.size()) logged.resize(expected.size());
    ASSERT_EQ(logged, expected) << "the refusal fell on other requests";

    // G1, then G2: once G2's program has run, the monitor has handled G1 too.
    PressMacroKey(0);
    PressMacroKey(1);
    const MarkProgram &played = c.endsOn == 1 ? secondOf1 : secondOf3;
    const MarkProgram &notPlayed = c.endsOn == 1 ? secondOf3 : secondOf1;
    EXPECT_TRUE(PumpUntil([&] { return played.runs() == 1; }, 5s))
        << "the monitor does not play profile " << int(c.endsOn) << ", the one the keyboard is on";
    const MarkProgram *g1Program = c.endsOn == 3 ? &third : c.holdsWritten ? &chosen : nullptr;
    if (g1Program) {
        EXPECT_TRUE(PumpUntil([&] { return g1Program->runs() == 1; }, 5s))
            << "G1 did not run " << Utf8(g1Program->path);
    }
    PumpMessages(300ms);
    EXPECT_EQ(notPlayed.runs(), 0);
    for (const MarkProgram *other : {&chosen, &third})
        if (other != g1Program) {
            EXPECT_EQ(other->runs(), 0) << "G1 ran " << Utf8(other->path);
        }
    EXPECT_EQ(messageBoxText(box), std::wstring(fixture::kKeyboardPartial.text));
    ASSERT_TRUE(CloseBoxWithReturn(box)) << KeyboardFocusReport(box);
    WaitForMainWindow();
    EXPECT_FALSE(closeMainWindowMessage(300ms).has_value()) << "a second box";

    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(keyboardAfter.active, c.endsOn);
    const auto defaults = fixture::DefaultKeyTableBytes();
    const std::vector<std::uint8_t> runEntry{0x0E, 0x00, 0x00, 0x01};
    EXPECT_EQ(Entry(keyboardAfter.profiles[0].keyTable, g1), c.holdsWritten ? runEntry : Entry(defaults.data(), g1))
        << "profile 1's G1 on the keyboard";
    const tagQ9_KEYFUNCINFO &settled = after.profiles[0].keyFuncs[0];
    if (c.holdsWritten) {
        EXPECT_EQ(settled.funcMode, MACROKEY_MODE_RUNPROGRAM);
        EXPECT_EQ(_wcsicmp(Name(settled.programPath).c_str(), chosen.path.c_str()), 0)
            << Utf8(Name(settled.programPath));
    } else {
        EXPECT_EQ(settled.funcMode, MACROKEY_MODE_KEY);
        EXPECT_EQ(Name(settled.programPath), L"");
    }
    EXPECT_EQ(after.profiles[2].keyFuncs[0].funcMode, MACROKEY_MODE_RUNPROGRAM) << "profile 3's G1";
}

INSTANTIATE_TEST_SUITE_P(EveryPutBackStep, MacroKeyPutBackRefused, ::testing::ValuesIn(kPutBackRefusals),
                         CaseName<PutBackRefusal>);

}  // namespace
}  // namespace testsupport
