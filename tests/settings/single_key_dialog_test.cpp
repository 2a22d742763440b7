// The single-key dialog in the real Q9Setting.exe: opened by clicking a key of the
// keyboard picture, fed with keys typed through the X server, and what its OK, Cancel,
// close and restore-default buttons bring to the keyboard, the registry and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "default_key_table.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "default_settings.h"
#include "kb_control_codes.h"
#include "key_button_layout.h"
#include "layout_rects.h"
#include "key_codes.h"
#include "key_entries.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "single_key_layout.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using skintest::Picture;

constexpr int kStop = 140;

std::vector<std::uint8_t> Code(tagQ9_KEYCODE code) { return SettingsProgramTest::CodeBytes(code); }
std::vector<std::uint8_t> Code(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) { return {a, b, c, d}; }

CRect KeyRect(int position) { return skintest::KeyButtonRect(IDC_KEYBUTTON_BASE + position); }

class SingleKeyDialog : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        const std::wstring skins = skintest::SkinsFolder();
        sheetNormal = std::make_unique<Picture>(skins + L"bk_n.png");
        sheetDown = std::make_unique<Picture>(skins + L"bk_d.png");
        dialogNormal = std::make_unique<Picture>(skins + L"BUTTON\\single_key_n.jpg");
        ASSERT_TRUE(sheetNormal->loaded() && sheetDown->loaded() && dialogNormal->loaded());
    }

    void Start()
    {
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(std::chrono::milliseconds(500));
    }

    // Clicks the main window at `point` and waits for the dialog to show.
    HWND OpenAt(POINT point) { return clickForDialog(point); }
    HWND OpenKey(int position) { return OpenAt(KeyRect(position).CenterPoint()); }

    void Click(HWND dialog, SingleKeyButtonIndex button)
    {
        const SkinRect &r = SingleKeyButtonLayout[button];
        ASSERT_TRUE(ClickWindow(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    void Type(HWND dialog, const wchar_t *keys)
    {
        ASSERT_TRUE(TypeKeys(dialog, keys));
        PumpMessages(std::chrono::milliseconds(300));
    }
    bool WaitClosed(HWND dialog)
    {
        return PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, std::chrono::seconds(5));
    }
    // Clicks OK and waits until `requests` requests reached the keyboard.
    void Confirm(HWND dialog, size_t requests)
    {
        Click(dialog, SINGLEKEY_OK);
        ASSERT_TRUE(WaitClosed(dialog));
        PumpUntil([&] { return requestCodes().size() >= requests; }, std::chrono::seconds(5));
        PumpMessages(std::chrono::milliseconds(300));
    }


    std::vector<std::uint8_t> KeyboardEntry(int position)
    {
        const KBSIM_STATE state = keyboardState();
        const unsigned char *p = &state.profiles[state.active - 1].keyTable[position * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<std::uint8_t> StoredEntry(int position)
    {
        const tagQ9_SETTINGINFO block = storedSettings();
        return Code(block.profiles[block.curProfile - 1].keyTable[position]);
    }
    std::vector<BYTE> StoredBytes() { return ReadSettingsValue().value_or(std::vector<BYTE>{}); }
    void SetKeyboardEntry(int position, tagQ9_KEYCODE code)
    {
        KBSIM_STATE state = keyboardState();
        std::memcpy(&state.profiles[state.active - 1].keyTable[position * 4], &code, 4);
        setKeyboardState(state);
    }

    // Whether the key button of `position` shows its pressed (changed) look, or its
    // normal one, once it does within 10 s (the window may not have drawn it yet).
    bool ShowsMarked(int position, const wchar_t *shotName) { return ShowsLook(position, shotName, *sheetDown); }
    bool ShowsUnmarked(int position, const wchar_t *shotName) { return ShowsLook(position, shotName, *sheetNormal); }
    bool ShowsLook(int position, const wchar_t *shotName, const Picture &sheet)
    {
        EXPECT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        return skintest::ShowsPartOf(shotName, {0, 0}, sheet, KeyRect(position));
    }

    std::unique_ptr<Picture> sheetNormal, sheetDown, dialogNormal;
};

TEST_F(SingleKeyDialog, OpensCentredOverTheMainWindowAtTheSkinsSizeAndShowsBothNames)
{
    Start();
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
    EXPECT_FALSE(::IsWindowEnabled(window));  // modal
    CRect frame;
    ::GetWindowRect(dialog, &frame);
    const int w = dialogNormal->width(), h = dialogNormal->height();
    const int left = (::GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2, top = (::GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2;
    EXPECT_EQ(frame, CRect(left, top, left + w, top + h));

    Type(dialog, L"a");
    // The default key's name in green, the new one in black, over the background.
    auto inked = [&](const Picture &shot, const SkinTextBox &box, bool green) {
        int count = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                const COLORREF c = shot.pixel(left + x, top + y);
                count += green ? GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40
                               : GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90;
            }
        return count;
    };
    const SkinTextBox &d = SingleKeyTextLayout[SINGLEKEY_DEFAULT_NAME];
    const SkinTextBox &n = SingleKeyTextLayout[SINGLEKEY_NEW_NAME];
    auto shot = skintest::ScreenshotShowing(L"single_key_dialog", [&](const Picture &s) { return inked(s, n, false) > 5; });
    ASSERT_TRUE(shot->loaded());
    // The four buttons show their cut of the normal picture.
    for (const SkinRect &r : SingleKeyButtonLayout)
        EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *dialogNormal, r.ToRect()), 0);
    EXPECT_GT(inked(*shot, d, true), 5) << "default key's name";
    EXPECT_GT(inked(*shot, n, false), 5) << "new key's name";
    // Around the names the background is the picture.
    EXPECT_EQ(skintest::DifferingPixels(*shot, left, top, *dialogNormal, CRect(0, 136, w, 156)), 0);
    Click(dialog, SINGLEKEY_CANCEL);
    EXPECT_TRUE(WaitClosed(dialog));
}

TEST_F(SingleKeyDialog, CapturedKeyIsWrittenReadBackStoredAndMarked)
{
    Start();
    ASSERT_TRUE(ShowsUnmarked(kF5, L"single_key_before"));
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"a");
    Confirm(dialog, writeAndReadBackCodes().size());

    const auto log = requestLog();
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    ASSERT_GE(log.size(), 5u);
    // A copy of the block with only that entry changed went to the keyboard.
    std::vector<std::uint8_t> expectedTable(640);
    std::memcpy(expectedTable.data(), fixture::DefaultKeyTableBytes().data(), 640);
    expectedTable[kF5 * 4 + 1] = 0x04;
    EXPECT_EQ(log[4].input, expectedTable);
    EXPECT_EQ(KeyboardEntry(kF5), Code(0x00, 0x04, 0x00, 0x00));
    EXPECT_EQ(StoredEntry(kF5), Code(0x00, 0x04, 0x00, 0x00));
    // The write registers with the monitor; a single key posts no reload.
    PumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(monitor->received(),
              (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}}));
    EXPECT_TRUE(ShowsMarked(kF5, L"single_key_assigned"));
}

