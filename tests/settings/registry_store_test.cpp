// The settings program's registry copy with a registry that does not do what it is
// asked: a key that may be read but not changed, or changed but not read, and a value
// that is not the program's block. What can be read is loaded, what cannot be read is
// never stored over, every store that fails is told once and tried again, and each box
// says which of the keyboard and the registry took what.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "default_settings.h"
#include "kb_control_codes.h"
#include "key_codes.h"
#include "keyboard_step_fixture.h"
#include "layout_rects.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "profile_dialog_fixture.h"
#include "registry_dacl.h"
#include "settings_registry.h"
#include "single_key_layout.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

const wchar_t *const kLinkedProgram = L"C:\\games\\linked.exe";

class RegistryStore : public KeyboardStepTest {
protected:
    void SetUp() override
    {
        KeyboardStepTest::SetUp();
        if (HasFatalFailure()) return;
        // The keyboard holds B on key A of profile 3, which the registry does not record;
        // profile 1 is active.
        held = keyboardState();
        held.mode = KB_MODE_REQUIRED;
        std::memcpy(&held.profiles[2].keyTable[kKeyA * 4], kSendsB.data(), 4);
        held.active = 1;
        held.selected = 1;
        // The registry records names, a linked program and G1 of profile 1 starting a
        // program: records that exist nowhere but in the registry.
        MakeDefaultSettingsBlock(stored);
        stored.curProfile = 1;
        for (int p = 0; p < PROFILE_COUNT; ++p)
            CopyTextField(stored.profiles[p].profileName, L"Game " + std::to_wstring(p + 1));
        CopyTextField(stored.profiles[1].programName, L"racer.exe");
        stored.profiles[1].autoSwitch = 1;
        tagQ9_KEYFUNCINFO &g1 = stored.profiles[0].keyFuncs[0];
        g1.funcMode = MACROKEY_MODE_RUNPROGRAM;
        CopyTextField(g1.programPath, kLinkedProgram);
        CopyTextField(g1.programFile, L"linked.exe");
        CopyTextField(g1.label, L"linked");
    }

    // The program started on `held` and `stored`, the settings key then denied `denied`.
    void StartDenied(DeniedOnSettingsKey denied)
    {
        StartWith(held, [&] {
            const auto *bytes = reinterpret_cast<const BYTE *>(&stored);
            WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof stored));
            denial = std::make_unique<SettingsKeyDenial>(denied);
            ASSERT_TRUE(denial->set());
        });
        // The first visible window may be a box the start shows over the main window.
        if (HWND owner = ::GetWindow(window, GW_OWNER)) window = owner;
    }

    // The profile key of `profile` pressed on the keyboard, and the monitor's report.
    void PressProfileKey(std::uint8_t profile)
    {
        ASSERT_TRUE(keyboard.inject(0x20F0u + profile));
        DWORD_PTR answer = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 8000, &answer));
        PumpMessages(300ms);
    }

    // F5 assigned B in the single-key dialog, confirmed with OK.
    void AssignBToF5()
    {
        TypeIntoDialogAndConfirm(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint(), L"b",
                                 skintest::ToCRect(SingleKeyButtonLayout[SINGLEKEY_OK]).CenterPoint());
        if (HasFatalFailure()) return;
        WaitClosed();
    }

    // The records that only the registry holds are those the test stored.
    void ExpectRecordsKept(const tagQ9_SETTINGINFO &now)
    {
        for (int p = 0; p < PROFILE_COUNT; ++p)
            EXPECT_EQ(Name(now.profiles[p].profileName), L"Game " + std::to_wstring(p + 1)) << "profile " << p + 1;
        EXPECT_EQ(Name(now.profiles[1].programName), L"racer.exe");
        EXPECT_EQ(now.profiles[1].autoSwitch, 1);
        EXPECT_EQ(now.profiles[0].keyFuncs[0].funcMode, MACROKEY_MODE_RUNPROGRAM);
        EXPECT_EQ(Name(now.profiles[0].keyFuncs[0].programPath), kLinkedProgram);
    }

    KBSIM_STATE held{};
    tagQ9_SETTINGINFO stored{};
    std::unique_ptr<SettingsKeyDenial> denial;
};

