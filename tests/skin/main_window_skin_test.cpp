// The main window's keyboard picture in the real Q9Setting.exe: its buttons, what the
// screen shows under them, the looks under the pointer, the change marks, the profile
// line, the macro-key labels and the media keys' shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "key_button_layout.h"
#include "layout_rects.h"
#include "key_codes.h"
#include "main_window_buttons.h"
#include "main_window_layout.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "unique_handle.h"
#include "xdotool_input.h"
#include "default_settings.h"

namespace testsupport {
namespace {

using skintest::Picture;

using skintest::KeyButtonRect;
using skintest::ToCRect;
std::wstring At(POINT p) { return std::to_wstring(p.x) + L" " + std::to_wstring(p.y); }

bool Greenish(COLORREF c) { return GetGValue(c) > GetRValue(c) + 30 && GetGValue(c) > GetBValue(c) + 30; }

class MainWindowSkin : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        const std::wstring skins = skintest::SkinsFolder();
        sheetNormal = std::make_unique<Picture>(skins + L"bk_n.png");
        sheetOver = std::make_unique<Picture>(skins + L"bk_o.png");
        sheetDown = std::make_unique<Picture>(skins + L"bk_d.png");
        ASSERT_TRUE(sheetNormal->loaded() && sheetOver->loaded() && sheetDown->loaded());
        monitor = std::make_unique<MonitorStandIn>();
        ASSERT_NE(monitor->hwnd(), nullptr);
    }
    // Starts the program with the pointer parked on the window's plain background.
    void Start()
    {
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        ASSERT_TRUE(startProgram());
        PumpMessages(std::chrono::milliseconds(1200));
        // Until the window has drawn its background.
        EXPECT_TRUE(skintest::ShowsPartOf(L"main_window_started", {0, 0}, *sheetNormal, CRect(0, 30, 736, 100)));
    }
    void Move(POINT p)
    {
        ASSERT_EQ(RunXdotool(L"mousemove " + At(p) + L" sleep 0.2"), 0);
        PumpMessages(std::chrono::milliseconds(300));
    }
    HWND Child(int id) { return ::GetDlgItem(window, id); }
    std::unique_ptr<Picture> Shot(const wchar_t *name)
    {
        auto shot = skintest::TakeScreenshot(name);
        EXPECT_TRUE(shot->loaded());
        return shot;
    }
    int Differing(const Picture &shot, const Picture &sheet, const CRect &r)
    {
        return skintest::DifferingPixels(shot, 0, 0, sheet, r);
    }
    // A screenshot once each part (a sheet and the window rectangle that should show it)
    // is shown as in its sheet; when that does not come within 10 s, what the screen
    // shows then. The window may still be painting after it shows up or is told of a
    // change.
    using Part = std::pair<const Picture *, CRect>;
    std::unique_ptr<Picture> ShotShowing(const wchar_t *name, const std::vector<Part> &parts)
    {
        auto shot = skintest::ScreenshotShowing(name, [&](const Picture &s) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const Part &p) { return Differing(s, *p.first, p.second) == 0; });
        });
        EXPECT_TRUE(shot->loaded());
        return shot;
    }
    // Takes screenshots until `r` shows its part of `sheet` (or 5 s pass); the pixels that
    // still differ.
    int DifferingOnceSettled(const wchar_t *name, const Picture &sheet, const CRect &r)
    {
        int differing = -1;
        PumpUntil(
            [&] {
                auto shot = skintest::TakeScreenshot(name);
                differing = shot->loaded() ? Differing(*shot, sheet, r) : -1;
                return differing == 0;
            },
            std::chrono::seconds(5));
        return differing;
    }
    // Pixels of a media key's shape that differ from one of its pictures.
    int MediaDiffering(const Picture &shot, const MediaButtonEntry &m, const wchar_t *look, int *compared = nullptr)
    {
        Picture picture(skintest::SkinsFolder() + L"MediaButton\\" + m.imageBase + look);
        int count = 0, differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.alpha(x, y) == 255) {
                    ++count;
                    differing += shot.pixel(m.rect.left + x, m.rect.top + y) != picture.pixel(x, y);
                }
        if (compared) *compared = count;
        return differing;
    }
    void SetKey(KBSIM_STATE &state, int profile, int position, tagQ9_KEYCODE code)
    {
        std::memcpy(&state.profiles[profile - 1].keyTable[position * 4], &code, 4);
    }

    std::unique_ptr<Picture> sheetNormal, sheetOver, sheetDown;
};

