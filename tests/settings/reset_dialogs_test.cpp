// The reset buttons of the real Q9Setting.exe: each opens its confirmation, which is
// clicked like a user would; what then reaches the keyboard, the registry, the monitor
// and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "default_key_table.h"
#include "default_settings.h"
#include "dialog_layouts.h"
#include "key_codes.h"
#include "main_window_layout.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using skintest::Picture;

// The confirmations' buttons, in client pixels.
const CRect kOkRect(fixture::kResetOk.left, fixture::kResetOk.top, fixture::kResetOk.right, fixture::kResetOk.bottom);
const CRect kCancelRect(220, 105, 295, 136);
const CRect kCloseRect(272, 1, 303, 25);

// Key position 11 (Esc): changed in every profile so that its button is marked.
constexpr int kChangedKey = 11;
constexpr int kChangedKeyId = 4000 + kChangedKey;

std::vector<std::uint8_t> Bytes(const void *data, size_t size)
{
    const auto *p = static_cast<const std::uint8_t *>(data);
    return std::vector<std::uint8_t>(p, p + size);
}
// The keyboard's own defaults, written out by hand (tests/fixtures), not the program's copy.
std::vector<std::uint8_t> DefaultTableBytes()
{
    const auto table = fixture::DefaultKeyTableBytes();
    return std::vector<std::uint8_t>(table.begin(), table.end());
}

