// The skinned buttons in a real window under Xvfb: a frameless window at the screen's
// corner with the main window's sheets, some key buttons cut from them and two
// overlapping media keys with their regions. Looks are checked on screenshots, input
// comes from xdotool.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <memory>
#include <vector>

#include "bitmap_btn.h"
#include "key_button_layout.h"
#include "layout_rects.h"
#include "main_window_layout.h"
#include "skin_images.h"
#include "in_process_input.h"
#include "skin_screen.h"
#include "tavro_bmp_btn.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace {

using skintest::Picture;

using skintest::KeyButtonRect;
using skintest::ToCRect;

// The owner of the buttons: keeps the sheets, paints the normal one as background and
// records the commands its buttons send.
class SheetWindow : public CWnd {
public:
    // Stores every WM_COMMAND the buttons send, whatever its notification code. The toggle test
    // relies on seeing its high word.
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // Normal, over and down sheets, in that order. The buttons point into this array, and the
    // fixture declares the window before the buttons, so the buttons are destroyed first.
    CBitmap sheets[3];
    int width = 0, height = 0;

    // Each PNG is read by GDI+ and handed to a CBitmap as an HBITMAP. Only the normal sheet's size
    // sets the window, so sheet, window and screen coordinates coincide.
    bool Load()
    {
        const wchar_t *names[3] = {L"bk_n.png", L"bk_o.png", L"bk_d.png"};
        for (int i = 0; i < 3; ++i) {
            Gdiplus::Bitmap image((skintest::SkinsFolder() + names[i]).c_str());
            HBITMAP handle = nullptr;
            // Returns false at the first sheet GDI+ cannot convert; later sheets are not loaded.
            if (image.GetHBITMAP(Gdiplus::Color(0, 0, 0), &handle) != Gdiplus::Ok) return false;
            sheets[i].Attach(handle);
            if (i == 0) {
                width = static_cast<int>(image.GetWidth());
                height = static_cast<int>(image.GetHeight());
            }
        }
        return CreateEx(0, nullptr, L"skin button test", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    }
    // The control id is the key id, and the cut equals the button's own rectangle. Each look is
    // therefore the part of a sheet the button covers on screen.
    void SetUp(CBitmapBtn &button, const CRect &rect, UINT id)
    {
        button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id);
        button.sheetNormal = &sheets[0];
        button.sheetOver = &sheets[1];
        button.sheetDown = &sheets[2];
        button.cutX = rect.left;
        button.cutY = rect.top;
        button.cutWidth = rect.Width();
        button.cutHeight = rect.Height();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles the message.
        commands.emplace_back(wParam, lParam);
        return CWnd::OnCommand(wParam, lParam);
    }

protected:
    // Paints the whole normal sheet. Parts of a media key's rectangle outside its shape therefore
    // show sheet pixels, as does the window everywhere else.
    BOOL OnEraseBkgnd(CDC *dc)
    {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ previous = memory.SelectObject(&sheets[0]);
        dc->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SheetWindow, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void Pump(std::chrono::milliseconds duration) { skintest::PumpWithPreTranslate(duration); }
bool Xdo(const std::wstring &arguments) { return skintest::XdotoolPumping(arguments); }

class SkinButtons : public ::testing::Test {
protected:
    // Registers the common control classes once for the suite, before any window exists.
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    // Order matters: OLE, then the reference sheets used for comparisons, then the window, then
    // the four keys and the two media buttons as its children.
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        sheetNormal = std::make_unique<Picture>(skintest::SkinsFolder() + L"bk_n.png");
        sheetOver = std::make_unique<Picture>(skintest::SkinsFolder() + L"bk_o.png");
        sheetDown = std::make_unique<Picture>(skintest::SkinsFolder() + L"bk_d.png");
        ASSERT_TRUE(sheetNormal->loaded() && sheetOver->loaded() && sheetDown->loaded());
        ASSERT_TRUE(window.Load());
        // keys[i] gets the id keyIds[i]; for example, keys[0] is Esc with id 4011. Commands carry
        // these ids in their low word.
        for (size_t i = 0; i < std::size(keyIds); ++i) window.SetUp(keys[i], KeyButtonRect(keyIds[i]), keyIds[i]);
        for (int i = 0; i < 2; ++i) CreateMedia(media[i], MediaButtonLayout[i]);
        // Park the pointer away from every button.
        ASSERT_TRUE(Xdo(L"mousemove 20 410 sleep 0.2"));
        Pump(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        window.DestroyWindow();
        ::OleUninitialize();
    }
    // Builds the button's region from the non-white pixels of "<base>_mask.bmp". The three looks
    // are passed uncut, starting at (0,0) at the normal picture's full size.
    void CreateMedia(CTavroBmpBtn &button, const MediaButtonEntry &entry)
    {
        const std::wstring folder = skintest::SkinsFolder() + L"MediaButton\\" + entry.imageBase;
        CBitmap mask;
        SIZE maskSize{};
        // maskSize is filled but not used here; the region comes from the mask alone.
        LoadBitmapFile((folder + L"_mask.bmp").c_str(), mask, maskSize);
        button.CreateWithRegion(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, ToCRect(entry.rect),
                                BuildNonWhiteRegion(mask), &window, entry.id);
        Gdiplus::Bitmap n((folder + L"_n.png").c_str()), o((folder + L"_o.png").c_str()), d((folder + L"_d.png").c_str());
        button.SetImages(&n, &o, &d, 0, 0, static_cast<int>(n.GetWidth()), static_cast<int>(n.GetHeight()));
    }
    // Pixels of the button's rectangle that differ from `sheet`, once the screen shows that
    // part of it (10 s at most: the window may not have drawn it yet).
    int Differing(const wchar_t *shot, const Picture &sheet, const CRect &rect)
    {
        // Offsets 0,0: screen and sheet share an origin, and only `rect` is compared.
        auto differing = [&](const Picture &s) { return skintest::DifferingPixels(s, 0, 0, sheet, rect); };
        // Retakes shots for up to 10 s until none differ. The last shot is counted, so a nonzero
        // result is what remained.
        auto screen = skintest::ScreenshotShowing(shot, [&](const Picture &s) { return differing(s) == 0; });
        EXPECT_TRUE(screen->loaded());
        // -1 marks an unreadable screenshot, distinct from any pixel count.
        if (!screen->loaded()) return -1;
        return differing(*screen);
    }

    // Declared first, so GDI+ outlives the pictures and buttons that use it.
    skintest::GdiplusSession gdiplus;
    std::unique_ptr<Picture> sheetNormal, sheetOver, sheetDown;
    SheetWindow window;
    // Also the control ids. std::size of this array sizes keys, so the two always match in length.
    static constexpr int keyIds[] = {4011, 4054, 4081, 4091};  // Esc, Equals, Backspace, Space
    CBitmapBtn keys[std::size(keyIds)];
    CTavroBmpBtn media[2];  // Stop and Play/Pause: their rectangles overlap
};

TEST_F(SkinButtons, ButtonsShowTheirCutOfTheSheetsAsThePointerHoversAndPresses)
{
    const CRect esc = KeyButtonRect(4011);
    // Before any input, Esc shows its part of the normal sheet.
    EXPECT_EQ(Differing(L"buttons_normal", *sheetNormal, esc), 0);
    // The sheets really differ there, so the checks below tell the looks apart.
    ASSERT_GT(skintest::DifferingPixels(*sheetNormal, 0, 0, *sheetOver, esc), 20);
    ASSERT_GT(skintest::DifferingPixels(*sheetNormal, 0, 0, *sheetDown, esc), 20);

    const CPoint centre = esc.CenterPoint();
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y)));
    // --sync waits for the pointer to arrive; then the button's own flag must be 1.
    EXPECT_EQ(keys[0].mouseOver, 1);
    EXPECT_EQ(Differing(L"buttons_hover", *sheetOver, esc), 0);
    // Hover changes only the button under the pointer; its neighbour Equals stays normal.
    EXPECT_EQ(Differing(L"buttons_hover_neighbour", *sheetNormal, KeyButtonRect(4054)), 0);

    ASSERT_TRUE(Xdo(L"mousedown 1"));
    EXPECT_EQ(Differing(L"buttons_pressed", *sheetDown, esc), 0);
    // Cleared between press and release, so only the release can add the command.
    window.commands.clear();
    ASSERT_TRUE(Xdo(L"mouseup 1"));
    ASSERT_EQ(window.commands.size(), 1u);
    // The key id is in the low word and BN_CLICKED in the high word; lParam is the button's
    // handle.
    EXPECT_EQ(window.commands[0].first, MAKEWPARAM(4011, BN_CLICKED));
    EXPECT_EQ(window.commands[0].second, reinterpret_cast<LPARAM>(keys[0].m_hWnd));

    ASSERT_TRUE(Xdo(L"mousemove 20 410 sleep 0.2"));
    // Leaving the button clears the flag and restores the normal cut.
    EXPECT_EQ(keys[0].mouseOver, 0);
    EXPECT_EQ(Differing(L"buttons_left", *sheetNormal, esc), 0);
}

