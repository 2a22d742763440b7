// Screenshots of the X display the tests run on, and pixel comparisons between a
// screenshot and a skin picture.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace skintest {

// GDI+ for the lifetime of the object.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();

private:
    ULONG_PTR token_ = 0;
};

// A picture file loaded whole; pixel colours as COLORREF.
class Picture {
public:
    explicit Picture(const std::wstring &path);
    bool loaded() const { return bitmap_ && bitmap_->GetLastStatus() == Gdiplus::Ok && width() > 0; }
    int width() const { return bitmap_ ? static_cast<int>(bitmap_->GetWidth()) : 0; }
    int height() const { return bitmap_ ? static_cast<int>(bitmap_->GetHeight()) : 0; }
    COLORREF pixel(int x, int y) const;
    // Alpha of a pixel (255 opaque).
    int alpha(int x, int y) const;

private:
    std::unique_ptr<Gdiplus::Bitmap> bitmap_;
};

std::wstring SkinsFolder();  // dist\Skins\ with a trailing backslash

// Takes `import -window root` into build/<triplet>/screenshots/<name>.png (under
// scripts/wine-tests: screenshots/session-<N>/<name>.png) and loads it.
// The picture is empty when the screenshot failed.
std::unique_ptr<Picture> TakeScreenshot(const std::wstring &name);

// Screenshots under `name`, this thread's messages pumped between them, until one shows
// what `shows` asks or `timeout` has passed; the last one taken (what the screen showed
// at the end, when it never showed that). A test that reads the screen after an action
// waits so for what it expects: the program may not have drawn it yet, more so on a
// busy machine.
std::unique_ptr<Picture> ScreenshotShowing(const std::wstring &name, const std::function<bool(const Picture &)> &shows,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether the screen shows `rect` of `sheet` (in sheet coordinates, the sheet's (0, 0) at
// screen `origin`) as in the sheet, once it does within `timeout`; the screenshots are
// taken under `name`.
bool ShowsPartOf(const std::wstring &name, POINT origin, const Picture &sheet, const RECT &rect,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Pixels of rect (in sheet coordinates) that differ between the screenshot, whose
// (0, 0) is the window's client origin at screen (originX, originY), and the sheet.
int DifferingPixels(const Picture &screen, int originX, int originY, const Picture &sheet, const RECT &rect);

}  // namespace skintest