// The session's stand-in for GDI+'s generic sans-serif family, taken away while the
// object lives: programs started meanwhile have no such family and draw their texts in
// the face they fall back to. The session's value comes back at the end.
class WithoutSansSerifReplacement {
public:
    WithoutSansSerifReplacement()
    {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        wchar_t data[128] = {};
        DWORD size = sizeof data - sizeof(wchar_t), type = 0;
        if (::RegQueryValueExW(key_, kFace, nullptr, &type, reinterpret_cast<BYTE *>(data), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            saved_ = data;
            hadValue_ = true;
        }
        ::RegDeleteValueW(key_, kFace);
    }
    ~WithoutSansSerifReplacement()
    {
        if (!key_) return;
        if (hadValue_)
            ::RegSetValueExW(key_, kFace, 0, REG_SZ, reinterpret_cast<const BYTE *>(saved_.c_str()),
                             static_cast<DWORD>((saved_.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key_);
    }
    WithoutSansSerifReplacement(const WithoutSansSerifReplacement &) = delete;
    WithoutSansSerifReplacement &operator=(const WithoutSansSerifReplacement &) = delete;
    // True when the replacement is gone (or the session never had one).
    bool removed() const
    {
        return key_ && ::RegQueryValueExW(key_, kFace, nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND;
    }

private:
    static constexpr const wchar_t *kKey = L"Software\\Wine\\Fonts\\Replacements";
    static constexpr const wchar_t *kFace = L"Microsoft Sans Serif";
    HKEY key_ = nullptr;
    std::wstring saved_;
    bool hadValue_ = false;
};

class ResetDialogs : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        if (HasFatalFailure()) return;
        // Every profile differs from its defaults on the keyboard and in the registry.
        KBSIM_STATE state = keyboardState();
        for (int p = 0; p < 3; ++p) {
            const tagQ9_KEYCODE code{0x00, {static_cast<std::uint8_t>(0x04 + p), 0x00, 0x00}};  // A, B, C
            std::memcpy(&state.profiles[p].keyTable[kChangedKey * 4], &code, 4);
            std::memset(state.profiles[p].macroData, 0x10 + p, 40);
        }
        state.active = 2;
        setKeyboardState(state);
        originalKeyboard = keyboardState();

        tagQ9_SETTINGINFO block{};
        MakeDefaultSettingsBlock(block);
        block.curProfile = 2;
        for (int p = 0; p < 3; ++p) {
            tagQ9_PROFILEINFO &profile = block.profiles[p];
            std::memcpy(profile.keyTable, state.profiles[p].keyTable, sizeof profile.keyTable);
            std::memcpy(profile.keyFuncs[0].devMacro.loopCount, state.profiles[p].macroData, 40);
            CopyTextField(profile.profileName, L"Game " + std::to_wstring(p + 1));
            CopyTextField(profile.programName, L"game" + std::to_wstring(p + 1) + L".exe");
            profile.autoSwitch = 1;
            CopyTextField(profile.keyFuncs[0].label, L"Run");
            CopyTextField(profile.keyFuncs[0].programFile, L"notepad.exe");
            profile.keyFuncs[0].funcMode = 3;
            profile.keyFuncs[1].commandIndex = 4;
            profile.keyFuncs[2].profileIndex = 2;
        }
        WriteSettingsValue(Bytes(&block, sizeof block));
        monitor = std::make_unique<MonitorStandIn>();
        ASSERT_NE(monitor->hwnd(), nullptr);
        // The pointer rests on the plain background, away from every button.
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        ASSERT_TRUE(startProgram());
        ASSERT_TRUE(waitForMonitorMessages(2));
        PumpMessages(std::chrono::milliseconds(800));
        monitor->clear();
        clearLog();
        before = storedSettings();
    }

    // Clicks the main window's reset (or reset-all) button; the confirmation it opens.
    HWND openDialog(int fixedButton)
    {
        const SkinRect &r = FixedButtonLayout[fixedButton].rect;
        return clickForDialog(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void click(HWND dialog, const CRect &r)
    {
        const CPoint c = r.CenterPoint();
        ASSERT_TRUE(ClickWindow(dialog, c.x, c.y));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, std::chrono::seconds(5)));
        PumpMessages(std::chrono::milliseconds(300));
    }
    std::vector<std::uint32_t> codesOf(const std::vector<kbsim::LoggedRequest> &log)
    {
        std::vector<std::uint32_t> codes;
        for (const auto &r : log) codes.push_back(r.code);
        return codes;
    }
    // A reset, of one profile or of all three, registers with the monitor once, before its
    // first request, and has it reload once it is read back.
    std::vector<ReceivedMessage> expectedMonitorMessages()
    {
        return {{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}, {WM_MON_RELOADSETTING, 0, 0}};
    }
    void expectResetProfile(const tagQ9_PROFILEINFO &profile, int number)
    {
        tagQ9_PROFILEINFO expected{};
        std::memcpy(expected.keyTable, fixture::DefaultKeyTableBytes().data(), sizeof expected.keyTable);
        EXPECT_EQ(Bytes(&profile, sizeof profile), Bytes(&expected, sizeof expected)) << "profile " << number;
    }

    KBSIM_STATE originalKeyboard{};
    tagQ9_SETTINGINFO before{};
};

TEST_F(ResetDialogs, ConfirmedResetReturnsOnlyTheCurrentProfileToItsDefaults)
{
    HWND dialog = openDialog(FIXED_RESET);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
    click(dialog, kOkRect);

    // Written once and read back.
    std::vector<std::uint32_t> expected = writeCodes();
    for (std::uint32_t c : readBackCodes(false)) expected.push_back(c);
    const auto log = requestLog();
    EXPECT_EQ(codesOf(log), expected);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[1].input, std::vector<std::uint8_t>{2});
    EXPECT_EQ(log[2].input, std::vector<std::uint8_t>{2});
    EXPECT_EQ(log[3].input, std::vector<std::uint8_t>(480, 0));
    EXPECT_EQ(log[4].input, DefaultTableBytes());

    const KBSIM_STATE after = keyboardState();
    EXPECT_EQ(after.active, 2);
    EXPECT_EQ(Bytes(after.profiles[1].keyTable, 640), DefaultTableBytes());
    EXPECT_EQ(Bytes(after.profiles[1].macroData, 480), std::vector<std::uint8_t>(480, 0));
    for (int p : {0, 2})
        EXPECT_EQ(Bytes(&after.profiles[p], sizeof after.profiles[p]),
                  Bytes(&originalKeyboard.profiles[p], sizeof originalKeyboard.profiles[p]))
            << "profile " << p + 1;

    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(stored.curProfile, 2);
    EXPECT_EQ(stored.kbMode, KB_MODE_REQUIRED);
    expectResetProfile(stored.profiles[1], 2);
    for (int p : {0, 2})
        EXPECT_EQ(Bytes(&stored.profiles[p], sizeof stored.profiles[p]),
                  Bytes(&before.profiles[p], sizeof before.profiles[p]))
            << "profile " << p + 1;

    ASSERT_TRUE(waitForMonitorMessages(2));
    PumpMessages(std::chrono::milliseconds(200));
    EXPECT_EQ(monitor->received(), expectedMonitorMessages());
}

// Reset all writes profiles 3, 2 and 1, each made active by its write: the keyboard,
// on profile 2 before, ends on profile 1.
TEST_F(ResetDialogs, ConfirmedResetAllWritesProfilesThreeTwoOneAndLeavesOneActive)
{
    HWND dialog = openDialog(FIXED_RESETALL);
    ASSERT_NE(dialog, nullptr);
    click(dialog, kOkRect);

    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 3; ++i)
        for (std::uint32_t c : writeCodes()) expected.push_back(c);
    for (std::uint32_t c : readEveryProfileCodes(false)) expected.push_back(c);
    const auto log = requestLog();
    EXPECT_EQ(codesOf(log), expected);
    ASSERT_GE(log.size(), 15u);
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t number = static_cast<std::uint8_t>(3 - i);
        EXPECT_EQ(log[i * 5 + 1].input, std::vector<std::uint8_t>{number});
        EXPECT_EQ(log[i * 5 + 2].input, std::vector<std::uint8_t>{number});
        EXPECT_EQ(log[i * 5 + 4].input, DefaultTableBytes());
    }

    const KBSIM_STATE after = keyboardState();
    EXPECT_EQ(after.active, 1);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(Bytes(after.profiles[p].keyTable, 640), DefaultTableBytes()) << p + 1;
        EXPECT_EQ(Bytes(after.profiles[p].macroData, 480), std::vector<std::uint8_t>(480, 0)) << p + 1;
    }
    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(stored.curProfile, 1);
    EXPECT_EQ(stored.kbMode, KB_MODE_REQUIRED);
    for (int p = 0; p < 3; ++p) expectResetProfile(stored.profiles[p], p + 1);

    ASSERT_TRUE(waitForMonitorMessages(2));
    PumpMessages(std::chrono::milliseconds(200));
    EXPECT_EQ(monitor->received(), expectedMonitorMessages());
}

