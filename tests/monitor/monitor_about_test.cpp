// The about box of the real Q9Mon.exe, opened by posting its command to the hidden
// window and used with the real mouse of the X display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

#include "about_dlg.h"
#include "about_ids.h"
#include "dialog_layouts.h"
#include "geometry.h"
#include "hyper_link.h"
#include "kb_control_codes.h"
#include "language_texts.h"
#include "layout_rects.h"
#include "text_reference.h"
#include "monitor_fixture.h"
#include "monitor_ids.h"
#include "skin_screen.h"
#include "xdotool_input.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

using skintest::Picture;

// Exact colour of a link at rest; countColour only counts pixels equal to it, so antialiased edge
// pixels in other shades are not counted.
constexpr COLORREF kGrey = RGB(0x94, 0x94, 0x94);
// Exact colour a link is expected to take under the pointer, counted the same way as kGrey.
constexpr COLORREF kHover = RGB(0xEE, 0x72, 0x0E);

// The box's layout as written out by hand (tests/fixtures), not the program's constants.
const fixture::Box &AboutButton(const char *name)
{
    // Linear search of the hand-written fixture by name; the first entry with that name wins.
    for (const fixture::Box &b : fixture::kAboutButtons)
        if (std::string(b.name) == name) return b;
    // Throws with the missing name; because kOkRect and kCloseRect call this during static
    // initialisation, a missing name ends the program before any test runs.
    throw std::logic_error(name);
}
// Each coordinate repeats the lookup; the rectangle is in the box's client coordinates, as the
// fixture writes it.
const RECT kOkRect{AboutButton("OK").left, AboutButton("OK").top, AboutButton("OK").right, AboutButton("OK").bottom};
const RECT kCloseRect{AboutButton("close").left, AboutButton("close").top, AboutButton("close").right,
                      AboutButton("close").bottom};
// Index 0 is taken as the site link and index 1 as the forum link, so the order of
// fixture::kAboutLinks matters.
const fixture::LinkPlace &kSiteLink = fixture::kAboutLinks[0];
const fixture::LinkPlace &kForumLink = fixture::kAboutLinks[1];

// One value of HKEY_CLASSES_ROOT, put back as it was when the object goes.
class ClassesValue {
public:
    // Remembers whether the key existed and, if so, its default string, then writes the new value;
    // ok() reports whether that write succeeded.
    ClassesValue(std::wstring key, const std::wstring &value) : key_(std::move(key))
    {
        HKEY handle = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key_.c_str(), 0, KEY_QUERY_VALUE, &handle) == ERROR_SUCCESS) {
            existed_ = true;
            wchar_t buffer[1024] = {};
            // One wchar_t is kept back, so the zero-filled buffer stays terminated even if the
            // stored string has no terminator: 2048 bytes of buffer allow 2046 bytes of data. A
            // longer value makes the query fail, and previous_ stays empty.
            DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
            // Only a default value of type REG_SZ is remembered; any other type, or no default at
            // all, leaves previous_ empty.
            if (::RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ)
                previous_ = std::wstring(buffer);
            ::RegCloseKey(handle);
        }
        set(value);
    }
    // Three ways back: a remembered string is written again; a key this object created is deleted
    // with its whole subtree; an existing key without a readable string gets an empty default.
    ~ClassesValue()
    {
        if (previous_)
            set(*previous_);
        else if (!existed_)
            ::RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str());
        else
            ::RegSetValueW(HKEY_CLASSES_ROOT, key_.c_str(), REG_SZ, L"", 0);
    }
    // Copying is forbidden so that each key is restored only once.
    ClassesValue(const ClassesValue &) = delete;
    ClassesValue &operator=(const ClassesValue &) = delete;
    // True only when the last set() both created or opened the key and wrote the value.
    bool ok() const { return ok_; }