// A key that may be read but not changed: the program loads it; the stores after its
// reads fail and are told once; once the key may be changed again, the next read stores
// what the keyboard holds beside every record the registry had.
TEST_F(RegistryStore, AKeyThatMayBeReadButNotChangedIsLoadedAndItsFailedStoresAreToldOnceAndTriedAgain)
{
    StartDenied(DeniedOnSettingsKey::SettingValues);
    const std::optional<std::wstring> atStart = closeMainWindowMessage(8s);
    ASSERT_TRUE(atStart.has_value()) << "the store after the start's read failed in silence";
    EXPECT_EQ(*atStart, std::wstring(fixture::kRegistryNotStored.text));

    // A switch reads profile 3 from the keyboard, and the keyboard's return reads every
    // profile; their stores fail again and are not told again.
    PressProfileKey(3);
    EXPECT_EQ(keyboardState().active, 3);
    EXPECT_FALSE(closeMainWindowMessage(1500ms).has_value()) << "the same failure was told twice";
    clearLog();
    EXPECT_EQ(sendInterfaceChange(DBT_DEVICEARRIVAL, kKeyboardInterfaceName), 0);
    PumpMessages(500ms);
    EXPECT_FALSE(requestLog().empty()) << "the keyboard's return was not read";
    EXPECT_FALSE(closeMainWindowMessage(1500ms).has_value()) << "the same failure was told twice";

    ASSERT_TRUE(denial->lift());
    PressProfileKey(1);
    tagQ9_SETTINGINFO now = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardState(), now);
    EXPECT_EQ(Bytes(&now.profiles[2].keyTable[kKeyA], 4), kSendsB) << "profile 3's A as the keyboard holds it";
    ExpectRecordsKept(now);

    // And a key assignment afterwards keeps them too.
    AssignBToF5();
    EXPECT_FALSE(closeMainWindowMessage(1s).has_value());
    now = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardState(), now);
    EXPECT_EQ(Bytes(&now.profiles[0].keyTable[kF5], 4), kSendsB);
    ExpectRecordsKept(now);
}

// A key whose values cannot be read: the program tells it, stores nothing over it while
// it cannot be read (a change is put back and told), and once it can be read again, takes
// its records and stores them with what the keyboard holds.
TEST_F(RegistryStore, AValueThatCannotBeReadIsNeverStoredOverAndIsTold)
{
    StartDenied(DeniedOnSettingsKey::ReadingValues);
    const std::optional<std::wstring> atStart = closeMainWindowMessage(8s);
    ASSERT_TRUE(atStart.has_value()) << "the unreadable value was not told";
    EXPECT_EQ(*atStart, std::wstring(fixture::kRegistryUnreadable.text));
    EXPECT_FALSE(closeMainWindowMessage(1s).has_value()) << "a second box at the start";

    AssignBToF5();
    const std::optional<std::wstring> afterChange = closeMainWindowMessage(8s);
    ASSERT_TRUE(afterChange.has_value());
    EXPECT_EQ(*afterChange, std::wstring(fixture::kKeyboardNotStored.text));
    const KBSIM_STATE afterChange2 = keyboardState();
    EXPECT_EQ(Bytes(&afterChange2.profiles[0].keyTable[kF5 * 4], 4), Bytes(&held.profiles[0].keyTable[kF5 * 4], 4))
        << "the change was not put back";

    ASSERT_TRUE(denial->lift());
    const tagQ9_SETTINGINFO untouched = storedSettings();
    EXPECT_EQ(std::memcmp(&untouched, &stored, sizeof stored), 0) << "the value was stored over";

    PressProfileKey(3);
    const tagQ9_SETTINGINFO now = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardState(), now);
    EXPECT_EQ(Bytes(&now.profiles[2].keyTable[kKeyA], 4), kSendsB);
    ExpectRecordsKept(now);
    EXPECT_FALSE(closeMainWindowMessage(1s).has_value());
}

// A value that could not be read at the start and can be by the first change, with no
// read of the keyboard in between: the change reads it first, so it is written to the
// keyboard and stored beside the records the value holds, and no box tells a failure.
TEST_F(RegistryStore, AValueReadableAgainByTheFirstChangeIsReadAndTheChangeStored)
{
    StartDenied(DeniedOnSettingsKey::ReadingValues);
    const std::optional<std::wstring> atStart = closeMainWindowMessage(8s);
    ASSERT_TRUE(atStart.has_value()) << "the unreadable value was not told";
    EXPECT_EQ(*atStart, std::wstring(fixture::kRegistryUnreadable.text));
    ASSERT_TRUE(denial->lift());

    clearLog();
    AssignBToF5();
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    const std::optional<std::wstring> told = closeMainWindowMessage(1s);
    EXPECT_FALSE(told.has_value()) << "told: " << Utf8(told.value_or(L""));
    // The single-key dialog opened on what the start read: the write is the first request.
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes()) << "not one write and its read-back";

    const KBSIM_STATE keyboardAfter = keyboardState();
    EXPECT_EQ(Bytes(&keyboardAfter.profiles[0].keyTable[kF5 * 4], 4), kSendsB)
        << "the change did not stay on the keyboard";
    const tagQ9_SETTINGINFO now = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardAfter, now);
    EXPECT_EQ(Bytes(&now.profiles[0].keyTable[kF5], 4), kSendsB) << "the change was not stored";
    EXPECT_EQ(Bytes(&now.profiles[2].keyTable[kKeyA], 4), kSendsB) << "profile 3's A as the keyboard holds it";
    ExpectRecordsKept(now);
}