// Every way out of a confirmation other than OK, for both dialogs.
TEST_F(ResetDialogs, CancelCloseAndEscapeChangeNothingAndSendNothing)
{
    struct Way {
        const char *name;
        int button;
        const CRect *rect;  // nullptr: Escape typed
    };
    const Way ways[] = {
        {"reset, Cancel", FIXED_RESET, &kCancelRect},
        {"reset, close", FIXED_RESET, &kCloseRect},
        {"reset, Escape", FIXED_RESET, nullptr},
        {"reset all, Cancel", FIXED_RESETALL, &kCancelRect},
        {"reset all, close", FIXED_RESETALL, &kCloseRect},
        {"reset all, Escape", FIXED_RESETALL, nullptr},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        HWND dialog = openDialog(way.button);
        ASSERT_NE(dialog, nullptr);
        if (way.rect) {
            click(dialog, *way.rect);
        } else {
            ASSERT_TRUE(TypeKeys(dialog, L"Escape"));
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, std::chrono::seconds(5)));
            PumpMessages(std::chrono::milliseconds(300));
        }
        EXPECT_TRUE(requestCodes().empty());
        EXPECT_TRUE(monitor->received().empty());
        const tagQ9_SETTINGINFO stored = storedSettings();
        EXPECT_EQ(Bytes(&stored, sizeof stored), Bytes(&before, sizeof before));
        const KBSIM_STATE state = keyboardState();
        EXPECT_EQ(Bytes(&state.profiles, sizeof state.profiles),
                  Bytes(&originalKeyboard.profiles, sizeof originalKeyboard.profiles));
    }
}

TEST_F(ResetDialogs, ClosingTheMainWindowWhileAConfirmationIsOpenResetsNothing)
{
    for (int button : {FIXED_RESET, FIXED_RESETALL}) {
        SCOPED_TRACE(button);
        if (!program || program->wait(std::chrono::milliseconds(0))) {
            ASSERT_TRUE(startProgram());
            ASSERT_TRUE(waitForMonitorMessages(2));
            PumpMessages(std::chrono::milliseconds(800));
            monitor->clear();
            clearLog();
        }
        ASSERT_NE(openDialog(button), nullptr);
        ASSERT_TRUE(::PostMessageW(window, WM_CLOSE, 0, 0));
        EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
        EXPECT_TRUE(requestCodes().empty());
        PumpMessages(std::chrono::milliseconds(200));
        EXPECT_EQ(monitor->received(), (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, 0, 0}}));
        const tagQ9_SETTINGINFO stored = storedSettings();
        EXPECT_EQ(Bytes(&stored, sizeof stored), Bytes(&before, sizeof before));
    }
}