TEST_F(SingleKeyDialog, CancelAndCloseWriteNothing)
{
    Start();
    const std::vector<BYTE> stored = StoredBytes();
    for (SingleKeyButtonIndex button : {SINGLEKEY_CANCEL, SINGLEKEY_CLOSE}) {
        SCOPED_TRACE(button == SINGLEKEY_CANCEL ? "cancel" : "close");
        HWND dialog = OpenKey(kF5);
        ASSERT_NE(dialog, nullptr);
        Type(dialog, L"b");
        Click(dialog, button);
        EXPECT_TRUE(WaitClosed(dialog));
        PumpMessages(std::chrono::milliseconds(500));
        EXPECT_TRUE(requestCodes().empty());
        EXPECT_TRUE(monitor->received().empty());
        EXPECT_EQ(KeyboardEntry(kF5), fixture::DefaultCodeBytes(kF5));
        EXPECT_EQ(StoredBytes(), stored);
        EXPECT_TRUE(::IsWindowEnabled(window));
    }
    EXPECT_TRUE(ShowsUnmarked(kF5, L"single_key_cancelled"));
}

TEST_F(SingleKeyDialog, KeysThatWouldEndADialogAreCapturedInstead)
{
    struct Case {
        const wchar_t *keys;
        std::vector<std::uint8_t> code;
    };
    const Case cases[] = {
        {L"Return", Code(0x00, 0x28, 0x00, 0x00)},
        {L"Escape", Code(0x00, 0x29, 0x00, 0x00)},
        {L"space", Code(0x00, 0x2C, 0x00, 0x00)},
        {L"alt+F4", Code(0x00, 0x3D, 0x00, 0x00)},   // Alt is taken first, then F4
        {L"Shift_R", Code(0x00, 0xE5, 0x00, 0x00)},  // the right Shift, by its own code
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.keys, c.keys + std::wcslen(c.keys)));
        clearLog();
        HWND dialog = OpenKey(kF5);
        ASSERT_NE(dialog, nullptr);
        Type(dialog, c.keys);
        EXPECT_TRUE(::IsWindowVisible(dialog)) << "the key ended the dialog";
        Confirm(dialog, writeAndReadBackCodes().size());
        EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
        EXPECT_EQ(KeyboardEntry(kF5), c.code);
        EXPECT_EQ(StoredEntry(kF5), c.code);
    }
}

