// The profile dialog's controls in a real window under Xvfb: its image buttons, whose
// looks follow only their owner's flags and whose click is the press, and its name
// edits with their skinned backgrounds and focus reports. The window shows the
// dialog's pictures; input comes from xdotool, looks are checked on screenshots.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <memory>
#include <vector>

#include "profile_menu_btn.h"
#include "skin_edit.h"
#include "in_process_input.h"
#include "skin_screen.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace {

using skintest::Picture;

// The window is created at the screen origin, so these window coordinates are also the screen
// coordinates used by xdotool and the screenshots. Row 1's label button ends at x 163, where edit
// 0 begins.
const CRect kButtonRect(27, 71, 163, 96);   // row 1's label button
const CRect kCaptionRect(332, 97, 522, 122);  // row 2's program button
// Each edit spans x 163 to 332. Edit 1 ends at 332, where the captioned button begins, and both
// share its rows 97 to 122.
const CRect kEditRects[2] = {{163, 71, 332, 96}, {163, 97, 332, 122}};

// Joins the skins folder, the subfolder and a one-letter look into the path of one dialog picture.
std::wstring SheetPath(const wchar_t *look)
{
    return skintest::SkinsFolder() + L"ProfileMenu\\ProfileMunu_" + look + L".jpg";
}

// The dialog's owner window. It holds the controls' images, paints the normal picture behind them,
// and records what the controls send it.
class SheetWindow : public CWnd {
public:
    // commands keeps only BN_CLICKED pairs; notifications keeps each WM_SKINEDIT_NOTIFY pair. The
    // tests clear them just before the input they measure.
    std::vector<std::pair<WPARAM, LPARAM>> commands, notifications;
    // The controls get these as raw pointers. The fixture declares the window before the controls,
    // so the controls are destroyed first.
    std::unique_ptr<Gdiplus::Bitmap> images[4];  // normal, over, down, selected
    CBitmap background;