TEST_F(MainWindowSkin, ButtonsExistForExactlyThePositionsWithAKeyAndTheWindowHasTheSkinsSize)
{
    Start();
    std::set<int> expected;
    for (const fixture::KeyButton &k : fixture::kKeyButtons) expected.insert(k.id);
    for (const fixture::FixedButton &f : fixture::kFixedButtons)
        if (f.id) expected.insert(f.id);
    for (const fixture::MediaButton &m : fixture::kMediaButtons) expected.insert(m.id);
    ASSERT_EQ(expected.size(), 117u);
    for (int id = 4000; id < 4160; ++id) {
        HWND child = Child(id);
        EXPECT_EQ(child != nullptr, expected.count(id) == 1) << id;
        if (!child) continue;
        wchar_t cls[16] = {};
        ::GetClassNameW(child, cls, 16);
        EXPECT_EQ(_wcsicmp(cls, L"Button"), 0) << id;
        CRect r;
        ::GetWindowRect(child, &r);
        if (!IsMacroKeyPosition(id - 4000) && !IsMediaKeyPosition(id - 4000)) {
            EXPECT_EQ(r, KeyButtonRect(id)) << id;
        }
    }
    CRect frame;
    ::GetWindowRect(window, &frame);
    EXPECT_EQ(frame, CRect(0, 0, sheetNormal->width(), sheetNormal->height()));
}

TEST_F(MainWindowSkin, ScreenShowsTheNormalSheetUnderEveryButton)
{
    Start();
    std::vector<Part> buttons{{sheetNormal.get(), CRect(0, 30, 736, 100)}};
    for (const KeyButtonEntry &e : KeyButtonLayout) buttons.emplace_back(sheetNormal.get(), CRect(e.left, e.top, e.right, e.bottom));
    auto shot = ShotShowing(L"main_window_normal", buttons);
    ASSERT_TRUE(shot->loaded());
    for (const KeyButtonEntry &e : KeyButtonLayout)
        EXPECT_EQ(Differing(*shot, *sheetNormal, CRect(e.left, e.top, e.right, e.bottom)), 0) << e.id;
    for (int i = 0; i < FIXED_PROFILE; ++i)
        EXPECT_EQ(Differing(*shot, *sheetNormal, ToCRect(FixedButtonLayout[i].rect)), 0) << "fixed button " << i;
    // The background between the buttons too.
    EXPECT_EQ(Differing(*shot, *sheetNormal, CRect(0, 30, 736, 100)), 0);
    for (const MediaButtonEntry &m : MediaButtonLayout) {
        int compared = 0;
        EXPECT_EQ(MediaDiffering(*shot, m, L"_n.png", &compared), 0) << m.id;
        EXPECT_GT(compared, 100) << m.id;
    }
}

TEST_F(MainWindowSkin, KeysLightUpUnderThePointerAndSinkWhilePressed)
{
    Start();
    const CRect f5 = KeyButtonRect(4007), f6 = KeyButtonRect(4051);
    ASSERT_GT(Differing(*sheetNormal, *sheetOver, f5), 20);
    ASSERT_GT(Differing(*sheetOver, *sheetDown, f5), 20);
    Move(f5.CenterPoint());
    EXPECT_EQ(DifferingOnceSettled(L"main_window_hover_f5", *sheetOver, f5), 0);
    auto hover = Shot(L"main_window_hover_f5");
    EXPECT_EQ(Differing(*hover, *sheetNormal, f6), 0);
    ASSERT_EQ(RunXdotool(L"mousedown 1"), 0);
    EXPECT_EQ(DifferingOnceSettled(L"main_window_pressed_f5", *sheetDown, f5), 0);
    ASSERT_EQ(RunXdotool(L"mouseup 1"), 0);
    Move(CPoint(20, 60));
    EXPECT_EQ(DifferingOnceSettled(L"main_window_left_f5", *sheetNormal, f5), 0);
}

