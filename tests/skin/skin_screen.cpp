#include "skin_screen.h"

#include "host_command.h"
#include "host_path.h"
#include "test_process.h"

namespace skintest {

GdiplusSession::GdiplusSession()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}
GdiplusSession::~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

Picture::Picture(const std::wstring &path) : bitmap_(std::make_unique<Gdiplus::Bitmap>(path.c_str())) {}

COLORREF Picture::pixel(int x, int y) const
{
    Gdiplus::Color c;
    bitmap_->GetPixel(x, y, &c);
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
    std::wstring folder = testsupport::TestsFolder() + L"..\\screenshots";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // Sessions side by side (scripts/wine-tests) each keep their own pictures.
    wchar_t session[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"Q9_WINE_SESSION", session, 16);
    if (length > 0 && length < 16) {
        folder += L"\\session-" + std::wstring(session, length);
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    const std::wstring file = folder + L"\\" + name + L".png";
    ::DeleteFileW(file.c_str());
    const std::string unixFile = testsupport::UnixPath(file);
    if (unixFile.empty() || !testsupport::RunHostCommand("import -window root " + testsupport::ShellQuoted(unixFile)))
        return std::make_unique<Picture>(L"");
    return std::make_unique<Picture>(file);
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