private:
    // Creates the key if needed and writes its default value; the size includes the terminator, so
    // "abc" is written as 4 characters, which is 8 bytes.
    void set(const std::wstring &value)
    {
        HKEY handle = nullptr;
        ok_ = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                                nullptr) == ERROR_SUCCESS &&
              ::RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        // The handle is closed only when creation produced one, even if the value write failed.
        if (handle) ::RegCloseKey(handle);
    }
    // Path below HKEY_CLASSES_ROOT, such as "https\\shell\\open\\command".
    std::wstring key_;
    // Set when the key could be opened before the first write; it decides between deletion and an
    // empty default in the destructor.
    bool existed_ = false;
    bool ok_ = false;
    // Empty when there was no REG_SZ default to bring back.
    std::optional<std::wstring> previous_;
};

// Runs the real monitor and drives its about box with the X display's pointer through xdotool,
// then checks results against screenshots and the skin pictures.
class MonitorAboutTest : public MonitorProgramTest {
protected:
    void SetUp() override
    {
        MonitorProgramTest::SetUp();
        // An ASSERT inside the base SetUp only leaves that function, so the failure is checked
        // here before going on.
        if (HasFatalFailure()) return;
        // The pointer rests away from where the box opens.
        ASSERT_EQ(testsupport::RunXdotool(L"mousemove 5 1000"), 0);
        // The box's picture at rest and its mouse-over picture; the tests compare screen pixels
        // against them. The GDI+ session member already exists here, because members are
        // constructed before SetUp.
        normal = std::make_unique<Picture>(skintest::SkinsFolder() + L"about_n.png");
        over = std::make_unique<Picture>(skintest::SkinsFolder() + L"about_o.png");
        ASSERT_TRUE(normal->loaded() && over->loaded());
    }

    // Posts the about command and waits for the box; nullptr when none came.
    HWND openAbout()
    {
        // The command is posted, not sent, so the test keeps pumping its own messages while the
        // monitor runs the box's modal loop.
        EXPECT_TRUE(::PostMessageW(monitorWindow, WM_COMMAND, ID_TRAY_ABOUT, 0));
        HWND box = nullptr;
        testsupport::PumpUntil(
            [&] {
                // A box is the first visible window of dialog class "#32770" belonging to the
                // monitor's process; if none appears within 10 s, box stays nullptr.
                const auto boxes = testsupport::VisibleProcessWindows(monitorProcess->id(), L"#32770");
                box = boxes.empty() ? nullptr : boxes.front();
                return box != nullptr;
            },
            10s);
        // Waits a little longer after the box appears, so that the first screenshots see it
        // painted.
        testsupport::PumpMessages(400ms);  // painted
        return box;
    }
    // Screen position of a point of the box's client area.
    static POINT onScreen(HWND box, POINT client)
    {
        ::ClientToScreen(box, &client);
        return client;
    }
    // Moves the pointer, then runs `then` in the same xdotool call (for example "click 1");
    // returns true when xdotool exits with 0.
    static bool moveTo(POINT screen, const std::wstring &then = L"")
    {
        return testsupport::RunXdotool(L"mousemove " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y) +
                                       L" " + then) == 0;
    }
    // The box is gone and the monitor still runs.
    void expectClosed(HWND box)
    {
        // Waits up to 5 s for the window to be destroyed, then checks without waiting that the
        // monitor process has not ended.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !::IsWindow(box); }, 5s)) << "the box did not end";
        EXPECT_FALSE(monitorEnded(0ms));
    }
    // The link control's rectangle on the screen.
    static CRect linkRect(HWND box, int id)
    {
        // Screen coordinates, which match screenshot pixel coordinates because each screenshot
        // covers the whole screen.
        CRect r;
        ::GetWindowRect(::GetDlgItem(box, id), &r);
        return r;
    }
    // Counts exact matches over the half-open rectangle; right and bottom are excluded.
    static int countColour(const Picture &shot, const CRect &r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += shot.pixel(x, y) == colour;
        return n;
    }
    // The widest run of `colour` in one row of `r`.
    static int widestRun(const Picture &shot, const CRect &r, COLORREF colour)
    {
        // Runs restart at each row, so a row of grey, hover, hover, grey, hover gives 2.
        int widest = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            int run = 0;
            for (int x = r.left; x < r.right; ++x) {
                run = shot.pixel(x, y) == colour ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return widest;
    }
    // Takes screenshots until `done` holds for one of them (or 10 s pass).
    bool screenUntil(const std::wstring &name, const std::function<bool(const Picture &)> &done)
    {
        // A new screenshot is taken on every poll; a shot that fails to load counts as not done.
        // The result is false if 10 s pass.
        return testsupport::PumpUntil(
            [&] {
                auto shot = skintest::TakeScreenshot(name);
                return shot->loaded() && done(*shot);
            },
            10s);
    }
    // The visible boxes of the monitor other than `box`: message boxes.
    std::vector<HWND> otherBoxes(HWND box)
    {
        // Every other visible dialog of the monitor, which here can only be a message box.
        std::vector<HWND> others;
        for (HWND w : testsupport::VisibleProcessWindows(monitorProcess->id(), L"#32770"))
            if (w != box) others.push_back(w);
        return others;
    }

    // Set in SetUp; the tests read them for size and pixel comparisons.
    std::unique_ptr<Picture> normal, over;
    skintest::GdiplusSession gdiplus;
};