TEST_F(SkinButtons, CheckedButtonShowsThePressedCutAlsoUnderThePointer)
{
    // Invalidate(TRUE) also erases, so the background and button repaint together.
    keys[2].checked = 1;
    keys[2].Invalidate(TRUE);
    Pump(std::chrono::milliseconds(200));
    const CRect backspace = KeyButtonRect(4081);
    EXPECT_EQ(Differing(L"checked", *sheetDown, backspace), 0);
    const CPoint centre = backspace.CenterPoint();
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y)));
    // With checked set, the pointer over the button must not bring the over cut.
    EXPECT_EQ(Differing(L"checked_hover", *sheetDown, backspace), 0);
}

TEST_F(SkinButtons, EqualsAndBackspaceTouchAndColumn517BelongsToBackspace)
{
    // Clicks one column apart. The latest command's low word must be 4081 at column 517 and 4054
    // at column 516, so neither column falls between the keys.
    ASSERT_TRUE(Xdo(L"mousemove --sync 517 188 click 1"));
    ASSERT_FALSE(window.commands.empty());
    EXPECT_EQ(LOWORD(window.commands.back().first), 4081);
    ASSERT_TRUE(Xdo(L"mousemove --sync 516 188 click 1"));
    EXPECT_EQ(LOWORD(window.commands.back().first), 4054);
}

