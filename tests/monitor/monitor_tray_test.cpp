// The notification-area icon and its owner-drawn menu, clicked with the real mouse of
// the X display (xdotool) in Wine's own tray window.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>
#include "kb_control_codes.h"
#include "language_texts.h"
#include "monitor_fixture.h"
#include "remote_tooltip.h"
#include "tray_menu.h"
#include "shared_names.h"
#include "unique_handle.h"

using namespace std::chrono_literals;

// The average character width of the font selected into a device context, as the
// system's menus compute it; gdi32 exports it without a declaration in the headers.
extern "C" LONG WINAPI GdiGetCharDimensions(HDC dc, TEXTMETRICW *metrics, LONG *height);

namespace monitortest {
namespace {

// The menu's colours and sizes as written out by hand (tests/fixtures).
constexpr COLORREF kIconColumn = fixture::kMenuIconColumn;
constexpr COLORREF kTextArea = fixture::kMenuTextArea;

// What the system adds to an owner-drawn popup item's measured width: twice the average
// character width of the menu font.
int OwnerDrawnItemMargin()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return -1;
    HFONT font = ::CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    const LONG average = ::GdiGetCharDimensions(dc, nullptr, nullptr);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    return 2 * average;
}

// A 24-bit picture read from a BMP file, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool ReadBmp(const std::wstring &path, Picture &picture)
{
    classlib::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    std::vector<unsigned char> bytes(::GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    if (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
        return false;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    auto u32 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    const std::size_t offset = u32(10);
    picture.width = static_cast<int>(u32(18));
    const int rawHeight = static_cast<int>(u32(22));
    const int bits = bytes[28] | bytes[29] << 8;
    if (bits != 24) return false;
    const bool bottomUp = rawHeight > 0;
    picture.height = bottomUp ? rawHeight : -rawHeight;
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t(3);
    if (bytes.size() < offset + stride * picture.height) return false;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char *row = &bytes[offset + stride * (bottomUp ? picture.height - 1 - y : y)];
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return true;
}

// Rows of a picture that hold an item's text area: contiguous bands of them.
struct Band {
    int top, height;
};

std::vector<Band> ItemBands(const Picture &picture)
{
    std::vector<Band> bands;
    for (int y = 0; y < picture.height; ++y) {
        int textArea = 0;
        for (int x = 0; x < picture.width; ++x) textArea += picture.at(x, y) == kTextArea;
        const bool itemRow = textArea >= 30;
        if (itemRow && (bands.empty() || bands.back().top + bands.back().height != y)) bands.push_back({y, 0});
        if (itemRow) ++bands.back().height;
    }
    return bands;
}

class MonitorTrayTest : public MonitorProgramTest {
protected:
    HWND trayWindow()
    {
        HWND tray = nullptr;
        testsupport::PumpUntil(
            [&] { return (tray = ::FindWindowW(nullptr, L"Wine System Tray")) != nullptr && ::IsWindowVisible(tray); },
            10s);
        return tray;
    }
    // Mouse action at the first icon of Wine's tray window.
    void clickIcon(const std::wstring &clicks)
    {
        HWND tray = trayWindow();
        ASSERT_NE(tray, nullptr) << "no tray window";
        POINT icon{8, 8};  // the first icon, in the tray window's client area
        ::ClientToScreen(tray, &icon);
        moveAndClick(icon.x, icon.y, clicks);
    }
    void moveAndClick(int x, int y, const std::wstring &clicks)
    {
        ASSERT_TRUE(RunHostCommand(L"/usr/bin/xdotool mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                                   L" " + clicks));
        testsupport::PumpMessages(100ms);
    }
    HWND waitForMenu()
    {
        HWND menu = nullptr;
        testsupport::PumpUntil(
            [&] { return (menu = ::FindWindowW(L"#32768", nullptr)) != nullptr && ::IsWindowVisible(menu); }, 5s);
        return menu;
    }
    // The tray menu as it showed: where it is, and its picture with the items found in it.
    struct ShownMenu {
        RECT rect{};
        Picture picture;
        std::vector<Band> items;
    };
    // Right-clicks the icon and takes the menu that opens in screenshot `shot`: it shows
    // its two owner-drawn items.
    void showMenu(const std::wstring &shot, ShownMenu &menu)
    {
        clickIcon(L"click 3");
        HWND window = waitForMenu();
        ASSERT_NE(window, nullptr) << "no menu after a right click";
        ::GetWindowRect(window, &menu.rect);
        // The menu may still be painting when it shows: take its picture once two
        // screenshots in a row agree.
        Picture previous;
        const bool settled = testsupport::PumpUntil(
            [&] {
                previous = std::move(menu.picture);
                return screenshot(shot, menu.rect, menu.picture) && !previous.pixels.empty() &&
                       previous.pixels == menu.picture.pixels;
            },
            10s);
        ASSERT_TRUE(settled) << "the menu's picture did not settle";
        menu.items = ItemBands(menu.picture);
        ASSERT_EQ(menu.items.size(), 2u) << "two owner-drawn items";
    }
    // Left-clicks item `index` of the shown menu.
    void chooseItem(const ShownMenu &menu, std::size_t index)
    {
        moveAndClick(menu.rect.left + 45, menu.rect.top + menu.items[index].top + 11, L"click 1");
    }
    // Screenshot of the whole display (kept), and the part under `rect` as a picture.
    bool screenshot(const std::wstring &name, const RECT &rect, Picture &part)
    {
        const std::wstring folder = testsupport::ScreenshotsFolder();
        const std::wstring png = HostPath(folder + name + L".png");
        const std::wstring bmp = folder + name + L".part.bmp";
        if (!RunHostCommand(L"/usr/bin/import -window root '" + png + L"'")) return false;
        const std::wstring crop = std::to_wstring(rect.right - rect.left) + L"x" + std::to_wstring(rect.bottom - rect.top) +
                                  L"+" + std::to_wstring(rect.left) + L"+" + std::to_wstring(rect.top);
        if (!RunHostCommand(L"/usr/bin/convert '" + png + L"' -crop " + crop + L" +repage 'BMP3:" + HostPath(bmp) + L"'"))
            return false;
        const bool read = ReadBmp(bmp, part);
        ::DeleteFileW(bmp.c_str());
        return read;
    }
};

TEST_F(MonitorTrayTest, MenuShowsTwoDrawnItemsAndExitEndsTheMonitor)
{
    startMonitor();
    registerSettingsWindow(standIn.window());
    ShownMenu menu;
    ASSERT_NO_FATAL_FAILURE(showMenu(L"monitor_tray_menu", menu));
    const Picture &picture = menu.picture;
    const std::vector<Band> &items = menu.items;
    EXPECT_EQ(items[0].height, fixture::kMenuItemHeight);
    EXPECT_EQ(items[1].height, fixture::kMenuItemHeight);
    EXPECT_GT(items[1].top, items[0].top + items[0].height) << "a separator between them";
    // Each item: a 25-pixel icon column, then the text area. The item is measured 90
    // wide; the system widens owner-drawn popup items by its own margin.
    for (const Band &item : items) {
        const int y = item.top + 1;  // above the icon
        int iconColumn = 0, width = 0, first = -1;
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.at(x, y);
            if (c == kIconColumn || c == kTextArea) {
                if (first < 0) first = x;
                width = x - first + 1;
            }
            iconColumn += c == kIconColumn;
        }
        EXPECT_EQ(iconColumn, fixture::kMenuIconColumnWidth);
        EXPECT_EQ(width, fixture::kMenuItemWidth + OwnerDrawnItemMargin());
        // The icon sits at (3, 3) in its column: its first row is not the column's colour.
        EXPECT_EQ(picture.at(first + 2, item.top + 8), kIconColumn);
        EXPECT_NE(picture.at(first + 10, item.top + 10), kIconColumn) << "no icon drawn";
    }

    clearLog();
    const auto chosen = std::chrono::steady_clock::now();
    chooseItem(menu, 1);
    ASSERT_TRUE(monitorEnded(10s)) << "Exit did not end the monitor";
    EXPECT_GE(std::chrono::steady_clock::now() - chosen, 900ms) << "Exit waits one second";
    expectSettingsWindowClosedAndUnregistered();
    // The icon went with the monitor: Wine hides its tray window once it is empty.
    EXPECT_TRUE(testsupport::PumpUntil(
        [] {
            HWND tray = ::FindWindowW(nullptr, L"Wine System Tray");
            return !tray || !::IsWindowVisible(tray);
        },
        5s));
}

TEST_F(MonitorTrayTest, ItemUnderThePointerIsFilledInsideABlackFrame)
{
    startMonitor();
    registerSettingsWindow(standIn.window());
    ShownMenu menu;
    ASSERT_NO_FATAL_FAILURE(showMenu(L"monitor_tray_menu_before_hover", menu));
    const Band item = menu.items[0];
    // The item's columns, from its unselected look.
    int first = -1, last = -1;
    for (int x = 0; x < menu.picture.width; ++x) {
        const COLORREF c = menu.picture.at(x, item.top + 1);
        if (c == kIconColumn || c == kTextArea) {
            if (first < 0) first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    const int top = item.top, bottom = item.top + item.height - 1;

    moveAndClick(menu.rect.left + first + 45, menu.rect.top + top + 11, L"");
    Picture hovered;
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] {
            return screenshot(L"monitor_tray_menu_hover", menu.rect, hovered) &&
                   hovered.at(first + 1, top + 1) == fixture::kMenuSelectedFill;
        },
        10s))
        << "the item under the pointer is not filled";
    ASSERT_EQ(hovered.width, menu.picture.width);
    // A black one-pixel frame around the whole item...
    for (int x = first; x <= last; ++x) {
        EXPECT_EQ(hovered.at(x, top), RGB(0, 0, 0)) << x;
        EXPECT_EQ(hovered.at(x, bottom), RGB(0, 0, 0)) << x;
    }
    for (int y = top; y <= bottom; ++y) EXPECT_EQ(hovered.at(first, y), RGB(0, 0, 0)) << y;
    // (A long item text runs up to the item's right edge, over the frame.)
    for (int y : {top + 1, top + 2, bottom - 2, bottom - 1}) EXPECT_EQ(hovered.at(last, y), RGB(0, 0, 0)) << y;
    // ...and the fill inside it, icon column and text area alike (rows clear of the
    // icon and the text).
    for (int y : {top + 1, bottom - 1})
        for (int x = first + 1; x < last; ++x) EXPECT_EQ(hovered.at(x, y), fixture::kMenuSelectedFill) << x << ", " << y;
    // The other item keeps its unselected look.
    const Band other = menu.items[1];
    EXPECT_EQ(hovered.at(first + 1, other.top + 1), kIconColumn);
    EXPECT_EQ(hovered.at(last - 1, other.top + 1), kTextArea);

    chooseItem(menu, 1);
    EXPECT_TRUE(monitorEnded(10s));
}

TEST_F(MonitorTrayTest, ExitClosesTheRealSettingsProgramAndUnregisters)
{
    startMonitor();
    clearLog();
    startSettingsProgram();
    // The settings program has registered once its read-back and the reload it asks for
    // have reached the driver.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_ACTIVE_PROFILE) >= 2; }, 10s));
    testsupport::PumpMessages(300ms);

    // The settings window opens over Wine's tray window at the top left: move it aside,
    // as a user would.
    ASSERT_TRUE(::SetWindowPos(settingsWindow, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    testsupport::PumpMessages(200ms);
    ShownMenu menu;
    ASSERT_NO_FATAL_FAILURE(showMenu(L"monitor_tray_menu_with_settings", menu));

    clearLog();
    chooseItem(menu, 1);
    EXPECT_EQ(settingsProcess->wait(10s), std::optional<DWORD>(0)) << "the settings program did not end with 0";
    ASSERT_TRUE(monitorEnded(10s)) << "Exit did not end the monitor";
    EXPECT_FALSE(keyboardState().registered);
    const auto codes = requestsBesidesPolls();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), IOCTL_KB_UNREGISTER_MONITOR);
    EXPECT_EQ(countRequests(IOCTL_KB_UNREGISTER_MONITOR), 1u);
}

// The text of the tooltip Wine's tray shows for the tool under the mouse.
std::wstring CurrentTooltipText(HWND tooltip)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(tooltip, &pid);
    testsupport::RemoteToolBuffer remote(pid, 256);
    if (!remote.valid()) return L"<no access to the tray's process>";
    return remote.toolText(tooltip, TTM_GETCURRENTTOOLW, 0).value_or(L"<no current tool>");
}

TEST_F(MonitorTrayTest, IconTipIsTheMonitorsNameFromTheShippedTexts)
{
    LoadLanguageStrings(testsupport::DistFolder() + L"Strings.xml");
    const std::wstring name = GetLanguageText(L"Q9MON", L"NAME");
    ASSERT_FALSE(name.empty()) << "no Q9MON/NAME in the shipped texts";
    startMonitor();
    HWND tray = trayWindow();
    ASSERT_NE(tray, nullptr);
    POINT icon{8, 8};
    ::ClientToScreen(tray, &icon);
    moveAndClick(icon.x + 1, icon.y + 1, L"");
    moveAndClick(icon.x, icon.y, L"");  // a hover, not a click
    HWND tooltip = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            tooltip = nullptr;
            while ((tooltip = ::FindWindowExW(nullptr, tooltip, L"tooltips_class32", nullptr)) != nullptr)
                if (::IsWindowVisible(tooltip)) return true;
            return false;
        },
        10s))
        << "no tooltip over the icon";
    EXPECT_EQ(CurrentTooltipText(tooltip), name);
}