// The box should have no caption, be owned by the hidden window, match the picture's size and sit
// centred.
TEST_F(MonitorAboutTest, CommandOpensTheBoxCentredAtThePicturesSizeOverItsPicture)
{
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr) << "no about box";
    EXPECT_EQ(::GetWindow(box, GW_OWNER), monitorWindow);
    EXPECT_FALSE(::GetWindowLongPtrW(box, GWL_STYLE) & WS_CAPTION);
    CRect frame;
    ::GetWindowRect(box, &frame);
    EXPECT_EQ(frame.Width(), normal->width());
    EXPECT_EQ(frame.Height(), normal->height());
    // Centring uses the full-screen client area, with integer division; for example, a width of
    // 1024 and a picture of 400 give a left edge of 312.
    EXPECT_EQ(frame.left, (::GetSystemMetrics(SM_CXFULLSCREEN) - normal->width()) / 2);
    EXPECT_EQ(frame.top, (::GetSystemMetrics(SM_CYFULLSCREEN) - normal->height()) / 2);

    // The links: moved to their places, fitted to their addresses.
    struct Link {
        int id;
        POINT at;
        const wchar_t *address;
    };
    // Both links are checked for their text, their top-left corner in client coordinates and a
    // size smaller than the fixture's first size.
    for (const Link &link : {Link{IDC_ABOUT_SITE_LINK, {kSiteLink.x, kSiteLink.y}, WEBSITE_ADDRESS},
                             Link{IDC_ABOUT_FORUM_LINK, {kForumLink.x, kForumLink.y}, FORUM_ADDRESS}}) {
        HWND control = ::GetDlgItem(box, link.id);
        ASSERT_NE(control, nullptr);
        wchar_t text[128] = {};
        ::GetWindowTextW(control, text, 128);
        EXPECT_STREQ(text, link.address);
        CRect r = linkRect(box, link.id);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT *>(&r), 2);
        EXPECT_EQ(r.TopLeft().x, link.at.x);
        EXPECT_EQ(r.TopLeft().y, link.at.y);
        EXPECT_GT(r.Width(), 40);
        EXPECT_LT(r.Width(), kSiteLink.firstWidth) << "fitted to its text";
        EXPECT_LT(r.Height(), kSiteLink.firstHeight);
    }

    // Where the program writes nothing, the screen shows the normal picture: the top with
    // the close button, the bottom row beside the OK caption.
    CRect client;
    ::GetClientRect(box, &client);
    const POINT origin = onScreen(box, {0, 0});
    const CRect ok(kOkRect);
    // Client-area bands where the screen must equal about_n.png pixel for pixel; each end of the
    // OK button keeps 20 px clear of its caption.
    const CRect plain[] = {
        CRect(0, 0, client.right, 68),                       // title, mark, close button
        CRect(0, 152, ok.left, client.bottom),               // left of OK
        CRect(ok.left, ok.top, ok.left + 20, ok.bottom),     // OK's left end
        CRect(ok.right - 20, ok.top, ok.right, ok.bottom),   // OK's right end
        CRect(ok.right, 152, client.right, client.bottom),   // right of OK
    };
    // Once the box has drawn its top and its first link.
    auto shot = skintest::ScreenshotShowing(L"monitor_about_box", [&](const Picture &s) {
        // Polls until the top band matches and the site link shows more than 10 grey pixels, so
        // the checks below do not run against a half-painted box.
        return skintest::DifferingPixels(s, origin.x, origin.y, *normal, plain[0]) == 0 &&
               countColour(s, linkRect(box, IDC_ABOUT_SITE_LINK), kGrey) > 10;
    });
    ASSERT_TRUE(shot->loaded());
    // The plain regions must show zero differing pixels against the normal picture.
    for (const CRect &r : plain) EXPECT_EQ(skintest::DifferingPixels(*shot, origin.x, origin.y, *normal, r), 0);
    // The grey texts and links are drawn over the plain part.
    EXPECT_GT(skintest::DifferingPixels(*shot, origin.x, origin.y, *normal, CRect(15, 70, 330, 150)), 100);
    EXPECT_GT(countColour(*shot, linkRect(box, IDC_ABOUT_SITE_LINK), kGrey), 10);
    // The OK caption sits in its middle.
    EXPECT_GT(skintest::DifferingPixels(*shot, origin.x, origin.y, *normal,
                                        CRect(ok.left + 20, ok.top + 5, ok.right - 20, ok.bottom - 5)),
              10);

    // The close button lights up under the pointer with its cut of the mouse-over picture.
    const CRect close(kCloseRect);
    // Hovering uses the close rectangle's centre, converted from client coordinates to screen
    // coordinates.
    ASSERT_TRUE(moveTo(onScreen(box, close.CenterPoint())));
    EXPECT_TRUE(screenUntil(L"monitor_about_close_hover", [&](const Picture &s) {
        return skintest::DifferingPixels(s, origin.x, origin.y, *over, close) == 0;
    }));
    // Checks that the two pictures really differ inside the close rectangle; without it, the match
    // above would prove nothing about the hover.
    EXPECT_GT(skintest::DifferingPixels(*normal, 0, 0, *over, close), 50);
}