TEST_F(SkinButtons, PressingWithTheButtonHeldFromElsewhereChangesNothing)
{
    // The press starts at 30,400, off every button. Moving onto Space with the button held must
    // neither set hover nor change its look.
    const CPoint centre = KeyButtonRect(4091).CenterPoint();
    ASSERT_TRUE(Xdo(L"mousemove 30 400 sleep 0.2"));
    ASSERT_TRUE(Xdo(L"mousedown 1"));
    ASSERT_TRUE(Xdo(L"mousemove " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y)));
    EXPECT_EQ(keys[3].mouseOver, 0);
    EXPECT_EQ(Differing(L"held_from_elsewhere", *sheetNormal, KeyButtonRect(4091)), 0);
    ASSERT_TRUE(Xdo(L"mouseup 1"));
}

TEST_F(SkinButtons, ToggleModeFlipsOnceAndSendsOneCommandWithoutAClick)
{
    // In toggle mode one click must set checked to 1 and send exactly one command with low word
    // 4054 and high word 0.
    keys[1].toggleMode = 1;
    const CPoint centre = KeyButtonRect(4054).CenterPoint();
    window.commands.clear();
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y) + L" click 1"));
    EXPECT_EQ(keys[1].checked, 1);
    ASSERT_EQ(window.commands.size(), 1u);
    EXPECT_EQ(window.commands[0].first, MAKEWPARAM(4054, 0));
    EXPECT_EQ(window.commands[0].second, reinterpret_cast<LPARAM>(keys[1].m_hWnd));
    // Being pressed does not count in toggle mode; checked shows the pressed cut.
    EXPECT_EQ(Differing(L"toggle_checked", *sheetDown, KeyButtonRect(4054)), 0);
}