// The key table cannot be written: the macro areas already sent are put back, and the
// keyboard and the registry keep the profile as it was, names and all; the user is told.
TEST_F(ResetDialogs, FailedWriteLeavesTheProfileAsItWasOnTheKeyboardAndInTheRegistry)
{
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE));
    HWND dialog = openDialog(FIXED_RESET);
    ASSERT_NE(dialog, nullptr);
    click(dialog, kOkRect);
    EXPECT_TRUE(closeMainWindowMessage(std::chrono::seconds(8)).has_value()) << "the refusal was not told";

    const auto log = requestLog();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[4].code, IOCTL_KB_SET_KEY_TABLE);
    EXPECT_TRUE(log[4].failed);
    const KBSIM_STATE after = keyboardState();
    EXPECT_EQ(Bytes(&after.profiles, sizeof after.profiles),
              Bytes(&originalKeyboard.profiles, sizeof originalKeyboard.profiles));
    EXPECT_EQ(after.active, 2);
    const tagQ9_SETTINGINFO stored = storedSettings();
    EXPECT_EQ(Bytes(&stored, sizeof stored), Bytes(&before, sizeof before));
    // Nothing was reset, so the monitor has nothing to reload.
    PumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(monitor->receivedOf(WM_MON_RELOADSETTING).size(), 0u);
}

TEST_F(ResetDialogs, WithTheProgressWindowPresentTheKeyboardIsWrittenButTheMonitorNotAskedToReload)
{
    MonitorStandIn progress(L"TavroQ9MonProgressbar");
    ASSERT_NE(progress.hwnd(), nullptr);
    HWND dialog = openDialog(FIXED_RESETALL);
    ASSERT_NE(dialog, nullptr);
    click(dialog, kOkRect);
    EXPECT_EQ(keyboardState().active, 1);
    EXPECT_EQ(requestCodes().size(), 3 * writeCodes().size() + readEveryProfileCodes(false).size());
    PumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(monitor->received(),
              (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}}));
    EXPECT_TRUE(progress.received().empty());
}

// Screenshots: the confirmation over the main window, and the main window after the reset.
class ResetDialogsScreen : public ResetDialogs {
protected:
    void SetUp() override
    {
        ResetDialogs::SetUp();
        if (HasFatalFailure()) return;
        const std::wstring skins = skintest::SkinsFolder();
        mainNormal = std::make_unique<Picture>(skins + L"bk_n.png");
        mainDown = std::make_unique<Picture>(skins + L"bk_d.png");
        ASSERT_TRUE(mainNormal->loaded() && mainDown->loaded());
    }
    // The confirmation on the screen: centred, the skin's size, its buttons drawn from
    // its normal picture and the two grey texts over the plain parts.
    void checkDialog(HWND dialog, const wchar_t *stem, const wchar_t *shotName)
    {
        const std::wstring skins = skintest::SkinsFolder();
        Picture normal(skins + stem + L"_n.jpg"), over(skins + stem + L"_o.jpg");
        ASSERT_TRUE(normal.loaded() && over.loaded());
        CRect frame;
        ::GetWindowRect(dialog, &frame);
        EXPECT_EQ(frame.Width(), normal.width());
        EXPECT_EQ(frame.Height(), normal.height());
        EXPECT_EQ(frame.left, (::GetSystemMetrics(SM_CXFULLSCREEN) - normal.width()) / 2);
        EXPECT_EQ(frame.top, (::GetSystemMetrics(SM_CYFULLSCREEN) - normal.height()) / 2);

        // Once it has drawn its buttons.
        auto shot = skintest::ScreenshotShowing(shotName, [&](const Picture &s) {
            for (const CRect *r : {&kOkRect, &kCancelRect, &kCloseRect})
                if (skintest::DifferingPixels(s, frame.left, frame.top, normal, *r) != 0) return false;
            return true;
        });
        ASSERT_TRUE(shot->loaded());
        for (const CRect *r : {&kOkRect, &kCancelRect, &kCloseRect})
            EXPECT_EQ(skintest::DifferingPixels(*shot, frame.left, frame.top, normal, *r), 0);
        // Grey text where the title and the question go, nothing of it elsewhere.
        auto greyPixels = [&](const CRect &r) {
            int grey = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const COLORREF c = shot->pixel(frame.left + x, frame.top + y);
                    grey += c != normal.pixel(x, y) && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
                }
            return grey;
        };
        // The texts are drawn in GDI+'s generic sans-serif family, or, on a system without
        // it, in an installed face: drawn in either case.
        EXPECT_GT(greyPixels(CRect(10, 5, 210, 27)), 30);
        EXPECT_GT(greyPixels(CRect(65, 50, normal.width(), 100)), 30);
        EXPECT_EQ(skintest::DifferingPixels(*shot, frame.left, frame.top, normal, CRect(0, 110, 130, normal.height())),
                  0);