TEST_F(MonitorAboutTest, OkAndCloseEndTheBoxAndAPressOnThePictureDragsIt)
{
    startMonitor();
    for (const RECT &button : {kOkRect, kCloseRect}) {
        // The button's left edge tells the two passes apart in failure messages.
        SCOPED_TRACE(button.left);
        HWND box = openAbout();
        ASSERT_NE(box, nullptr);
        // The move and the click happen in one xdotool call.
        ASSERT_TRUE(moveTo(onScreen(box, CRect(button).CenterPoint()), L"click 1"));
        expectClosed(box);
    }

    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    CRect before;
    ::GetWindowRect(box, &before);
    // The grip is client point (200, 40) on the picture, taken as a point that is neither a button
    // nor a link.
    const POINT grip = onScreen(box, {200, 40});
    // The drag is made in two steps of (30, 20) with pauses, so the box sees the motions between
    // press and release; the total offset is (60, 40).
    ASSERT_EQ(testsupport::RunXdotool(L"mousemove " + std::to_wstring(grip.x) + L" " + std::to_wstring(grip.y) +
                                      L" mousedown 1 sleep 0.2 mousemove " + std::to_wstring(grip.x + 30) + L" " +
                                      std::to_wstring(grip.y + 20) + L" sleep 0.2 mousemove " +
                                      std::to_wstring(grip.x + 60) + L" " + std::to_wstring(grip.y + 40) +
                                      L" sleep 0.2 mouseup 1"),
              0);
    CRect after;
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] {
            ::GetWindowRect(box, &after);
            // The window must move by exactly the pointer's offset.
            return after.left == before.left + 60 && after.top == before.top + 40;
        },
        5s))
        << "moved to " << after.left << "," << after.top << " from " << before.left << "," << before.top;
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_TRUE(::IsWindowVisible(box));
    // A press on the picture must not open a message box.
    EXPECT_TRUE(otherBoxes(box).empty());
}