TEST_F(MainWindowSkin, ChangedKeysAreShownPressedAndRestoringRepaintsOnlyTheirButtons)
{
    KBSIM_STATE state = keyboardState();
    const KBSIM_STATE original = state;
    SetKey(state, state.active, 11, tagQ9_KEYCODE{0x00, {0x04, 0x00, 0x00}});  // Esc sends A
    SetKey(state, state.active, 22, tagQ9_KEYCODE{0x00, {0x00, 0x00, 0x00}});  // F1 sends nothing
    SetKey(state, state.active, 134, tagQ9_KEYCODE{0x04, {0x00, 0x00, 0xCD}}); // Mute plays/pauses
    setKeyboardState(state);
    Start();
    auto marked = ShotShowing(L"main_window_marked", {{sheetDown.get(), KeyButtonRect(4011)},
                                                      {sheetDown.get(), KeyButtonRect(4022)},
                                                      {sheetNormal.get(), KeyButtonRect(4030)}});
    ASSERT_TRUE(marked->loaded());
    EXPECT_EQ(Differing(*marked, *sheetDown, KeyButtonRect(4011)), 0);
    EXPECT_EQ(Differing(*marked, *sheetDown, KeyButtonRect(4022)), 0);
    EXPECT_EQ(Differing(*marked, *sheetNormal, KeyButtonRect(4030)), 0);
    EXPECT_EQ(MediaDiffering(*marked, MediaButtonLayout[4], L"_d.png"), 0);

    // Esc back to its default; F1 and Mute stay changed.
    state = original;
    SetKey(state, state.active, 22, tagQ9_KEYCODE{0x00, {0x00, 0x00, 0x00}});
    SetKey(state, state.active, 134, tagQ9_KEYCODE{0x04, {0x00, 0x00, 0xCD}});
    setKeyboardState(state);
    std::vector<std::pair<int, HWND>> children;
    for (int id = 4000; id < 4160; ++id)
        if (HWND child = Child(id)) children.emplace_back(id, child);
    // Queued messages come before paints, but the program empties its queue faster than
    // another process fills it: the queue is filled while the program's window thread is
    // stopped, and the thread is stopped again as soon as the answer is in, so that the
    // buttons are looked at before any of them is painted.
    const DWORD windowThreadId = ::GetWindowThreadProcessId(window, nullptr);
    classlib::UniqueHandle windowThread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, windowThreadId));
    ASSERT_TRUE(windowThread);
    ASSERT_NE(::SuspendThread(windowThread.get()), static_cast<DWORD>(-1));
    for (int i = 0; i < 2000; ++i) ::PostMessageW(window, WM_NULL, 0, 0);
    ::ResumeThread(windowThread.get());
    DWORD_PTR answer = 0;
    const bool answered = ::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer);
    ASSERT_NE(::SuspendThread(windowThread.get()), static_cast<DWORD>(-1));
    std::set<int> invalid;
    for (const auto &[id, child] : children)
        if (::GetUpdateRect(child, nullptr, FALSE)) invalid.insert(id);
    ::ResumeThread(windowThread.get());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer, 1u);
    // The repainted keys: Esc, whose mark changed, and the macro keys, whose labels are redrawn.
    EXPECT_EQ(invalid, (std::set<int>{4011, 4059, 4073, 4076, 4078, 4095}));

    auto restored = ShotShowing(L"main_window_restored", {{sheetNormal.get(), KeyButtonRect(4011)},
                                                          {sheetDown.get(), KeyButtonRect(4022)}});
    EXPECT_EQ(Differing(*restored, *sheetNormal, KeyButtonRect(4011)), 0);
    EXPECT_EQ(Differing(*restored, *sheetDown, KeyButtonRect(4022)), 0);
    EXPECT_EQ(MediaDiffering(*restored, MediaButtonLayout[4], L"_d.png"), 0);
}