TEST_F(MonitorTrayTest, IconAndMenuStartTheSettingsProgramBesideTheMonitor)
{
    // A monitor in a folder whose name has spaces, with a stand-in settings program.
    const std::wstring monitor = copyTestProgram(L"..\\dist\\Q9Mon.exe", L"Q9Mon.exe");
    const MarkProgram settings = makeMarkProgram(L"Q9Setting.exe");
    startMonitor(monitor);
    trayWindow();

    clickIcon(L"click 1");
    testsupport::PumpMessages(800ms);
    EXPECT_EQ(settings.runs(), 0) << "a single click does nothing";

    clickIcon(L"click --repeat 2 --delay 60 1");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return settings.runs() == 1; }, 10s)) << "double click";

    clickIcon(L"click 3");
    HWND menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    RECT menuRect{};
    ::GetWindowRect(menu, &menuRect);
    moveAndClick(menuRect.right + 200, menuRect.bottom + 200, L"click 1");  // beside the menu
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !::IsWindowVisible(menu) || !::IsWindow(menu); }, 5s));
    testsupport::PumpMessages(300ms);
    EXPECT_EQ(settings.runs(), 1) << "a dismissed menu does nothing";
    EXPECT_FALSE(monitorEnded(0ms));

    clickIcon(L"click 3");
    menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    ::GetWindowRect(menu, &menuRect);
    // The first item sits at the top, below the menu's border.
    moveAndClick(menuRect.left + 45, menuRect.top + 12, L"click 1");
    EXPECT_TRUE(testsupport::PumpUntil([&] { return settings.runs() == 2; }, 10s)) << "first menu item";
}

}  // namespace
}  // namespace monitortest