TEST_F(MonitorAboutTest, HoveredLinkTurnsOrangeWithoutUnderlineAndGreyAgainWhenLeft)
{
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    for (int id : {IDC_ABOUT_SITE_LINK, IDC_ABOUT_FORUM_LINK}) {
        SCOPED_TRACE(id);
        const CRect link = linkRect(box, id);
        // The rectangle reaches 3 px below the link, to take in an underline drawn just under the
        // text.
        CRect below = link;  // where an underline could reach
        below.bottom += 3;
        ASSERT_TRUE(moveTo(link.CenterPoint()));
        EXPECT_TRUE(screenUntil(L"monitor_about_link_hover", [&](const Picture &s) {
            return countColour(s, link, kHover) > 10 && countColour(s, link, kGrey) == 0;
        })) << "no hover colour";
        auto shot = skintest::TakeScreenshot(L"monitor_about_link_hover");
        ASSERT_TRUE(shot->loaded());
        // An underline would span the text; the widest hover-coloured row must stay under half the
        // link's width, so a 120 px link allows runs of at most 59.
        EXPECT_LT(widestRun(*shot, below, kHover), link.Width() / 2) << "underlined";

        // The resting point is 30 px left of and 25 px below the link, outside it.
        ASSERT_TRUE(moveTo({link.left - 30, link.bottom + 25}));
        EXPECT_TRUE(screenUntil(L"monitor_about_link_left", [&](const Picture &s) {
            return countColour(s, link, kHover) == 0 && countColour(s, link, kGrey) > 10;
        })) << "still hovering";
    }
    // Hovering alone must not open anything.
    EXPECT_TRUE(otherBoxes(box).empty()) << "a hover opens nothing";
}

// The hover colour's antialiased edges must not stay behind under the grey text.
TEST_F(MonitorAboutTest, LeavingALinkRestoresExactlyThePictureItHadBeforeTheHover)
{
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    for (int id : {IDC_ABOUT_SITE_LINK, IDC_ABOUT_FORUM_LINK}) {
        SCOPED_TRACE(id);
        const CRect link = linkRect(box, id);
        CRect around = link;  // the link, the repainted strip under it and a margin
        // A negative deflate grows the rectangle by 4 px on each side, and the bottom then grows
        // by 10 more; a 100×16 link gives 108×34.
        around.DeflateRect(-4, -4);
        around.bottom += 10;
        std::unique_ptr<Picture> before;
        // Waits for the resting state, so that `before` holds the grey link rather than a leftover
        // hover.
        ASSERT_TRUE(screenUntil(L"monitor_about_link_before", [&](const Picture &s) {
            return countColour(s, link, kGrey) > 10 && countColour(s, link, kHover) == 0;
        }));
        before = skintest::TakeScreenshot(L"monitor_about_link_before");
        ASSERT_TRUE(before->loaded());

        ASSERT_TRUE(moveTo(link.CenterPoint()));
        ASSERT_TRUE(screenUntil(L"monitor_about_link_hover",
                                [&](const Picture &s) { return countColour(s, link, kHover) > 10; }));
        ASSERT_TRUE(moveTo({link.left - 30, link.bottom + 25}));
        int differing = -1;
        EXPECT_TRUE(screenUntil(L"monitor_about_link_after", [&](const Picture &s) {
            // Both pictures are full screenshots, so they are compared at offset (0, 0).
            differing = skintest::DifferingPixels(s, 0, 0, *before, around);
            return differing == 0;
        })) << differing << " pixels around the link differ from the picture before the hover";
    }
}