TEST_F(SkinButtons, MediaKeysFollowTheirMasksAndAreMarkedWithTheirPressedPicture)
{
    // The region goes to the window at the first draw, once.
    ASSERT_TRUE(media[0].RegionHandedOver());
    // GetWindowRgn copies into an existing region, so an empty one is made first and deleted
    // afterwards. COMPLEXREGION means the region is not a single rectangle.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetWindowRgn(media[0].m_hWnd, region), COMPLEXREGION);
    ::DeleteObject(region);

    const MediaButtonEntry &stop = MediaButtonLayout[0], &pause = MediaButtonLayout[1];
    const std::wstring base = skintest::SkinsFolder() + L"MediaButton\\";
    // Mask pixels are read relative to each button's own rectangle. White is outside a shape,
    // black inside.
    Picture stopMask(base + L"mediastop_mask.bmp"), pauseMask(base + L"mediapause_mask.bmp");
    // A point inside both rectangles, outside Stop's shape and inside Play/Pause's.
    int px = -1, py = -1;
    // Scans the overlap, from Play/Pause's top-left to Stop's bottom-right, row by row. It stops
    // at the first point white in Stop's mask and black in Play/Pause's at both x and x+1.
    for (int y = pause.rect.top; y < stop.rect.bottom && px < 0; ++y)
        for (int x = pause.rect.left; x < stop.rect.right && px < 0; ++x)
            if (stopMask.pixel(x - stop.rect.left, y - stop.rect.top) == RGB(255, 255, 255) &&
                pauseMask.pixel(x - pause.rect.left, y - pause.rect.top) == RGB(0, 0, 0) &&
                pauseMask.pixel(x + 1 - pause.rect.left, y - pause.rect.top) == RGB(0, 0, 0))
                px = x, py = y;
    ASSERT_GE(px, 0) << "no point of the overlap lies in Play/Pause's shape only";
    window.commands.clear();
    // The click lands at px+1, which the search found inside Play/Pause's shape.
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(px + 1) + L" " + std::to_wstring(py) + L" click 1"));
    ASSERT_EQ(window.commands.size(), 1u);
    // The one command must come from 4116, the button whose shape holds the point.
    EXPECT_EQ(LOWORD(window.commands[0].first), 4116);

    // A corner of Stop's rectangle outside its shape belongs to the window itself.
    window.commands.clear();
    // Stop's top-left corner: with no button there, the click must send no command.
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(stop.rect.left) + L" " + std::to_wstring(stop.rect.top) +
                    L" click 1"));
    EXPECT_TRUE(window.commands.empty());

    // Marked: the "_d" picture, also under the pointer.
    media[0].checked = 1;
    media[0].Invalidate(TRUE);
    Picture stopDown(base + L"mediastop_d.png");
    // The pointer sits 9 pixels in, at the middle height, so the checked look is verified while
    // hovered.
    const int cx = stop.rect.left + 9, cy = stop.rect.top + stop.rect.height() / 2;
    ASSERT_TRUE(Xdo(L"mousemove --sync " + std::to_wstring(cx) + L" " + std::to_wstring(cy)));
    auto screen = skintest::TakeScreenshot(L"media_checked");
    ASSERT_TRUE(screen->loaded());
    // Compares only fully opaque pixels of the "_d" picture left of Play/Pause's rectangle. More
    // than 50 must be compared, and none may differ.
    int compared = 0, differing = 0;
    for (int y = 0; y < stop.rect.height(); ++y)
        for (int x = 0; x < stop.rect.width(); ++x)
            if (stopDown.alpha(x, y) == 255 && x + stop.rect.left < pause.rect.left) {
                ++compared;
                differing += screen->pixel(stop.rect.left + x, stop.rect.top + y) != stopDown.pixel(x, y);
            }
    EXPECT_GT(compared, 50);
    EXPECT_EQ(differing, 0);
}

