// The settings program knows every profile the keyboard holds, not only the active one:
// it reads all three at its start, whatever the registry records of them, so that a
// change made on any row is built from, and put back to, what the keyboard holds.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "dialog_layouts.h"
#include "kb_control_codes.h"
#include "key_codes.h"
#include "keyboard_step_fixture.h"
#include "registry_dacl.h"
#include "layout_rects.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "profile_dialog_fixture.h"
#include "settings_registry.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

// G1 plays X: X down, X up.
const std::uint8_t kMacroX[] = {0x00, 0x01, 0x00, 0x1B, 0x80, 0x1B};

// The registry value as a test writes it: of any type and size.
void WriteRawSettingsValue(DWORD type, const void *data, DWORD size)
{
    DeleteSettingsKey();
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, type, data, size),
              ERROR_SUCCESS);
}

class EveryProfile : public KeyboardStepTest {
protected:
    void SetUp() override
    {
        KeyboardStepTest::SetUp();
        if (HasFatalFailure()) return;
        // The keyboard was set up on another computer: every profile differs from the
        // defaults, and profile 2 is active.
        held = keyboardState();
        held.mode = KB_MODE_REQUIRED;
        std::memcpy(held.profiles[0].macroData, kMacroX, sizeof kMacroX);
        std::memcpy(&held.profiles[1].keyTable[kKeyA * 4], kSendsC.data(), 4);
        std::memcpy(&held.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
        held.active = 2;
        held.selected = 2;
        // The registry's records: the defaults with names.
        MakeDefaultSettingsBlock(stale);
        stale.curProfile = 2;
        for (int p = 0; p < PROFILE_COUNT; ++p) CopyTextField(stale.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
    }

    void ExpectKeyboardAsItWas()
    {
        const KBSIM_STATE now = keyboardState();
        EXPECT_EQ(std::memcmp(now.profiles, held.profiles, sizeof held.profiles), 0) << "the keyboard's data changed";
        EXPECT_EQ(now.active, held.active);
    }

    // The program started on `held` and the registry value `stored` (none: no value)
    // while the keyboard refuses requests of its start's read: the user is told that the
    // profiles could not be read. The refusals end afterwards unless `keepRefusing`.
    void StartUnread(const tagQ9_SETTINGINFO *stored, std::uint32_t code, std::uint32_t nth, std::uint32_t count,
                     bool keepRefusing = false)
    {
        setKeyboardState(held);
        if (stored) {
            const auto *bytes = reinterpret_cast<const BYTE *>(stored);
            WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof *stored));
        } else {
            DeleteSettingsKey();
        }
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        ASSERT_TRUE(keyboard.failRequest(code, nth, count));
        monitor = std::make_unique<MonitorStandIn>();
        ASSERT_NE(monitor->hwnd(), nullptr);
        ASSERT_TRUE(startProgram());
        // Without a read the start posts no reload: only the registration comes.
        ASSERT_TRUE(waitForMonitorMessages(1));
        const std::optional<std::wstring> told = closeMainWindowMessage(8s);
        ASSERT_TRUE(told.has_value()) << "the unread keyboard was not told";
        ASSERT_EQ(*told, std::wstring(fixture::kKeyboardUnread.text));
        PumpMessages(300ms);
        if (!keepRefusing) clearLog();  // which ends the refusals too
        monitor->clear();
    }
    void StopProgram()
    {
        if (program && !program->wait(0ms)) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            if (!program->wait(5s)) program->terminate();
        }
        program.reset();
        monitor.reset();
        ASSERT_TRUE(keyboard.reset());
    }
    void Settle()
    {
        // The main window answers only once its handler has ended.
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    }

    KBSIM_STATE held{};
    tagQ9_SETTINGINFO stale{};
};