// Space held while OK is clicked belongs to the dialog it was captured in: the
// assignment is written once, and neither the repeats nor the release click the main
// window's key button that has the focus. Pressed again, Space clicks it as usual.
TEST_F(SingleKeyDialog, AKeyHeldAsTheDialogEndsActsInTheMainWindowOnlyWhenPressedAgain)
{
    Start();
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    clearLog();
    const SkinRect &ok = SingleKeyButtonLayout[SINGLEKEY_OK];
    ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" keydown space sleep 0.3 mousemove --window " +
                         std::to_wstring(X11WindowOf(dialog)) + L" " + std::to_wstring((ok.left + ok.right) / 2) + L" " +
                         std::to_wstring((ok.top + ok.bottom) / 2) + L" click 1 sleep 1.5 keyup space"),
              0);
    ASSERT_TRUE(WaitClosed(dialog));
    PumpMessages(std::chrono::milliseconds(500));
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardEntry(kF5), Code(0x00, 0x2C, 0x00, 0x00));
    EXPECT_EQ(waitForDialog({window}, std::chrono::milliseconds(500)), nullptr) << "the held Space opened the dialog again";

    ASSERT_TRUE(TypeKeys(window, L"space"));
    HWND again = waitForDialog({window}, std::chrono::seconds(3));
    ASSERT_NE(again, nullptr) << "Space pressed again did not click the key button";
    Click(again, SINGLEKEY_CANCEL);
    EXPECT_TRUE(WaitClosed(again));
}