// The driver poll and the other timers run on while the box's own loop runs.
TEST_F(MonitorAboutTest, DriverEventsAreActedOnWhileTheBoxIsOpen)
{
    startMonitor();
    registerSettingsWindow(standIn.window());
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    // Offset 2 from the first profile event is expected to make profile 3 active, so `active`
    // counts from one.
    injectEvent(KBEVENT_PROFILE_FIRST + 2);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s));
    EXPECT_EQ(keyboardState().active, 3);
    EXPECT_TRUE(::IsWindowVisible(box));
}

// A copy of the program alone in a folder without skins, so the picture cannot load.
TEST_F(MonitorAboutTest, WithoutItsPictureTheBoxHasNoSizeAndSaysNothing)
{
    // A monitor in a folder without a skin folder.
    startMonitor(copyTestProgram(L"..\\dist\\Q9Mon.exe", L"Q9Mon.exe"));
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    CRect frame;
    ::GetWindowRect(box, &frame);
    EXPECT_EQ(frame.Width(), 0);
    EXPECT_EQ(frame.Height(), 0);
    // Gives the monitor time to show a message before checking that none appeared.
    testsupport::PumpMessages(300ms);
    EXPECT_TRUE(otherBoxes(box).empty()) << "a message was shown";
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    expectClosed(box);
}

// Clicking a link opens its address with the program registered for its class; the
// classes are pointed at a test program, or at nothing.
class MonitorAboutLinkTest : public MonitorAboutTest {
protected:
    void SetUp() override
    {
        MonitorAboutTest::SetUp();
        // As in the base fixture, stop here after a fatal failure in its SetUp.
        if (HasFatalFailure()) return;
        // A short path: the registry's commands are read 260 bytes at most. In the test
        // prefix's own drive, so that sessions side by side keep their own counts.
        mark.path = L"C:\\about browser.exe";
        ::CopyFileW((testsupport::TestsFolder() + L"monitor_mark_program.exe").c_str(), mark.path.c_str(), FALSE);
        ::DeleteFileW((mark.path + L".mark").c_str());
    }
    void TearDown() override
    {
        MonitorAboutTest::TearDown();
        ::DeleteFileW((mark.path + L".mark").c_str());
        ::DeleteFileW(mark.path.c_str());
    }
    // The quoted path, followed by the "%1" placeholder that the shell replaces with the address.
    std::wstring markCommand() const { return L"\"" + mark.path + L"\" \"%1\""; }
    // Clicks the site link; the message box it brings, if any.
    HWND clickSiteLink(HWND box)
    {
        // The move and the click happen in one xdotool call, at the centre of the site link.
        EXPECT_TRUE(moveTo(linkRect(box, IDC_ABOUT_SITE_LINK).CenterPoint(), L"click 1"));
        HWND message = nullptr;
        testsupport::PumpUntil(
            [&] {
                const auto others = otherBoxes(box);
                message = others.empty() ? nullptr : others.front();
                // Stops at the first sign of either result: a message box, or a run of the marking
                // program.
                return message != nullptr || mark.runs() > 0;
            },
            10s);
        // Waits a little longer, so that a late message box can still appear.
        testsupport::PumpMessages(300ms);
        return message;
    }
    // Its path points at the copied marking program; runs() is polled to learn how often that
    // program started.
    MarkProgram mark;
};

TEST_F(MonitorAboutLinkTest, OpenedLinkRunsTheRegisteredProgramAndStaysGrey)
{
    // The registry value is restored when the test body ends, before TearDown.
    ClassesValue https(L"https\\shell\\open\\command", markCommand());
    ASSERT_TRUE(https.ok());
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(clickSiteLink(box), nullptr) << "a message after a successful opening";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return mark.runs() == 1; }, 5s));
    const CRect link = linkRect(box, IDC_ABOUT_SITE_LINK);
    ASSERT_TRUE(moveTo({link.left - 30, link.bottom + 25}));
    // After the visit, the link must go back to grey once the pointer leaves it.
    EXPECT_TRUE(screenUntil(L"monitor_about_link_visited", [&](const Picture &s) {
        return countColour(s, link, kHover) == 0 && countColour(s, link, kGrey) > 10;
    }));
}