enum class Stored { Missing, WrongType, WrongSize, OtherData };
struct StartCase {
    const char *name;
    Stored stored;
};
const StartCase kStartCases[] = {
    {"NoValue", Stored::Missing},
    {"ValueOfTheWrongType", Stored::WrongType},
    {"ValueOfTheWrongSize", Stored::WrongSize},
    {"ValueOfOtherData", Stored::OtherData},
};
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class EveryProfileAtStart : public EveryProfile, public ::testing::WithParamInterface<StartCase> {
protected:
    void StartOnStoredValue(Stored stored)
    {
        StartWith(held, [&] {
            switch (stored) {
            case Stored::Missing: DeleteSettingsKey(); break;
            case Stored::WrongType: {
                const wchar_t text[] = L"hello world";
                WriteRawSettingsValue(REG_SZ, text, sizeof text);
                break;
            }
            case Stored::WrongSize: WriteRawSettingsValue(REG_BINARY, &stale, 10000); break;
            case Stored::OtherData: WriteRawSettingsValue(REG_BINARY, &stale, sizeof stale); break;
            }
        });
    }
};

// After the start the registry records every profile's key table and macro areas as the
// keyboard holds them; the keyboard stays on its active profile, selected as before, and
// the names the registry had stay.
TEST_P(EveryProfileAtStart, TheRegistryRecordsEveryProfileTheKeyboardHolds)
{
    StartOnStoredValue(GetParam().stored);
    const KBSIM_STATE keyboardAfter = keyboardState();
    const tagQ9_SETTINGINFO after = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, after);
    EXPECT_EQ(keyboardAfter.active, 2);
    EXPECT_EQ(keyboardAfter.selected, 2);
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles, held.profiles, sizeof held.profiles), 0);
    if (GetParam().stored == Stored::OtherData) {
        for (int p = 0; p < PROFILE_COUNT; ++p)
            EXPECT_EQ(Name(after.profiles[p].profileName), L"Game " + std::to_wstring(p + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStoredValue, EveryProfileAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A row that is not active: its export holds what the keyboard holds, and its rename, with
// the keyboard refusing the write, leaves the keyboard's keys as they were.
TEST_F(EveryProfile, ARowThatIsNotActiveIsExportedAndPutBackAsTheKeyboardHoldsIt)
{
    StartWith(held, [] {
        const wchar_t text[] = L"hello world";
        WriteRawSettingsValue(REG_SZ, text, sizeof text);
    });

    Open();
    ClickRow(1, kLabelX);
    const std::wstring exported = std::wstring(kFolder) + L"row1.Q9";
    ChooseFile(kExport, exported);
    // The program writes the file once its file dialog has gone, which a busy machine delays.
    PumpUntil([&] { return FileBytes(exported).size() >= sizeof(tagQ9_PROFILEINFO); }, 5s);
    const std::vector<BYTE> file = FileBytes(exported);
    ASSERT_EQ(file.size(), sizeof(tagQ9_PROFILEINFO));
    EXPECT_EQ(Bytes(file.data(), 640), Bytes(held.profiles[0].keyTable, 640)) << "the export's key table";
    EXPECT_EQ(Bytes(file.data() + 672, sizeof kMacroX), Bytes(kMacroX, sizeof kMacroX)) << "the export's G1 area";

    TypeName(3, L"Renamed");
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE, 1));
    Click(kOk);
    WaitClosed();
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, std::wstring(fixture::kKeyboardRefused.text));
    ExpectKeyboardAsItWas();
    ExpectKeyboardMatchesRegistry(keyboardState(), storedSettings());
}