TEST_F(SkinButtons, TooltipAttachedTwiceHasOneToolWithTheSecondText)
{
    // Attaching twice must leave one tool with the second text. A null text must attach nothing.
    keys[0].AttachTooltip(L"Esc");
    keys[0].AttachTooltip(L"Escape");
    keys[1].AttachTooltip(nullptr);
    media[0].AttachTooltip(L"Stop");
    // The tooltips come to life with the first mouse message relayed to them.
    for (POINT p : {KeyButtonRect(4011).CenterPoint(), KeyButtonRect(4054).CenterPoint(),
                    CPoint(MediaButtonLayout[0].rect.left + 9, MediaButtonLayout[0].rect.top + 12)})
        ASSERT_TRUE(Xdo(L"mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y) + L" sleep 0.2"));
    ASSERT_NE(keys[0].toolTip.m_hWnd, nullptr);
    // Checked after the mouse moves above, once the tooltip window exists.
    EXPECT_EQ(keys[0].toolTip.GetToolCount(), 1);
    EXPECT_EQ(keys[0].toolTip.GetText(&keys[0], 1), L"Escape");
    ASSERT_NE(keys[1].toolTip.m_hWnd, nullptr);
    EXPECT_EQ(keys[1].toolTip.GetToolCount(), 0);  // a null text attaches nothing
    ASSERT_NE(media[0].toolTip.m_hWnd, nullptr);
    EXPECT_EQ(media[0].toolTip.GetText(&media[0], 1), L"Stop");
    // Attached after the tooltip exists: the text changes at once.
    keys[0].AttachTooltip(L"Esc again");
    EXPECT_EQ(keys[0].toolTip.GetToolCount(), 1);
    EXPECT_EQ(keys[0].toolTip.GetText(&keys[0], 1), L"Esc again");
}

// The info line's and the caption's placement rules, in numbers.
TEST(BitmapBtnText, InfoLineThirdTextPlacementAndShortening)
{
    // The cases show a long text cut with "...", a text that fits kept whole, a text with no room
    // reduced to "...", and an empty text kept empty.
    const CString text = L"abcdefghijklmnopqrstuvwxyz";  // 26 characters, 260 pixels: average 10, surplus 6
    EXPECT_EQ(CBitmapBtn::FitInfoThirdText(text, 250, 260), L"abcdefghijklmno...");
    EXPECT_EQ(CBitmapBtn::FitInfoThirdText(text, 250, 200), text);  // ends exactly at 450
    EXPECT_EQ(CBitmapBtn::FitInfoThirdText(L"abcdef", 250, 600), L"...");
    EXPECT_EQ(CBitmapBtn::FitInfoThirdText(L"", 250, 300), L"");
    // Characters under a pixel wide do not divide by zero.
    EXPECT_EQ(CBitmapBtn::FitInfoThirdText(CString(L'x', 250), 449, 2), CString(L'x', 244) + L"...");
}

TEST(BitmapBtnText, CaptionReferencePoint)
{
    // extent is the caption's size and height the button's; offset, orientation and offsetY are as
    // the table uses them.
    struct Case {
        CSize extent;
        int height, offset, orientation, offsetY;
        CPoint expected;
    };
    // Worked from the table: orientation 0 gives y = (24-14)/2 = 5 plus offsetY; orientation 2
    // gives 24/2 + 60/2 = 42 plus offsetY; orientation 3 gives 25/2 - 61/2 = 12 - 30 = -18. In
    // each case x is the offset.
    const Case cases[] = {
        {CSize(60, 14), 24, 12, 0, 0, CPoint(12, 5)},   // horizontal: centred
        {CSize(60, 14), 24, 12, 1, 1, CPoint(12, 6)},   // G3's one pixel lower
        {CSize(60, 14), 24, 3, 2, 0, CPoint(3, 42)},    // reads upwards: 12 + 30
        {CSize(60, 14), 24, 3, 2, 2, CPoint(3, 44)},
        {CSize(61, 14), 25, 0, 3, 0, CPoint(0, -18)},   // 12 - 30, halves truncated
    };
    // Failures name the orientation and offsetY, which tell the cases apart.
    for (const Case &c : cases)
        EXPECT_EQ(CBitmapBtn::CaptionPoint(c.extent, c.height, c.offset, c.orientation, c.offsetY), c.expected)
            << c.orientation << "/" << c.offsetY;
}

}  // namespace