        // OK lights up under the pointer.
        const CPoint ok = kOkRect.CenterPoint();
        ASSERT_TRUE(RunXdotool(L"mousemove " + std::to_wstring(frame.left + ok.x) + L" " +
                               std::to_wstring(frame.top + ok.y) + L" sleep 0.3") == 0);
        EXPECT_TRUE(skintest::ShowsPartOf(std::wstring(shotName) + L"_hover_ok", frame.TopLeft(), over, kOkRect));
        EXPECT_GT(skintest::DifferingPixels(normal, 0, 0, over, kOkRect), 20);
    }
    HWND Child(int id) { return ::GetDlgItem(window, id); }
    CRect ChildRect(int id)
    {
        CRect r;
        ::GetWindowRect(Child(id), &r);
        return r;  // the main window sits at the screen's origin
    }

    std::unique_ptr<Picture> mainNormal, mainDown;
};

TEST_F(ResetDialogsScreen, ResetDialogShowsItsSkinAndTextsAndTheResetClearsTheMarksLabelAndProfileLine)
{
    const SkinRect &g1 = FixedButtonLayout[FIXED_G1].rect;
    const SkinRect &pr = FixedButtonLayout[FIXED_PROFILE].rect;
    const CRect g1Rect(g1.left, g1.top, g1.right, g1.bottom), profileRect(pr.left, pr.top, pr.right, pr.bottom);
    // Once the window has drawn the changed key.
    auto shotBefore = skintest::ScreenshotShowing(L"reset_main_before", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *mainDown, ChildRect(kChangedKeyId)) == 0;
    });
    ASSERT_TRUE(shotBefore->loaded());
    EXPECT_EQ(skintest::DifferingPixels(*shotBefore, 0, 0, *mainDown, ChildRect(kChangedKeyId)), 0);
    EXPECT_GT(skintest::DifferingPixels(*shotBefore, 0, 0, *mainNormal, g1Rect), 10);  // label "Run"

    HWND dialog = openDialog(FIXED_RESET);
    ASSERT_NE(dialog, nullptr);
    checkDialog(dialog, L"Reset", L"reset_dialog");
    // The pointer already rests on OK.
    ASSERT_EQ(RunXdotool(L"click 1"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, std::chrono::seconds(5)));
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);

    auto shotAfter = skintest::ScreenshotShowing(L"reset_main_after", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *mainNormal, ChildRect(kChangedKeyId)) == 0 &&
               skintest::DifferingPixels(s, 0, 0, *mainNormal, g1Rect) == 0 &&
               skintest::DifferingPixels(s, 0, 0, *shotBefore, profileRect) > 30;
    });
    ASSERT_TRUE(shotAfter->loaded());
    EXPECT_EQ(skintest::DifferingPixels(*shotAfter, 0, 0, *mainNormal, ChildRect(kChangedKeyId)), 0);
    EXPECT_EQ(skintest::DifferingPixels(*shotAfter, 0, 0, *mainNormal, g1Rect), 0);
    // The profile line lost the profile's name, program and its switch state changed.
    EXPECT_GT(skintest::DifferingPixels(*shotAfter, 0, 0, *shotBefore, profileRect), 30);
}

// The program starts without the session's stand-in for the generic sans-serif family.
class ResetDialogsScreenWithoutSansSerif : public ResetDialogsScreen {
protected:
    void SetUp() override
    {
        noReplacement = std::make_unique<WithoutSansSerifReplacement>();
        ASSERT_TRUE(noReplacement->removed());
        ResetDialogsScreen::SetUp();
    }
    void TearDown() override
    {
        ResetDialogsScreen::TearDown();
        noReplacement.reset();
    }
    std::unique_ptr<WithoutSansSerifReplacement> noReplacement;
};

TEST_F(ResetDialogsScreenWithoutSansSerif, ResetDialogDrawsItsTextsInAnInstalledFace)
{
    HWND dialog = openDialog(FIXED_RESET);
    ASSERT_NE(dialog, nullptr);
    checkDialog(dialog, L"Reset", L"reset_dialog_without_sans_serif");
    click(dialog, kCancelRect);
    EXPECT_TRUE(requestCodes().empty());
}

TEST_F(ResetDialogsScreen, ResetAllDialogShowsItsOwnSkinWithTheSameTexts)
{
    HWND dialog = openDialog(FIXED_RESETALL);
    ASSERT_NE(dialog, nullptr);
    checkDialog(dialog, L"ResetAll", L"reset_all_dialog");
    Picture resetNormal(skintest::SkinsFolder() + L"Reset_n.jpg"), allNormal(skintest::SkinsFolder() + L"ResetAll_n.jpg");
    EXPECT_GT(skintest::DifferingPixels(resetNormal, 0, 0, allNormal, CRect(0, 30, 60, 100)), 100);
    click(dialog, kCancelRect);
    EXPECT_TRUE(requestCodes().empty());
}

}  // namespace
}  // namespace testsupport