TEST_F(MonitorAboutLinkTest, WhenTheShellCannotOpenItTheWebPageProgramGetsTheAddress)
{
    // The https command points at a program that does not exist, so the shell fails; .htm is
    // pointed at a class whose open command is the marking program.
    ClassesValue https(L"https\\shell\\open\\command", L"\"C:\\no such folder\\browser.exe\" \"%1\"");
    ClassesValue htm(L".htm", L"Q9Test.WebPage");
    ClassesValue page(L"Q9Test.WebPage\\shell\\open\\command", markCommand());
    ASSERT_TRUE(https.ok() && htm.ok() && page.ok());
    // ShellExecuteW results of 32 or less mean failure; the test first makes sure the shell really
    // fails here, so the run must come from the .htm fallback.
    const int shell = static_cast<int>(reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", WEBSITE_ADDRESS, nullptr, nullptr, SW_SHOW)));
    ASSERT_LE(shell, 32) << "the shell still opens the address";
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(clickSiteLink(box), nullptr);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return mark.runs() == 1; }, 5s)) << "the web-page program did not run";
}

TEST_F(MonitorAboutLinkTest, LinkThatCannotBeOpenedBeepsAndSaysWhy)
{
    // Both the https command and the .htm class lead nowhere, so no program can open the address.
    ClassesValue https(L"https\\shell\\open\\command", L"\"C:\\no such folder\\browser.exe\" \"%1\"");
    ClassesValue htm(L".htm", L"Q9Test.NoSuchClass");
    ASSERT_TRUE(https.ok() && htm.ok());
    // What the shell answers here for the address, as the monitor will see it.
    const int shell = static_cast<int>(reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", WEBSITE_ADDRESS, nullptr, nullptr, SW_SHOW)));
    // The shell must fail here, so the monitor sees the same failure code that the expected
    // message is built from.
    ASSERT_LE(shell, 32);
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr);
    HWND message = clickSiteLink(box);
    ASSERT_NE(message, nullptr) << "no message";
    // The message box must be owned by the about box, not by the hidden window.
    EXPECT_EQ(::GetWindow(message, GW_OWNER), box);
    wchar_t caption[64] = {}, text[512] = {};
    ::GetWindowTextW(message, caption, 64);
    EXPECT_STREQ(caption, L"Q9Mon");
    ::GetDlgItemTextW(message, 0xFFFF, text, 512);
    // The text must match the message built from the same shell result the test obtained above.
    EXPECT_EQ(std::wstring(text), std::wstring(HyperLinkErrorMessage(shell))) << "shell result " << shell;
    // A failed opening must not start the marking program.
    EXPECT_EQ(mark.runs(), 0);

    ::PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !::IsWindow(message); }, 5s));
    // Closing the message must leave the about box open.
    EXPECT_TRUE(::IsWindowVisible(box)) << "the box stays";
}

TEST_F(MonitorAboutTest, ButtonsAndLinksSitAtTheirWrittenPlaces)
{
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr) << "no about box";
    const std::vector<skintest::ChildWindow> children = skintest::ChildWindows(box);
    std::vector<CRect> buttons;
    std::vector<POINT> links;
    for (const skintest::ChildWindow &c : children) {
        // Buttons give whole rectangles and static controls (the links) give only their corner;
        // any other child class counts as a failure.
        if (_wcsicmp(c.className.c_str(), L"Button") == 0) buttons.push_back(c.rect);
        else if (_wcsicmp(c.className.c_str(), L"Static") == 0) links.push_back(c.rect.TopLeft());
        else ADD_FAILURE() << "a child the layout does not have";
    }
    ASSERT_EQ(buttons.size(), std::size(fixture::kAboutButtons));
    for (const fixture::Box &b : fixture::kAboutButtons)
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), CRect(b.left, b.top, b.right, b.bottom)), 1) << b.name;
    ASSERT_EQ(links.size(), std::size(fixture::kAboutLinks));
    // Links are matched by their top-left corner only, because their size is fitted to the text.
    for (const fixture::LinkPlace &l : fixture::kAboutLinks)
        EXPECT_EQ(std::count_if(links.begin(), links.end(), [&](POINT p) { return p.x == l.x && p.y == l.y; }), 1)
            << l.name;
    ::PostMessageW(box, WM_CLOSE, 0, 0);
    expectClosed(box);
}