TEST_F(MainWindowSkin, ProfileLineShowsItsFourTextsAndMacroLabelsSitAsPlaced)
{
    tagQ9_SETTINGINFO block{};
    MakeDefaultSettingsBlock(block);
    block.curProfile = 2;
    tagQ9_PROFILEINFO &profile = block.profiles[1];
    CopyTextField(profile.profileName, L"Racing");
    CopyTextField(profile.programName, L"game.exe");
    profile.autoSwitch = 1;
    for (auto &func : profile.keyFuncs) CopyTextField(func.label, L"Fire");
    CopyTextField(block.profiles[0].keyFuncs[0].label, L"WRONG PROFILE");
    std::vector<BYTE> bytes(sizeof block);
    std::memcpy(bytes.data(), &block, sizeof block);
    WriteSettingsValue(bytes);
    KBSIM_STATE state = keyboardState();
    state.active = 2;
    setKeyboardState(state);

    Start();
    const CRect line = ToCRect(FixedButtonLayout[FIXED_PROFILE].rect);
    auto greenInRect = [](const Picture &picture, const CRect &r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += Greenish(picture.pixel(x, y));
        return count;
    };
    // Until the line's last text and every label are drawn: the window may still be
    // painting after its background shows.
    auto shot = skintest::ScreenshotShowing(L"main_window_profile_line", [&](const Picture &s) {
        if (greenInRect(s, CRect(line.left + 455, line.top, line.right, line.bottom)) == 0) return false;
        for (int k = 0; k < 5; ++k)
            if (greenInRect(s, ToCRect(FixedButtonLayout[FIXED_G1 + k].rect)) == 0) return false;
        return true;
    });
    ASSERT_TRUE(shot->loaded());
    // Each text's band of the line holds text in the line's colour; the gaps do not.
    auto greenIn = [&](int from, int to) {
        return greenInRect(*shot, CRect(line.left + from, line.top, std::min<int>(line.left + to, line.right), line.bottom));
    };
    EXPECT_EQ(greenIn(0, 38), 0);
    EXPECT_GT(greenIn(40, 118), 5) << "profile's name text";
    EXPECT_GT(greenIn(120, 248), 5) << "profile name";
    EXPECT_GT(greenIn(250, 450), 5) << "linked program";
    EXPECT_GT(greenIn(455, line.Width()), 5) << "automatic switch";

    // The labels: 12 pixels from each key's left edge, centred, G3's one pixel lower.
    int firstRow[5], firstColumn[5];
    for (int k = 0; k < 5; ++k) {
        const CRect key = ToCRect(FixedButtonLayout[FIXED_G1 + k].rect);
        firstRow[k] = firstColumn[k] = -1;
        for (int y = key.top; y < key.bottom && firstRow[k] < 0; ++y)
            for (int x = key.left; x < key.right; ++x)
                if (Greenish(shot->pixel(x, y))) {
                    firstRow[k] = y - key.top;
                    break;
                }
        for (int x = key.left; x < key.right && firstColumn[k] < 0; ++x)
            for (int y = key.top; y < key.bottom; ++y)
                if (Greenish(shot->pixel(x, y))) {
                    firstColumn[k] = x - key.left;
                    break;
                }
        ASSERT_GE(firstRow[k], 0) << "G" << k + 1 << " shows no label";
    }
    EXPECT_EQ(firstRow[0], firstRow[1]);      // 24 and 25 high: both centred on 12
    EXPECT_EQ(firstRow[3], firstRow[4]);      // 29 high
    EXPECT_EQ(firstRow[3], firstRow[0] + 2);  // centred on 14
    EXPECT_EQ(firstRow[2], firstRow[3] + 1);  // 28 high, centred on 14, one lower
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(firstColumn[k], firstColumn[0]);
        EXPECT_GE(firstColumn[k], 12);
        EXPECT_LE(firstColumn[k], 14);
    }
}