// A record imported into row 2 reaches the keyboard's profile 2 whichever row is selected
// at OK; the keyboard ends on the selected one, and no later read-back undoes the import.
TEST_F(EveryProfile, AnImportIntoAnyRowReachesTheKeyboard)
{
    tagQ9_PROFILEINFO imported = stale.profiles[0];
    CopyTextField(imported.profileName, L"Imported");
    const std::uint8_t macro[] = {0x00, 0x01, 0x00, 0x04, 0x80, 0x04, 0x00, 0x05, 0x80, 0x05};
    std::memcpy(&imported.keyFuncs[0].devMacro, macro, sizeof macro);
    imported.keyFuncs[0].funcMode = MACROKEY_MODE_MACRO;
    CopyTextField(imported.keyFuncs[0].label, L"A A B B ");
    imported.keyTable[kKeyA] = tagQ9_KEYCODE{0x00, {0x1D, 0x00, 0x00}};
    const std::wstring path = std::wstring(kFolder) + L"into row 2.Q9";
    WriteFileBytes(path, Bytes(&imported, sizeof imported));

    for (int endRow : {1, 3}) {
        SCOPED_TRACE("OK with row " + std::to_string(endRow) + " selected");
        if (program) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            if (!program->wait(5s)) program->terminate();
            program.reset();
            monitor.reset();
        }
        StartWith(held, stale);
        Open();
        ClickRow(2, kLabelX);
        ChooseFile(kImport, path);
        ClickRow(endRow, kLabelX);
        Click(kOk);
        WaitClosed();
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));

        const KBSIM_STATE keyboardAfter = keyboardState();
        const tagQ9_SETTINGINFO after = storedSettings();
        ExpectKeyboardMatchesRegistry(keyboardAfter, after);
        EXPECT_EQ(keyboardAfter.active, endRow);
        EXPECT_EQ(Bytes(keyboardAfter.profiles[1].keyTable, 640), KeyTableBytes(imported));
        EXPECT_EQ(Bytes(keyboardAfter.profiles[1].macroData, 480), MacroAreas(imported));
        EXPECT_EQ(std::memcmp(&after.profiles[1], &imported, sizeof imported), 0);
        ExpectEveryReadBackChangesNothing();
        EXPECT_EQ(Name(storedSettings().profiles[1].keyFuncs[0].label), L"A A B B ");
    }
}

// An action looks for the monitor once, before its first request: reset all writes
// three profiles and registers with the monitor once.
TEST_F(EveryProfile, AResetAllRegistersWithTheMonitorOnce)
{
    StartWith(held, stale);
    HWND question = clickForDialog(skintest::ToCRect(FixedButtonLayout[FIXED_RESETALL].rect).CenterPoint());
    ASSERT_NE(question, nullptr);
    monitor->clear();
    ASSERT_TRUE(ClickWindow(question, 172, 120));  // OK
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    PumpMessages(300ms);
    EXPECT_EQ(monitor->receivedOf(WM_MON_REGISTERSETTING).size(), 1u);
    EXPECT_EQ(keyboardState().active, 1);  // reset all ends on profile 1
}

// When nothing reached the keyboard (it refuses every request from the write's first),
// the message says that the keyboard and the settings keep what they held.
TEST_F(EveryProfile, AWriteThatReachedNothingIsToldAsRefused)
{
    StartWith(held, stale);
    dialog = clickForDialog(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeKeys(dialog, L"b"));
    PumpMessages(300ms);
    const tagQ9_SETTINGINFO before = storedSettings();
    ASSERT_TRUE(keyboard.failRequest(0, 1, 1000));
    const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
    ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    WaitClosed();
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, std::wstring(fixture::kKeyboardRefused.text));
    ASSERT_TRUE(keyboard.failRequest(0, 0, 0));  // no more refusals
    ExpectKeyboardAsItWas();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