TEST_F(MonitorAboutTest, TextsAreDrawnInTheirWrittenBoxes)
{
    // Loads the shipped strings in the test process so that the reference is drawn with the same
    // texts; they are copied into `texts` before the tables are destroyed.
    ConstructLanguageTexts();
    LoadLanguageStrings(testsupport::DistFolder() + L"Strings.xml");
    const std::vector<std::wstring> texts = {GetLanguageText(L"MAIN", L"VERSION"), GetLanguageText(L"config", L"support"),
                                             GetLanguageText(L"config", L"discuss"),
                                             GetLanguageText(L"config", L"copyright")};
    DestroyLanguageTexts();
    // The order of `texts` must match fixture::kAboutTexts, because they are paired by index.
    ASSERT_EQ(texts.size(), std::size(fixture::kAboutTexts));
    std::vector<skintest::ReferenceText> drawn;
    for (size_t i = 0; i < texts.size(); ++i) {
        const fixture::TextBox &b = fixture::kAboutTexts[i];
        ASSERT_FALSE(texts[i].empty()) << b.name;
        drawn.push_back({texts[i], b.points, b.alignment, b.argb, static_cast<float>(b.x), static_cast<float>(b.y),
                         static_cast<float>(b.width), static_cast<float>(b.height)});
    }
    startMonitor();
    HWND box = openAbout();
    ASSERT_NE(box, nullptr) << "no about box";
    CRect client;
    ::GetClientRect(box, &client);
    const std::wstring background = skintest::SkinsFolder() + L"about_n.png";
    // One picture is rendered with the texts and one without them, both at the box's client size.
    const skintest::ReferencePicture reference(background, client.Width(), client.Height(), drawn);
    const skintest::ReferencePicture bare(background, client.Width(), client.Height(), {});
    ASSERT_TRUE(reference.rendered() && bare.rendered());
    const POINT origin = onScreen(box, {0, 0});
    auto boxOf = [](const fixture::TextBox &b) { return CRect(b.x, b.y, b.x + b.width, b.y + b.height); };
    std::unique_ptr<Picture> shot;
    // Polls for up to 5 s until every text box matches; the result is not asserted here, because
    // the loop below reports each box on its own.
    testsupport::PumpUntil(
        [&] {
            shot = skintest::TakeScreenshot(L"monitor_about_texts");
            if (!shot->loaded()) return false;
            for (const fixture::TextBox &b : fixture::kAboutTexts)
                if (skintest::DifferingPixels(*shot, origin.x, origin.y, reference, boxOf(b)) != 0) return false;
            return true;
        },
        5s);
    ASSERT_TRUE(shot && shot->loaded());
    for (const fixture::TextBox &b : fixture::kAboutTexts) {
        const CRect r = boxOf(b);
        // More than 10 pixels must differ from the bare picture, so an empty box cannot pass the
        // exact match that follows.
        EXPECT_GT(skintest::DifferingPixels(*shot, origin.x, origin.y, bare, r), 10) << b.name << ": no text shown";
        EXPECT_EQ(skintest::DifferingPixels(*shot, origin.x, origin.y, reference, r), 0)
            << b.name << " is not drawn as written";
    }
    ::PostMessageW(box, WM_CLOSE, 0, 0);
    expectClosed(box);
}

}  // namespace
}  // namespace monitortest
