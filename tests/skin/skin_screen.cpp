/*
 * Wraps the GDI+ objects the skin tests read pixels from: a GdiplusSession keeps GDI+ started for
 * its lifetime, and must outlive every Picture made under it. A Picture decodes a whole file into
 * a Gdiplus::Bitmap and gives its pixels as COLORREF. Screenshots come from running `import` on
 * the host against the file's host path, then loading the file. ScreenshotShowing polls them
 * through PumpUntil until a predicate holds, and ShowsPartOf uses it with DifferingPixels as that
 * predicate.
 */
#include "skin_screen.h"

#include "host_command.h"
#include "host_path.h"
#include "test_process.h"

namespace skintest {

GdiplusSession::GdiplusSession()
{
    Gdiplus::GdiplusStartupInput input;
    // token_ is kept because GdiplusShutdown needs it.
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}
GdiplusSession::~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

// Load failures are not thrown; they are read back through loaded(). An empty path gives a picture
// that is not loaded.
Picture::Picture(const std::wstring &path) : bitmap_(std::make_unique<Gdiplus::Bitmap>(path.c_str())) {}

COLORREF Picture::pixel(int x, int y) const
{
    Gdiplus::Color c;
    bitmap_->GetPixel(x, y, &c);
    // Alpha is dropped. RGB packs the channels as 0x00BBGGRR, the same layout GDI's GetPixel
    // returns.
    return RGB(c.GetR(), c.GetG(), c.GetB());
}

int Picture::alpha(int x, int y) const
{
    Gdiplus::Color c;
    bitmap_->GetPixel(x, y, &c);
    return c.GetA();
}

std::wstring SkinsFolder() { return testsupport::DistFolder() + L"Skins\\"; }

std::unique_ptr<Picture> TakeScreenshot(const std::wstring &name)
{
    const std::wstring file = testsupport::ScreenshotsFolder() + name + L".png";
    ::DeleteFileW(file.c_str());
    // An empty host path, or a failed import, gives the empty picture.
    const std::string unixFile = testsupport::UnixPath(file);
    if (unixFile.empty() || !testsupport::RunHostCommand("import -window root " + testsupport::ShellQuoted(unixFile)))
        return std::make_unique<Picture>(L"");
    return std::make_unique<Picture>(file);
}

std::unique_ptr<Picture> ScreenshotShowing(const std::wstring &name, const std::function<bool(const Picture &)> &shows,
                                           std::chrono::milliseconds timeout)
{
    std::unique_ptr<Picture> shot;
    // Each poll retakes the screenshot, so `shot` always holds the last one taken.
    testsupport::PumpUntil(
        [&] {
            shot = TakeScreenshot(name);
            return shot->loaded() && shows(*shot);
        },
        timeout);
    return shot;
}

bool ShowsPartOf(const std::wstring &name, POINT origin, const Picture &sheet, const RECT &rect,
                 std::chrono::milliseconds timeout)
{
    auto shows = [&](const Picture &shot) { return DifferingPixels(shot, origin.x, origin.y, sheet, rect) == 0; };
    auto shot = ScreenshotShowing(name, shows, timeout);
    // Checks the last shot again rather than relying on PumpUntil's outcome.
    return shot->loaded() && shows(*shot);
}

int DifferingPixels(const Picture &screen, int originX, int originY, const Picture &sheet, const RECT &rect)
{
    int differing = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            differing += screen.pixel(originX + x, originY + y) != sheet.pixel(x, y);
    return differing;
}

}  // namespace skintest