// The registry refuses to store the settings (its key denies setting values) after the
// keyboard took a key assignment: the keyboard is put back and the user told, so the
// keyboard and the registry still hold the same.
TEST_F(EveryProfile, ASaveTheRegistryRefusesIsPutBackOnTheKeyboardAndTold)
{
    StartWith(held, stale);
    const std::optional<std::vector<BYTE>> storedBefore = ReadSettingsValue();
    ASSERT_TRUE(storedBefore.has_value());
    dialog = clickForDialog(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeKeys(dialog, L"b"));
    PumpMessages(300ms);

    // Everyone may read the key and change its security, but not set its values.
    SettingsKeyDenial denial(DeniedOnSettingsKey::SettingValues);
    ASSERT_TRUE(denial.set());
    HKEY probe = nullptr;
    const LSTATUS denied = ::RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, KEY_READ | KEY_WRITE, &probe);
    if (probe) ::RegCloseKey(probe);
    EXPECT_EQ(denied, ERROR_ACCESS_DENIED) << "the registry does not refuse";

    const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
    ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    WaitClosed();
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(denial.lift());
    ASSERT_TRUE(message.has_value()) << "the refused save was not told";
    EXPECT_EQ(*message, std::wstring(fixture::kKeyboardNotStored.text));
    ExpectKeyboardAsItWas();
    EXPECT_EQ(ReadSettingsValue(), storedBefore);
}

// The keyboard is on profile 3, whose key A sends B, and the registry holds nothing. The
// start's read is refused (at each of its requests, and its retry as well), then the
// keyboard switches to profile 1, which is read back alone. Profiles 2 and 3 are still
// unread: a rename of row 3 must not write the registry's copy of profile 3 over the
// keyboard's.
TEST_F(EveryProfile, ASwitchAfterAnUnreadStartDoesNotMakeTheOtherProfilesRead)
{
    held.active = held.selected = 3;
    const std::size_t requests = readEveryProfileCodes(false).size();
    for (std::uint32_t nth = 1; nth <= requests; ++nth) {
        SCOPED_TRACE("start's request " + std::to_string(nth) + " refused, and its retry");
        StartUnread(nullptr, 0, nth, 2);
        if (HasFatalFailure()) return;
        SwitchKeyboardTo(1);
        if (HasFatalFailure()) return;
        Open();
        TypeName(3, L"Renamed");
        Click(kOk);
        WaitClosed();
        Settle();
        EXPECT_FALSE(closeMainWindowMessage(500ms).has_value()) << "the rename was told as refused";
        const KBSIM_STATE now = keyboardState();
        EXPECT_EQ(Bytes(&now.profiles[2].keyTable[kKeyA * 4], 4), kSendsB) << "profile 3's key A";
        EXPECT_EQ(std::memcmp(now.profiles, held.profiles, sizeof held.profiles), 0) << "the keyboard's data changed";
        const tagQ9_SETTINGINFO after = storedSettings();
        ExpectKeyboardMatchesRegistry(now, after);
        EXPECT_EQ(Name(after.profiles[2].profileName), L"Renamed");
        StopProgram();
    }
}

// The registry names profile 1 as current, the keyboard is on profile 3, and the start's
// read is refused. Once the keyboard answers, Reset resets the profile the keyboard is
// on, and no other.
TEST_F(EveryProfile, AResetAfterAnUnreadStartResetsTheProfileTheKeyboardIsOn)
{
    held.active = held.selected = 3;
    stale.curProfile = 1;
    const auto defaults = fixture::DefaultKeyTableBytes();
    const std::size_t requests = readEveryProfileCodes(false).size();
    for (std::uint32_t nth = 1; nth <= requests; ++nth) {
        SCOPED_TRACE("start's request " + std::to_string(nth) + " refused, and its retry");
        StartUnread(&stale, 0, nth, 2);
        if (HasFatalFailure()) return;
        HWND question = clickForDialog(skintest::ToCRect(FixedButtonLayout[FIXED_RESET].rect).CenterPoint());
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(ClickWindow(question, (fixture::kResetOk.left + fixture::kResetOk.right) / 2,
                                (fixture::kResetOk.top + fixture::kResetOk.bottom) / 2));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
        Settle();
        EXPECT_FALSE(closeMainWindowMessage(500ms).has_value());
        const KBSIM_STATE now = keyboardState();
        EXPECT_EQ(now.active, 3);
        EXPECT_EQ(Bytes(now.profiles[2].keyTable, 640), Bytes(defaults.data(), 640)) << "profile 3 was not reset";
        EXPECT_EQ(Bytes(now.profiles[2].macroData, 480), std::vector<std::uint8_t>(480, 0));
        EXPECT_EQ(std::memcmp(&now.profiles[0], &held.profiles[0], sizeof held.profiles[0]), 0) << "profile 1 changed";
        EXPECT_EQ(std::memcmp(&now.profiles[1], &held.profiles[1], sizeof held.profiles[1]), 0) << "profile 2 changed";
        ExpectKeyboardMatchesRegistry(now, storedSettings());
        StopProgram();
    }
}