    // Loads the four looks in the order n, o, d, s and stops with false at the first one GDI+
    // cannot read. The normal look becomes the background, and the popup is sized to it.
    bool Load()
    {
        const wchar_t *looks[4] = {L"n", L"o", L"d", L"s"};
        for (int i = 0; i < 4; ++i) {
            images[i] = std::make_unique<Gdiplus::Bitmap>(SheetPath(looks[i]).c_str());
            if (images[i]->GetLastStatus() != Gdiplus::Ok) return false;
        }
        HBITMAP handle = nullptr;
        // Black is the background colour GDI+ gives any transparent pixels when it makes the
        // HBITMAP.
        if (images[0]->GetHBITMAP(Gdiplus::Color(0, 0, 0), &handle) != Gdiplus::Ok) return false;
        background.Attach(handle);
        // A frameless popup at 0,0 keeps client, picture and screen coordinates equal.
        return CreateEx(0, nullptr, L"profile controls test", WS_POPUP | WS_VISIBLE, 0, 0,
                        static_cast<int>(images[0]->GetWidth()), static_cast<int>(images[0]->GetHeight()), nullptr,
                        nullptr);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Other notification codes pass on without being stored, so the click tests count only
        // clicks.
        if (HIWORD(wParam) == BN_CLICKED) commands.emplace_back(wParam, lParam);
        return CWnd::OnCommand(wParam, lParam);
    }

protected:
    // Copies a 600 by 280 area of the normal picture from the origin, so a control's surroundings
    // on screen match pictures[N]. Returning TRUE reports the background as erased.
    BOOL OnEraseBkgnd(CDC *dc)
    {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ previous = memory.SelectObject(&background);
        dc->BitBlt(0, 0, 600, 280, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
        return TRUE;
    }
    // Records the pair and returns 1. The tests read only the recorded pairs.
    LRESULT OnSkinEditNotify(WPARAM wParam, LPARAM lParam)
    {
        notifications.emplace_back(wParam, lParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SheetWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SKINEDIT_NOTIFY, OnSkinEditNotify)
END_MESSAGE_MAP()

void Pump(std::chrono::milliseconds duration) { skintest::PumpWithPreTranslate(duration); }
// The tests read commands and notifications right after this returns, so they rely on the window
// handling the generated input while it runs.
bool Xdo(const std::wstring &arguments) { return skintest::XdotoolPumping(arguments); }

// Gives "x y" for xdotool; for example, kButtonRect's centre is ((27+163)/2, (71+96)/2), which
// becomes "95 83".
std::wstring At(CPoint p) { return std::to_wstring(p.x) + L" " + std::to_wstring(p.y); }

class ProfileControls : public ::testing::Test {
protected:
    // Registers the common control classes once for the whole suite, before any window exists.
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    // Order matters: OLE, then the reference pictures, then the window with its own copies of the
    // images, then the child controls. Last, the pointer is parked at y 260, below every control,
    // so no control starts hovered.
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        const wchar_t *looks[4] = {L"n", L"o", L"d", L"s"};
        for (int i = 0; i < 4; ++i) {
            pictures[i] = std::make_unique<Picture>(SheetPath(looks[i]));
            ASSERT_TRUE(pictures[i]->loaded());
        }
        ASSERT_TRUE(window.Load());
        // The owner-drawn button gets control id 0. Its four looks are cut from the same rectangle
        // of each image, so a correct draw matches the pictures exactly there.
        auto make = [&](CProfileMenuBtn &b, const CRect &r) {
            ASSERT_TRUE(b.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &window, 0));
            b.SetImages(r.left, r.top, r.Width(), r.Height(), window.images[0].get(), window.images[1].get(),
                        window.images[2].get(), window.images[3].get());
        };
        make(button, kButtonRect);
        make(captioned, kCaptionRect);
        for (int i = 0; i < 2; ++i) {
            // Edits also get id 0 and receive only the normal and over images, cut at their own
            // rectangles.
            ASSERT_TRUE(edits[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, kEditRects[i], &window, 0));
            edits[i].SetImages(window.images[0].get(), window.images[1].get(), kEditRects[i].left, kEditRects[i].top,
                               kEditRects[i].Width(), kEditRects[i].Height());
        }
        // The pump afterwards gives the controls time to paint their first state.
        ASSERT_TRUE(Xdo(L"mousemove 300 260 sleep 0.2"));
        Pump(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        // Destroying the window also destroys its child controls, before OLE is shut down.
        window.DestroyWindow();
        ::OleUninitialize();
    }
    // The pixels of `rect` that differ from the picture `look`, once the screen shows that
    // part of it (10 s at most: the window may not have drawn it yet).
    int Differing(const wchar_t *shot, int look, const CRect &rect)
    {
        // Offsets 0,0: the screenshot and the picture share an origin, and only `rect` is
        // compared.
        auto differing = [&](const Picture &s) { return skintest::DifferingPixels(s, 0, 0, *pictures[look], rect); };
        // Shots are retaken until none differ or time runs out. The last shot is counted again, so
        // a nonzero result is what still differed.
        auto screen = skintest::ScreenshotShowing(shot, [&](const Picture &s) { return differing(s) == 0; });
        EXPECT_TRUE(screen->loaded());
        // -1 marks an unreadable screenshot and cannot be confused with a pixel count.
        if (!screen->loaded()) return -1;
        return differing(*screen);
    }
    void Repaint(CWnd &w)
    {
        // RDW_ERASE makes the control erase as well as paint; the pump then lets WM_PAINT arrive.
        w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        Pump(std::chrono::milliseconds(200));
    }

    // Declared first, so GDI+ starts before, and ends after, every picture and control that uses
    // it.
    skintest::GdiplusSession gdiplus;
    std::unique_ptr<Picture> pictures[4];
    SheetWindow window;
    CProfileMenuBtn button, captioned;
    CSkinEdit edits[2];
};

// Indexes for pictures and window.images: normal, over, down, selected.
enum { N, O, D, S };

TEST_F(ProfileControls, MenuButtonShowsThePictureItsFlagsChoose)
{
    // All six pairs of looks differ in more than 50 pixels of the button. An exact match with one
    // look therefore rules out the other three.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) ASSERT_GT(skintest::DifferingPixels(*pictures[a], 0, 0, *pictures[b], kButtonRect), 50);
    // By the table, selected beats hover and down, and hover beats down. For example, {1,0,1},
    // down with hover, expects O.
    struct Case { int down, selected, hover, look; } cases[] = {
        {0, 0, 0, N}, {1, 0, 0, D}, {0, 1, 0, S}, {0, 0, 1, O}, {0, 1, 1, S}, {1, 0, 1, O}, {1, 1, 1, S},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.down << c.selected << c.hover);
        // The flags are set directly and seen only after the repaint; the pointer takes no part.
        button.showDown = c.down;
        button.showSelected = c.selected;
        button.showHover = c.hover;
        Repaint(button);
        EXPECT_EQ(Differing(L"profile_button_flags", c.look, kButtonRect), 0);
    }
}

TEST_F(ProfileControls, MenuButtonClicksOnThePressAndItsLookIgnoresThePointer)
{
    const CPoint centre = kButtonRect.CenterPoint();
    // --sync waits until the pointer is at (95, 83) before the shot.
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(centre)));
    EXPECT_EQ(Differing(L"profile_button_hovered", N, kButtonRect), 0);
    // Cleared after the move, so only the press can add a command.
    window.commands.clear();
    ASSERT_TRUE(Xdo(L"mousedown 1"));
    // The command must already be there after mousedown, before any release.
    ASSERT_EQ(window.commands.size(), 1u);
    // Control id 0 is in the low word and BN_CLICKED in the high word; lParam is the button's own
    // handle.
    EXPECT_EQ(window.commands[0].first, MAKEWPARAM(0, BN_CLICKED));
    EXPECT_EQ(window.commands[0].second, reinterpret_cast<LPARAM>(button.m_hWnd));
    // Still normal while pressed, because only the flags choose the look.
    EXPECT_EQ(Differing(L"profile_button_pressed", N, kButtonRect), 0);
    ASSERT_TRUE(Xdo(L"mouseup 1"));
    EXPECT_EQ(window.commands.size(), 1u);
    // After release, no window may still hold the mouse capture.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ProfileControls, MenuButtonCaptionStartsThreePixelsInInItsColour)
{
    // Pure red lets caption pixels be told from the picture by exact colour.
    captioned.textColor = RGB(255, 0, 0);
    captioned.SetText(L"Wide caption", 0, 1);
    // The pump gives the button time to repaint with its caption.
    Pump(std::chrono::milliseconds(300));
    auto screen = skintest::TakeScreenshot(L"profile_button_caption");
    ASSERT_TRUE(screen->loaded());
    // Columns run left to right and each column top to bottom, so firstX is the leftmost column
    // that departs from the normal picture.
    int firstX = -1, reds = 0;
    for (int x = kCaptionRect.left; x < kCaptionRect.right; ++x)
        for (int y = kCaptionRect.top; y < kCaptionRect.bottom; ++y)
            if (screen->pixel(x, y) != pictures[N]->pixel(x, y)) {
                if (firstX < 0) firstX = x;
                reds += screen->pixel(x, y) == RGB(255, 0, 0);
            }
    // With left 332, the first changed column must lie between 335 and 337.
    EXPECT_GE(firstX - kCaptionRect.left, 3);
    EXPECT_LE(firstX - kCaptionRect.left, 5);
    // More than 10 exactly red pixels show that the caption is drawn in textColor.
    EXPECT_GT(reds, 10);
}