// Long texts stay in their own columns of the profile line: a long profile name stops
// before the separator ahead of the program's column, and a program name whose
// shortening still runs long stops before the automatic-switch text's column. The
// program's column starts where it always does, also after a name that was cut: the
// cut name leaves no gap before it.
// A name in the profile line's font (14 pixels high, medium weight, the system's Swiss
// face) that is wider than its column of 124 pixels (x 120 to the separator's gap at 244)
// by less than the 6-pixel gap itself.
std::wstring NameWiderThanItsColumnByLessThanTheGap()
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontW(14, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    HGDIOBJ old = ::SelectObject(dc, font);
    auto width = [&](const std::wstring &text) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    std::wstring name;
    while (width(name + L"W") <= 124) name += L"W";
    while (width(name) <= 124) name += L"i";
    const int w = width(name);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    return w < 130 ? name : std::wstring();
}

TEST_F(MainWindowSkin, ProfileLineKeepsEachTextInItsColumn)
{
    const std::wstring justTooWide = NameWiderThanItsColumnByLessThanTheGap();
    ASSERT_FALSE(justTooWide.empty()) << "no name between 124 and 130 pixels wide in this font";
    struct Case {
        const wchar_t *profileName, *programName;
        int inkFrom, inkTo;    // a band that must show the long text
        int clearFrom, clearTo;  // a band it must not reach
    };
    const Case cases[] = {
        {L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", L"", 120, 240, 244, 455},
        // Wide letters first and narrow ones last: cutting characters by their average
        // width leaves the wide ones, which would run past x 450.
        {L"Racing", L"WWWWWWWWWWWWWWWWWWWWWWWWiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii.exe", 250, 440, 450, 455},
        // A name wider than its column (over 130 pixels): the program still starts at
        // x 250, right after the separator, not after the name's full width.
        {L"WWWWWWWWWWWWWWWW", L"WWWW.exe", 250, 262, 244, 250},
        // Cut at the column's end too, not at the separator: the gap stays clear.
        {justTooWide.c_str(), L"", 120, 240, 244, 455},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        tagQ9_SETTINGINFO block{};
        MakeDefaultSettingsBlock(block);
        block.curProfile = 1;
        CopyTextField(block.profiles[0].profileName, c.profileName);
        CopyTextField(block.profiles[0].programName, c.programName);
        block.profiles[0].autoSwitch = 0;
        std::vector<BYTE> bytes(sizeof block);
        std::memcpy(bytes.data(), &block, sizeof block);
        WriteSettingsValue(bytes);

        Start();
        const CRect line = ToCRect(FixedButtonLayout[FIXED_PROFILE].rect);
        std::unique_ptr<Picture> shot;
        auto greenIn = [&](int from, int to) {
            int count = 0;
            for (int y = line.top; y < line.bottom; ++y)
                for (int x = line.left + from; x < line.left + to; ++x) count += Greenish(shot->pixel(x, y));
            return count;
        };
        // Until the line shows the long text and the automatic-switch text.
        EXPECT_TRUE(PumpUntil(
            [&] {
                shot = skintest::TakeScreenshot(L"main_window_profile_columns");
                return shot->loaded() && greenIn(c.inkFrom, c.inkTo) > 20 && greenIn(455, line.Width()) > 5;
            },
            std::chrono::seconds(10)));
        ASSERT_TRUE(shot->loaded());
        EXPECT_EQ(greenIn(c.clearFrom, c.clearTo), 0);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program->wait(std::chrono::seconds(10)));
        program.reset();
    }
}