// A text value of exactly the block's size, with no terminating zero, is not the block:
// nothing of it is taken, and the program stores its own block in its place.
TEST_F(RegistryStore, ATextValueOfTheBlocksSizeIsNotTaken)
{
    StartWith(held, [] {
        // One character more in memory than is stored: the registry adds a terminating
        // zero to a text whose next character in memory is one.
        const std::vector<wchar_t> text(sizeof(tagQ9_SETTINGINFO) / sizeof(wchar_t) + 1, L'A');
        DeleteSettingsKey();
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, REG_SZ,
                                    text.data(), static_cast<DWORD>(sizeof(tagQ9_SETTINGINFO))),
                  ERROR_SUCCESS);
        DWORD size = 0;
        ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE,
                                 RRF_RT_ANY | RRF_NOEXPAND, nullptr, nullptr, &size),
                  ERROR_SUCCESS);
        ASSERT_EQ(size, sizeof(tagQ9_SETTINGINFO)) << "the text value is not of the block's size";
    });
    DWORD type = REG_NONE;
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, RRF_RT_ANY, &type,
                             nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    const tagQ9_SETTINGINFO now = storedSettings();
    ExpectKeyboardMatchesRegistry(keyboardState(), now);
    tagQ9_SETTINGINFO defaults;
    MakeDefaultSettingsBlock(defaults);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        SCOPED_TRACE("profile " + std::to_string(p + 1));
        EXPECT_EQ(Name(now.profiles[p].profileName), L"");
        EXPECT_EQ(Name(now.profiles[p].programName), L"");
        EXPECT_EQ(now.profiles[p].autoSwitch, 0);
        for (const tagQ9_KEYFUNCINFO &f : now.profiles[p].keyFuncs) {
            EXPECT_EQ(Name(f.label), L"");
            EXPECT_EQ(f.funcMode, MACROKEY_MODE_KEY);
        }
    }
}

// The registry refuses the store of a change the keyboard took, and the keyboard then
// refuses a request of the put-back, each in turn: the box says what the keyboard holds
// (the whole change, none of it, or part) and that the registry does not record it.
TEST_F(RegistryStore, AFailedStoreWithARefusedPutBackSaysWhatTheKeyboardAndTheRegistryHold)
{
    // The put-back of F5's profile: select, macro areas, key table, then get mode,
    // select and activate of the active profile.
    for (int request = 1; request <= 6; ++request) {
        SCOPED_TRACE("put-back request " + std::to_string(request) + " refused");
        if (program) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            if (!program->wait(5s)) program->terminate();
            program.reset();
            monitor.reset();
            denial.reset();
        }
        ASSERT_TRUE(keyboard.reset());
        StartWith(held, stored);
        const KBSIM_STATE before = keyboardState();
        dialog = clickForDialog(skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + kF5).CenterPoint());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(TypeKeys(dialog, L"b"));
        PumpMessages(300ms);
        denial = std::make_unique<SettingsKeyDenial>(DeniedOnSettingsKey::SettingValues);
        ASSERT_TRUE(denial->set());
        clearLog();
        // The write is 5 requests: get mode, select, activate, macro areas, key table.
        ASSERT_TRUE(keyboard.failRequest(0, 5 + request));
        const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
        ASSERT_TRUE(ClickWindow(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
        WaitClosed();
        const std::optional<std::wstring> message = closeMainWindowMessage(8s);
        ASSERT_TRUE(denial->lift());
        ASSERT_TRUE(message.has_value());
        const auto log = requestLog();
        ASSERT_GE(log.size(), static_cast<std::size_t>(5 + request));
        EXPECT_TRUE(log[5 + request - 1].failed) << "the refusal fell on another request";

        const KBSIM_STATE after = keyboardState();
        const std::vector<std::uint8_t> f5 = Bytes(&after.profiles[0].keyTable[kF5 * 4], 4);
        const bool holdsChange = f5 == kSendsB;
        const bool holdsOld = f5 == Bytes(&before.profiles[0].keyTable[kF5 * 4], 4) &&
                              std::memcmp(after.profiles, before.profiles, sizeof after.profiles) == 0 &&
                              after.active == before.active;
        std::wstring expected;
        if (holdsOld)
            expected = fixture::kKeyboardNotStored.text;
        else if (holdsChange && std::memcmp(after.profiles[0].macroData, before.profiles[0].macroData, 480) == 0 &&
                 after.active == before.active)
            expected = std::wstring(fixture::kNotStoredKeyboardKept.text) + L"\n" + fixture::kRegistryBehind.text;
        else
            expected = std::wstring(fixture::kNotStoredKeyboardPartial.text) + L"\n" + fixture::kRegistryBehind.text;
        EXPECT_EQ(*message, expected);
        // The registry kept what it held.
        const tagQ9_SETTINGINFO now = storedSettings();
        EXPECT_EQ(Bytes(&now.profiles[0].keyTable[kF5], 4), Bytes(&stored.profiles[0].keyTable[kF5], 4));
        ExpectRecordsKept(now);
    }
}

}  // namespace
}  // namespace testsupport