// A key held down in the main window as a key button is clicked was pressed before the
// dialog existed: neither its repeats nor its release are captured. Pressed again in the
// dialog, it is captured as usual.
TEST_F(SingleKeyDialog, AKeyHeldAsTheDialogOpensIsCapturedOnlyWhenPressedAgain)
{
    Start();
    CRect newName(26, 108, 160, 128), frame;
    // Once the screen shows what `shows` asks (the dialog may not have drawn it yet).
    auto shoot = [&](const wchar_t *shotName, const std::function<bool(const Picture &)> &shows) {
        EXPECT_EQ(RunXdotool(L"mousemove 5 5 sleep 0.2"), 0);
        auto shot = skintest::ScreenshotShowing(shotName, shows);
        EXPECT_TRUE(shot->loaded());
        return shot;
    };
    ASSERT_EQ(RunXdotool(FocusCommand(window) + L" keydown x"), 0);
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    PumpMessages(std::chrono::milliseconds(1500));  // past the X server's repeat delay
    ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" keyup x"), 0);
    PumpMessages(std::chrono::milliseconds(300));
    ::GetWindowRect(dialog, &frame);
    newName.OffsetRect(frame.left, frame.top);
    // The dialog drawn: its buttons in the normal picture.
    const auto held = shoot(L"single_key_held", [&](const Picture &s) {
        return std::all_of(std::begin(SingleKeyButtonLayout), std::end(SingleKeyButtonLayout), [&](const SkinRect &r) {
            return skintest::DifferingPixels(s, frame.left, frame.top, *dialogNormal, r.ToRect()) == 0;
        });
    });
    Type(dialog, L"x");
    const auto pressed = shoot(L"single_key_pressed_again", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *held, newName) > 0;
    });
    EXPECT_GT(skintest::DifferingPixels(*pressed, 0, 0, *held, newName), 0) << "the name shown did not change";
    clearLog();
    Confirm(dialog, writeAndReadBackCodes().size());
    EXPECT_EQ(KeyboardEntry(kF5), Code(0x00, 0x1B, 0x00, 0x00));
}

TEST_F(SingleKeyDialog, TheKeyAlreadyShownChangesNothing)
{
    Start();
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"F5");
    Click(dialog, SINGLEKEY_OK);
    ASSERT_TRUE(WaitClosed(dialog));
    PumpMessages(std::chrono::milliseconds(500));
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_TRUE(monitor->received().empty());
}

// The keyboard's F5 sends C where the registry records F5. The first four key-table
// reads are refused (the start's two, and two as the dialog opens), so the dialog shows
// the registry's F5; OK without a key pressed writes nothing, and the keyboard keeps C.
TEST_F(SingleKeyDialog, OkWithNoKeyChosenOnTheRegistrysCopyWritesNothing)
{
    const auto sendsC = Code(0x00, 0x06, 0x00, 0x00);
    SetKeyboardEntry(kF5, tagQ9_KEYCODE{0x00, {0x06, 0x00, 0x00}});
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_KEY_TABLE, 1, 4));
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(closeMainWindowMessage(std::chrono::seconds(8)).has_value()) << "the start's refused read was not told";

    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Click(dialog, SINGLEKEY_OK);
    ASSERT_TRUE(WaitClosed(dialog));
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    PumpMessages(std::chrono::milliseconds(300));

    EXPECT_EQ(KeyboardEntry(kF5), sendsC) << "the registry's F5 was written over the keyboard's C";
    const auto codes = requestCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), IOCTL_KB_SET_KEY_TABLE), 0);
}

TEST_F(SingleKeyDialog, RestoringTheDefaultWritesItBackAndClearsTheMark)
{
    // F5 sends A; Stop plays and pauses.
    SetKeyboardEntry(kF5, tagQ9_KEYCODE{0x00, {0x04, 0x00, 0x00}});
    SetKeyboardEntry(kStop, tagQ9_KEYCODE{0x04, {0x00, 0x00, 0xCD}});
    Start();
    ASSERT_TRUE(ShowsMarked(kF5, L"single_key_changed"));

    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Click(dialog, SINGLEKEY_DEFAULT);
    PumpMessages(std::chrono::milliseconds(200));
    Confirm(dialog, writeAndReadBackCodes().size());
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardEntry(kF5), fixture::DefaultCodeBytes(kF5));
    EXPECT_EQ(StoredEntry(kF5), fixture::DefaultCodeBytes(kF5));
    EXPECT_TRUE(ShowsUnmarked(kF5, L"single_key_restored"));

    // A media key: its button is found by the shape of its mask.
    Picture mask(skintest::SkinsFolder() + L"MediaButton\\mediastop_mask.bmp");
    ASSERT_TRUE(mask.loaded());
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.pixel(x, y) != RGB(255, 255, 255)) sumX += x, sumY += y, ++count;
    ASSERT_GT(count, 0);
    const SkinRect &stop = MediaButtonLayout[0].rect;
    ASSERT_EQ(MediaButtonLayout[0].id, IDC_KEYBUTTON_BASE + kStop);
    clearLog();
    dialog = OpenAt(CPoint(stop.left + sumX / count, stop.top + sumY / count));
    ASSERT_NE(dialog, nullptr);
    Click(dialog, SINGLEKEY_DEFAULT);
    PumpMessages(std::chrono::milliseconds(200));
    Confirm(dialog, writeAndReadBackCodes().size());
    EXPECT_EQ(KeyboardEntry(kStop), Code(0x04, 0x00, 0x00, 0xB7));
    EXPECT_EQ(StoredEntry(kStop), Code(0x04, 0x00, 0x00, 0xB7));
}