TEST_F(MainWindowSkin, MediaKeysTakeTheShapesOfTheirMasks)
{
    Start();
    const MediaButtonEntry &stop = MediaButtonLayout[0], &pause = MediaButtonLayout[1];
    Picture stopMask(skintest::SkinsFolder() + L"MediaButton\\mediastop_mask.bmp");
    Picture pauseMask(skintest::SkinsFolder() + L"MediaButton\\mediapause_mask.bmp");
    // A point inside both rectangles, outside Stop's shape and inside Play/Pause's.
    POINT shared{-1, -1};
    for (int y = pause.rect.top; y < stop.rect.bottom && shared.x < 0; ++y)
        for (int x = pause.rect.left; x < stop.rect.right && shared.x < 0; ++x)
            if (stopMask.pixel(x - stop.rect.left, y - stop.rect.top) == RGB(255, 255, 255) &&
                pauseMask.pixel(x - pause.rect.left, y - pause.rect.top) == RGB(0, 0, 0) &&
                pauseMask.pixel(x - pause.rect.left + 1, y - pause.rect.top) == RGB(0, 0, 0))
                shared = POINT{x + 1, y};
    ASSERT_GE(shared.x, 0);
    EXPECT_EQ(::WindowFromPoint(shared), Child(4116));
    EXPECT_EQ(::WindowFromPoint(POINT{stop.rect.left, stop.rect.top}), window);  // a corner outside the shape
    EXPECT_EQ(::WindowFromPoint(POINT{stop.rect.left + 9, stop.rect.top + stop.rect.height() / 2}), Child(4140));

    Move(shared);
    auto hover = skintest::ScreenshotShowing(L"main_window_media_hover",
                                             [&](const Picture &s) { return MediaDiffering(s, pause, L"_o.png") == 0; });
    EXPECT_EQ(MediaDiffering(*hover, pause, L"_o.png"), 0);
    EXPECT_EQ(MediaDiffering(*hover, stop, L"_n.png"), 0);
}

// A copy of the program whose skin folder lacks the normal sheet.
TEST_F(MainWindowSkin, WithoutTheNormalSheetTheWindowIsEmptyAndNothingIsShown)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"q9-noskin-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"Skins").c_str(), nullptr);
    ASSERT_TRUE(::CopyFileW((DistFolder() + L"Q9Setting.exe").c_str(), (folder + L"Q9Setting.exe").c_str(), FALSE));
    ::CopyFileW((DistFolder() + L"Strings.xml").c_str(), (folder + L"Strings.xml").c_str(), FALSE);
    for (const wchar_t *sheet : {L"bk_o.png", L"bk_d.png"})
        ::CopyFileW((skintest::SkinsFolder() + sheet).c_str(), (folder + L"Skins\\" + sheet).c_str(), FALSE);

    program = std::make_unique<ChildProcess>(folder + L"Q9Setting.exe");
    ASSERT_TRUE(program->started());
    window = WaitForProcessMainWindow(program->id(), L"#32770", std::chrono::seconds(10));
    ASSERT_NE(window, nullptr);
    PumpMessages(std::chrono::milliseconds(800));
    CRect frame;
    ::GetWindowRect(window, &frame);
    EXPECT_EQ(frame, CRect(0, 0, 0, 0));
    EXPECT_EQ(waitForMessageBox(window, std::chrono::milliseconds(300)), nullptr);
    EXPECT_NE(Child(4011), nullptr);  // the buttons are there, with empty cuts

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    program->wait(std::chrono::seconds(5));
    for (const wchar_t *file : {L"Skins\\bk_o.png", L"Skins\\bk_d.png", L"Q9Setting.exe", L"Strings.xml"})
        ::DeleteFileW((folder + file).c_str());
    ::RemoveDirectoryW((folder + L"Skins").c_str());
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace testsupport
