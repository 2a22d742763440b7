// The about box's link helpers: the failure texts, the web-page command line built
// for the fallback opening, and the registry's default values; and the link control
// itself in a real window under the X display's pointer, in both underline modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <windows.h>

#include "hyper_link.h"
#include "in_process_input.h"
#include "skin_screen.h"
#include "test_process.h"

namespace {

constexpr const wchar_t *kPrefix = L"Unable to open hyperlink:\n\n";

TEST(HyperLinkErrorMessage, NamesTheFailureOfEachResultCode)
{
    struct Case {
        int code;
        const wchar_t *text;
    };
    const Case cases[] = {
        {0, L"The operating system is out\nof memory or resources."},
        {2, L"The specified file was not found."},
        {11, L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, L"A sharing violation occurred. "},
        {31, L"There is no application associated\nwith the given filename extension."},
        {32, L"The specified dynamic-link library was not found."},
        {4, L"Unknown Error (4) occurred."},
        {-7, L"Unknown Error (-7) occurred."},
        {33, L"Unknown Error (33) occurred."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(std::wstring(HyperLinkErrorMessage(c.code)), std::wstring(kPrefix) + c.text) << c.code;
}

TEST(BuildWebPageCommand, CutsTheHandlerBeforeItsArgumentAndAppendsTheAddress)
{
    struct Case {
        const wchar_t *handler;
        const wchar_t *expected;
    };
    const Case cases[] = {
        {L"\"C:\\b\\browser.exe\" -nohome \"%1\" -x", L"\"C:\\b\\browser.exe\" -nohome  https://a.example/"},
        {L"C:\\b\\browser.exe %1", L"C:\\b\\browser.exe  https://a.example/"},
        {L"C:\\b\\browser.exe -url %1 \"%1\"", L"C:\\b\\browser.exe -url %1  https://a.example/"},
        {L"C:\\b\\browser.exe", L"C:\\b\\browser.exe https://a.example/"},
    };
    for (const Case &c : cases) {
        wchar_t line[kCommandLineChars];
        ASSERT_TRUE(BuildWebPageCommand(c.handler, L"https://a.example/", line)) << c.handler;
        EXPECT_STREQ(line, c.expected);
    }
}

TEST(BuildWebPageCommand, RefusesACommandLineLongerThanItsBuffer)
{
    const std::wstring handler = L"C:\\b\\browser.exe \"%1\"";  // cut to 17 characters, then a space
    const std::size_t room = kCommandLineChars - 1 - 18;
    wchar_t line[kCommandLineChars];
    const std::wstring fits = L"https://" + std::wstring(room - 8, L'a');
    ASSERT_TRUE(BuildWebPageCommand(handler.c_str(), fits.c_str(), line));
    EXPECT_EQ(std::wstring(line).size(), kCommandLineChars - 1);
    const std::wstring tooLong = fits + L"b";
    line[0] = L'x';
    EXPECT_FALSE(BuildWebPageCommand(handler.c_str(), tooLong.c_str(), line));
    EXPECT_EQ(line[0], L'\0');
}

class ReadRegistryDefaultTest : public ::testing::Test {
protected:
    static constexpr const wchar_t *kKey = L"Software\\Tavro\\Q9 test\\registry default";
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9 test"); }
    HKEY keyWith(DWORD type, const void *data, DWORD size)
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (data) ::RegSetValueExW(key, nullptr, 0, type, static_cast<const BYTE *>(data), size);
        return key;
    }
    // The key was closed: a closed handle answers no more queries.
    static bool closed(HKEY key) { return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS; }
};

TEST_F(ReadRegistryDefaultTest, ReadsAStringOfUpTo260BytesAndClosesTheKey)
{
    wchar_t buffer[kRegistryDefaultBytes / 2 + 1];
    const std::wstring name = L"htmlfile";
    HKEY key = keyWith(REG_SZ, name.c_str(), static_cast<DWORD>((name.size() + 1) * 2));
    ASSERT_TRUE(ReadRegistryDefault(key, buffer));
    EXPECT_STREQ(buffer, L"htmlfile");
    EXPECT_TRUE(closed(key));

    // 129 characters and the zero: 260 bytes, the most that is read.
    const std::wstring full(129, L'c');
    key = keyWith(REG_SZ, full.c_str(), 260);
    ASSERT_TRUE(ReadRegistryDefault(key, buffer));
    EXPECT_EQ(std::wstring(buffer), full);
}

TEST_F(ReadRegistryDefaultTest, FailsOnAMissingLongOrNonStringValue)
{
    wchar_t buffer[kRegistryDefaultBytes / 2 + 1];
    const std::wstring tooLong(200, L'c');
    const DWORD number = 7;
    struct Case {
        const char *name;
        DWORD type;
        const void *data;
        DWORD size;
    };
    const Case cases[] = {
        {"missing", REG_SZ, nullptr, 0},
        {"too long", REG_SZ, tooLong.c_str(), 402},
        {"one character too long", REG_SZ, tooLong.c_str(), 262},
        {"number", REG_DWORD, &number, 4},
    };
    for (const Case &c : cases) {
        HKEY key = keyWith(c.type, c.data, c.size);
        buffer[0] = L'x';
        EXPECT_FALSE(ReadRegistryDefault(key, buffer)) << c.name;
        EXPECT_EQ(buffer[0], L'\0') << c.name;
        EXPECT_TRUE(closed(key)) << c.name;
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9 test");
    }
}

// ---- the control in a window ---------------------------------------------------------

constexpr COLORREF kNormal = RGB(0, 0, 0xEE), kHover = RGB(0xFF, 0, 0);

// A white popup that holds one link, as the about box holds its static controls: it
// paints its picture (here plain white) on every paint, the link's text goes on top.
class LinkHost : public CWnd {
protected:
    BOOL OnEraseBkgnd(CDC *) { return TRUE; }
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(255, 255, 255));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LinkHost, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class HyperLinkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skintest::XdotoolPumping(L"mousemove 5 1000"));
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"link test", WS_POPUP | WS_VISIBLE, 200, 200, 400, 80, nullptr, nullptr));
        HWND control = ::CreateWindowExW(0, L"STATIC", L"https://link.example/a/longer/page", WS_CHILD | WS_VISIBLE,
                                         20, 20, 240, 20, host.m_hWnd, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ASSERT_TRUE(link.SubclassWindow(control));
        host.RedrawWindow();
        skintest::PumpWithPreTranslate(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        if (link.IsWindow()) link.DestroyWindow();
        if (host.IsWindow()) host.DestroyWindow();
    }

    // The link's rectangle on the screen, and the rows under it an underline could reach.
    CRect onScreen() const
    {
        CRect r;
        link.GetWindowRect(&r);
        return r;
    }
    // The widest run of `colour` in one row of `r` on `shot`.
    static int widestRun(const skintest::Picture &shot, const CRect &r, COLORREF colour)
    {
        int widest = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left, run = 0; x < r.right; ++x) {
                run = shot.pixel(x, y) == colour ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        return widest;
    }
    static int count(const skintest::Picture &shot, const CRect &r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += shot.pixel(x, y) == colour;
        return n;
    }
    // Screenshots, pumping between them, until one shows what `done` asks (10 s at most);
    // that one is kept in `shot`.
    bool screenUntil(const wchar_t *name, const std::function<bool(const skintest::Picture &)> &done)
    {
        return testsupport::PumpUntil(
            [&] {
                shot = skintest::TakeScreenshot(name);
                return shot->loaded() && done(*shot);
            },
            std::chrono::seconds(10));
    }
    bool moveTo(POINT p)
    {
        return skintest::XdotoolPumping(L"mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y));
    }

    skintest::GdiplusSession gdiplus;
    LinkHost host;
    CHyperLink link;
    std::unique_ptr<skintest::Picture> shot;
};

// Mode -1 (the control's own default) underlines the text while the pointer is over it;
// mode 2 (the about box's) never does. Leaving the link takes the underline away again.
TEST_F(HyperLinkWindow, UnderlinedUnderThePointerOnlyInItsDefaultMode)
{
    struct Case {
        int mode;
        bool underlinedWhileHovered;
    };
    const Case cases[] = {{-1, true}, {2, false}};
    EXPECT_EQ(link.m_underlineMode, -1) << "the control's default";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        link.m_underlineMode = c.mode;
        const CRect text = onScreen();
        CRect band = text;  // the text and the rows just under it
        band.bottom += 3;
        ASSERT_TRUE(screenUntil(L"hyper_link_plain", [&](const skintest::Picture &s) {
            return count(s, text, kNormal) > 10 && count(s, band, kHover) == 0;
        })) << "the link does not show in its normal colour";
        EXPECT_LT(widestRun(*shot, band, kNormal), text.Width() / 2) << "underlined before the pointer came";

        ASSERT_TRUE(moveTo(text.CenterPoint()));
        ASSERT_TRUE(screenUntil(L"hyper_link_hovered", [&](const skintest::Picture &s) {
            return count(s, text, kHover) > 10 && count(s, text, kNormal) == 0;
        })) << "no hover colour";
        EXPECT_EQ(link.m_isHovering, 1);
        const int run = widestRun(*shot, band, kHover);
        if (c.underlinedWhileHovered)
            EXPECT_GE(run, text.Width() * 3 / 4) << "no underline under the pointer";
        else
            EXPECT_LT(run, text.Width() / 2) << "underlined";

        // Off the link onto the host: the display tells the program only of moves over
        // its own windows.
        ASSERT_TRUE(moveTo({text.left + 10, text.bottom + 25}));
        EXPECT_TRUE(screenUntil(L"hyper_link_left", [&](const skintest::Picture &s) {
            return count(s, band, kHover) == 0 && count(s, text, kNormal) > 10;
        })) << "still hovering";
        EXPECT_LT(widestRun(*shot, band, kNormal), text.Width() / 2) << "the underline stayed";
    }
}

}  // namespace