TEST_F(SingleKeyDialog, FailedWriteLeavesBlockRegistryAndPictureAsTheyWere)
{
    Start();
    const std::vector<BYTE> stored = StoredBytes();
    const KBSIM_STATE keyboardBefore = keyboardState();
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE));
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"a");
    Confirm(dialog, writeCodes().size());
    const std::optional<std::wstring> message = closeMainWindowMessage(std::chrono::seconds(8));
    ASSERT_TRUE(message.has_value()) << "the refusal was not told";
    EXPECT_EQ(*message, fixture::kKeyboardRefused.text);
    const auto log = requestLog();
    ASSERT_GE(log.size(), writeCodes().size());
    EXPECT_TRUE(log[writeCodes().size() - 1].failed);
    // The keyboard is put back: every profile as before, on the profile it was on.
    const KBSIM_STATE after = keyboardState();
    EXPECT_EQ(std::memcmp(after.profiles, keyboardBefore.profiles, sizeof after.profiles), 0);
    EXPECT_EQ(after.active, keyboardBefore.active);
    EXPECT_EQ(KeyboardEntry(kF5), fixture::DefaultCodeBytes(kF5));
    EXPECT_EQ(StoredBytes(), stored);
    EXPECT_TRUE(ShowsUnmarked(kF5, L"single_key_write_failed"));

    // The window still holds F5 there: the same key is written again.
    clearLog();
    dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"a");
    Confirm(dialog, writeAndReadBackCodes().size());
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(StoredEntry(kF5), Code(0x00, 0x04, 0x00, 0x00));
}

// The keyboard took the write and refuses the read-back once: the read is tried again,
// the registry records the key the keyboard holds, and the picture marks it.
TEST_F(SingleKeyDialog, FailedReadBackAfterATakenWriteStoresAndMarksWhatTheKeyboardHolds)
{
    Start();
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_KEY_TABLE));
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"a");
    std::vector<std::uint32_t> expected = writeAndReadBackCodes();
    for (std::uint32_t c : readBackCodes(false)) expected.push_back(c);
    Confirm(dialog, expected.size());
    EXPECT_EQ(requestCodes(), expected);
    EXPECT_EQ(KeyboardEntry(kF5), Code(0x00, 0x04, 0x00, 0x00));  // the write itself went through
    EXPECT_EQ(StoredEntry(kF5), Code(0x00, 0x04, 0x00, 0x00));
    EXPECT_FALSE(closeMainWindowMessage(std::chrono::milliseconds(500)).has_value());
    EXPECT_TRUE(ShowsMarked(kF5, L"single_key_read_failed"));
}