// The keyboard cannot be read at the start nor when the profile dialog opens, and the
// registry's current profile is damaged (0): the dialog opens with no row selected. OK
// with nothing done, once the keyboard answers, sends no profile number outside 1..3 and
// tells nothing.
TEST_F(EveryProfile, AProfileDialogWithNothingDoneSendsNoProfileOutsideOneToThree)
{
    stale.curProfile = 0;
    StartUnread(&stale, IOCTL_KB_GET_KEY_TABLE, 1, 1000000, true);
    if (HasFatalFailure()) return;
    Open();
    clearLog();  // the keyboard answers from here on
    Click(kOk);
    WaitClosed();
    Settle();
    const std::optional<std::wstring> message = closeMainWindowMessage(1s);
    EXPECT_FALSE(message.has_value()) << "told: " << (message ? std::string(message->begin(), message->end()) : "");
    for (const kbsim::LoggedRequest &request : requestLog()) {
        if (request.code != IOCTL_KB_SELECT_PROFILE && request.code != IOCTL_KB_ACTIVATE_PROFILE) continue;
        ASSERT_EQ(request.input.size(), 1u);
        EXPECT_TRUE(request.input[0] >= 1 && request.input[0] <= PROFILE_COUNT)
            << std::hex << request.code << " sent profile " << int(request.input[0]);
    }
    ExpectKeyboardAsItWas();
}

// While the keyboard's profiles cannot be read, a change is not written from the
// registry's copy: it is refused with the text that says why, whichever request of the
// reads the keyboard refuses.
TEST_F(EveryProfile, AChangeWhileTheProfilesCannotBeReadIsRefusedAsUnread)
{
    for (std::uint32_t code : {IOCTL_KB_GET_MODE, IOCTL_KB_GET_ACTIVE_PROFILE, IOCTL_KB_SELECT_PROFILE,
                               IOCTL_KB_GET_MACRO_DATA, IOCTL_KB_GET_KEY_TABLE}) {
        SCOPED_TRACE(::testing::Message() << "every request " << std::hex << code << " refused");
        StartUnread(&stale, code, 1, 1000000, true);
        if (HasFatalFailure()) return;
        const tagQ9_SETTINGINFO before = storedSettings();
        TypeIntoDialogAndConfirm(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint(), L"b",
                                 skintest::ToCRect(SingleKeyButtonLayout[SINGLEKEY_OK]).CenterPoint());
        if (HasFatalFailure()) return;
        WaitClosed();
        const std::optional<std::wstring> message = closeMainWindowMessage(8s);
        ASSERT_TRUE(message.has_value()) << "the refusal was not told";
        EXPECT_EQ(*message, std::wstring(fixture::kKeyboardUnread.text));
        for (std::uint32_t sent : requestCodes())
            EXPECT_TRUE(sent != IOCTL_KB_SET_KEY_TABLE && sent != IOCTL_KB_SET_MACRO_DATA &&
                        sent != IOCTL_KB_ACTIVATE_PROFILE)
                << std::hex << sent;
        ExpectKeyboardAsItWas();
        const tagQ9_SETTINGINFO after = storedSettings();
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "the registry changed";
        StopProgram();
    }
}

}  // namespace
}  // namespace testsupport