TEST_F(ProfileControls, EditReportsEachFocusChangeOnceAndIsWhiteWhileFocused)
{
    // A selected edit that is not focused must show the over picture, as the start check below
    // expects.
    edits[1].selected = 1;
    Repaint(edits[0]);
    Repaint(edits[1]);
    // Away from the text: the left half of each edit is empty.
    const CRect probe0(kEditRects[0].left + 60, kEditRects[0].top + 2, kEditRects[0].right - 4, kEditRects[0].bottom - 2);
    const CRect probe1(kEditRects[1].left + 60, kEditRects[1].top + 2, kEditRects[1].right - 4, kEditRects[1].bottom - 2);
    EXPECT_EQ(Differing(L"profile_edits_start", N, probe0), 0);
    EXPECT_EQ(Differing(L"profile_edits_start_selected", O, probe1), 0);

    window.notifications.clear();
    // Clicking edit 0 must give exactly one report: wParam 0x01000000 with edit 0's handle.
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(kEditRects[0].CenterPoint()) + L" click 1"));
    ASSERT_EQ(window.notifications.size(), 1u);
    EXPECT_EQ(window.notifications[0].first, 0x01000000u);
    EXPECT_EQ(window.notifications[0].second, reinterpret_cast<LPARAM>(edits[0].m_hWnd));
    auto screen = skintest::TakeScreenshot(L"profile_edit_focused");
    // Samples every 7th pixel of the row 3 below the probe's top. Each must be white while the
    // edit is focused.
    for (int x = probe0.left; x < probe0.right; x += 7)
        EXPECT_EQ(screen->pixel(x, probe0.top + 3), RGB(255, 255, 255)) << x;

    window.notifications.clear();
    // Moving focus must give two reports in order: 0x02000000 from edit 0, then 0x01000000 from
    // edit 1.
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(kEditRects[1].CenterPoint()) + L" click 1"));
    ASSERT_EQ(window.notifications.size(), 2u);
    EXPECT_EQ(window.notifications[0], std::make_pair(WPARAM(0x02000000), reinterpret_cast<LPARAM>(edits[0].m_hWnd)));
    EXPECT_EQ(window.notifications[1], std::make_pair(WPARAM(0x01000000), reinterpret_cast<LPARAM>(edits[1].m_hWnd)));
    // The first edit shows its picture again at once; the second is white although selected.
    EXPECT_EQ(Differing(L"profile_edit_focus_moved", N, probe0), 0);
    screen = skintest::TakeScreenshot(L"profile_edit_focus_moved_white");
    // One pixel, 10 in from probe1's left edge, stands for the focused edit's white fill.
    EXPECT_EQ(screen->pixel(probe1.left + 10, probe1.top + 3), RGB(255, 255, 255));
}

TEST_F(ProfileControls, EditTextIsDarkGreenInEveryState)
{
    // The checks below need more than 10 pixels of kTextColor inside each edit.
    for (CSkinEdit &edit : edits) edit.SetWindowText(L"WWWW");
    edits[1].selected = 1;
    ::SetFocus(window.m_hWnd);
    Repaint(edits[0]);
    Repaint(edits[1]);
    auto unfocused = skintest::TakeScreenshot(L"profile_edit_text");
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(kEditRects[0].CenterPoint()) + L" click 1"));
    auto focused = skintest::TakeScreenshot(L"profile_edit_text_focused");
    // Only exact matches with kTextColor count; blended edge pixels do not.
    auto greens = [](const Picture &p, const CRect &r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += p.pixel(x, y) == CSkinEdit::kTextColor;
        return count;
    };
    EXPECT_GT(greens(*unfocused, kEditRects[0]), 10);  // normal picture
    EXPECT_GT(greens(*unfocused, kEditRects[1]), 10);  // selected picture
    EXPECT_GT(greens(*focused, kEditRects[0]), 10);    // white
}

}  // namespace