// A block whose current profile names none of the three (kept because the keyboard's
// active profile could not be read at start): there is no key to show nor a table to
// change, so a click on a key opens nothing.
TEST_F(SingleKeyDialog, WithoutACurrentProfileAKeyClickDoesNothing)
{
    for (std::uint8_t current : {std::uint8_t{0}, std::uint8_t{4}}) {
        SCOPED_TRACE(static_cast<int>(current));
        tagQ9_SETTINGINFO block;
        MakeDefaultSettingsBlock(block);
        block.curProfile = current;
        const auto *bytes = reinterpret_cast<const BYTE *>(&block);
        WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof block));
        // The keyboard never answers which profile is active, though it is asked again.
        ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000));
        // Without a read-back the start posts no reload: only the registration comes.
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        monitor = std::make_unique<MonitorStandIn>();
        ASSERT_TRUE(startProgram());
        ASSERT_TRUE(waitForMonitorMessages(1));
        // The keyboard that cannot be read is told.
        const std::optional<std::wstring> told = closeMainWindowMessage(std::chrono::seconds(8));
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(*told, fixture::kKeyboardUnread.text);
        PumpMessages(std::chrono::milliseconds(500));
        clearLog();  // which clears the refusal too
        ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000000));
        ASSERT_EQ(storedSettings().curProfile, current);

        ASSERT_TRUE(ClickWindow(window, KeyRect(kF5).CenterPoint().x, KeyRect(kF5).CenterPoint().y));
        EXPECT_EQ(waitForDialog({window}, std::chrono::seconds(3)), nullptr) << "a dialog opened";
        EXPECT_TRUE(::IsWindowEnabled(window));
        // The keyboard is only asked which profile is active, again.
        for (std::uint32_t code : requestCodes())
            EXPECT_TRUE(code == IOCTL_KB_GET_MODE || code == IOCTL_KB_GET_ACTIVE_PROFILE) << std::hex << code;
        EXPECT_EQ(storedSettings().curProfile, current);

        ::PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
        program.reset();
        monitor.reset();
        clearLog();
    }
}

TEST_F(SingleKeyDialog, ClosingTheMainWindowEndsTheDialogWithoutWriting)
{
    Start();
    const std::vector<BYTE> stored = StoredBytes();
    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"a");
    ASSERT_TRUE(::PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
    for (std::uint32_t code : requestCodes()) EXPECT_NE(code, IOCTL_KB_SET_KEY_TABLE);
    EXPECT_EQ(KeyboardEntry(kF5), fixture::DefaultCodeBytes(kF5));
    EXPECT_EQ(StoredBytes(), stored);
}

TEST_F(SingleKeyDialog, WithoutTheHookLibraryNothingIsCapturedButTheDefaultCanBeRestored)
{
    // The program with its texts and skins, in a folder without Hookwell.dll.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(TestsFolder()) / L"no hook library";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    const fs::path dist(DistFolder());
    fs::copy_file(dist / L"Q9Setting.exe", folder / L"Q9Setting.exe");
    fs::copy_file(dist / L"Strings.xml", folder / L"Strings.xml");
    fs::copy(dist / L"Skins", folder / L"Skins", fs::copy_options::recursive);
    ASSERT_FALSE(fs::exists(folder / L"Hookwell.dll"));

    SetKeyboardEntry(kF5, tagQ9_KEYCODE{0x00, {0x04, 0x00, 0x00}});
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    monitor = std::make_unique<MonitorStandIn>();
    program = std::make_unique<ChildProcess>((folder / L"Q9Setting.exe").wstring());
    ASSERT_TRUE(program->started());
    window = WaitForProcessMainWindow(program->id(), L"#32770", std::chrono::seconds(10));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForMonitorMessages(2));
    PumpMessages(std::chrono::milliseconds(500));
    monitor->clear();
    clearLog();

    HWND dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, L"b");
    Click(dialog, SINGLEKEY_OK);
    ASSERT_TRUE(WaitClosed(dialog));
    PumpMessages(std::chrono::milliseconds(500));
    EXPECT_TRUE(requestCodes().empty()) << "a key was captured";

    dialog = OpenKey(kF5);
    ASSERT_NE(dialog, nullptr);
    Click(dialog, SINGLEKEY_DEFAULT);
    PumpMessages(std::chrono::milliseconds(200));
    Confirm(dialog, writeAndReadBackCodes().size());
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    EXPECT_EQ(KeyboardEntry(kF5), fixture::DefaultCodeBytes(kF5));
    EXPECT_EQ(StoredEntry(kF5), fixture::DefaultCodeBytes(kF5));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    program->wait(std::chrono::seconds(5));
    program.reset();
    fs::remove_all(folder, error);
}

}  // namespace
}  // namespace testsupport
