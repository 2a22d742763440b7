/*
 * Renders what a skinned window should show and compares a screenshot with it. The constructor
 * loads the background with GDI+, draws it into a screen-compatible memory bitmap, draws each text
 * over it, then reads the bitmap back as top-down 32-bit rows converted to COLORREF. A failed
 * load, a non-positive size or a short read leaves pixels_ empty, so rendered() reports false.
 * DifferingPixels clips a rectangle to the reference and counts the pixels that differ from the
 * screenshot, shifted by the window's client origin.
 */
#include "text_reference.h"

#include <algorithm>
#include <memory>

namespace skintest {
namespace {

// The generic sans-serif family; on a Wine without any of the faces it stands for, the
// face the system maps a nameless Swiss font to, as the skinned windows do.
std::unique_ptr<Gdiplus::Font> SansSerif(HDC dc, float points)
{
    if (const Gdiplus::FontFamily *generic = Gdiplus::FontFamily::GenericSansSerif()) {
        auto font = std::make_unique<Gdiplus::Font>(generic, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        if (font->GetLastStatus() == Gdiplus::Ok) return font;
    }
    // A negative height asks GDI for the character height in pixels rather than the cell height.
    // For example, 9 points at 96 dpi gives 9 * 96 / 72 = 12, plus 0.5 is 12.5, which truncates to
    // 12, so the height is -12.
    const int height = -static_cast<int>(points * static_cast<float>(::GetDeviceCaps(dc, LOGPIXELSY)) / 72.0f + 0.5f);
    HFONT mapped = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    if (!mapped) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(dc, mapped);
    ::DeleteObject(mapped);
    return font;
}

}  // namespace

ReferencePicture::ReferencePicture(const std::wstring &background, int width, int height,
                                   const std::vector<ReferenceText> &texts)
{
    Gdiplus::Bitmap image(background.c_str());
    // This returns before any GDI object is made, so nothing needs releasing and the picture stays
    // unrendered.
    if (image.GetLastStatus() != Gdiplus::Ok || width <= 0 || height <= 0) return;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    {
        Gdiplus::Graphics graphics(memory);
        graphics.DrawImage(&image, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
    }
    for (const ReferenceText &t : texts) {
        Gdiplus::Graphics graphics(memory);
        const auto font = SansSerif(memory, t.points);
        // A text with no usable font is left out of the picture rather than failing the whole
        // reference.
        if (!font) continue;
        Gdiplus::StringFormat format(0, LANG_NEUTRAL);
        // The alignment values 0, 1 and 2 map onto GDI+ Near, Center and Far.
        format.SetAlignment(static_cast<Gdiplus::StringAlignment>(t.alignment));
        Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(t.argb))};
        graphics.DrawString(t.text.c_str(), -1, font.get(), Gdiplus::RectF(t.x, t.y, t.width, t.height), &format,
                            &brush);
    }
    ::SelectObject(memory, old);
    // The bitmap was deselected above because GetDIBits needs a bitmap that is not selected into a
    // device context.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bgrx(static_cast<size_t>(width) * height);
    // GetDIBits returns the number of rows copied, and only a full copy of every row fills the
    // picture.
    if (::GetDIBits(memory, bitmap, 0, height, bgrx.data(), &info, DIB_RGB_COLORS) == height) {
        width_ = width;
        height_ = height;
        pixels_.resize(bgrx.size());
        // A 32-bit BI_RGB pixel holds blue in its low byte and red in bits 16 to 23, while RGB
        // puts red lowest. For example, 0x00112233 becomes COLORREF 0x00332211.
        for (size_t i = 0; i < bgrx.size(); ++i)
            pixels_[i] = RGB((bgrx[i] >> 16) & 0xFF, (bgrx[i] >> 8) & 0xFF, bgrx[i] & 0xFF);
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

// The pixels are stored row by row with no bounds check, so x and y must lie inside width_ by
// height_.
COLORREF ReferencePicture::pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

int DifferingPixels(const Picture &screen, int originX, int originY, const ReferencePicture &reference, RECT rect)
{
    // For example, rect (-5, 0, 300, 40) on a 200-pixel-wide reference becomes (0, 0, 200, 40). An
    // inverted or empty rect counts 0, and the screenshot side is not clipped.
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, reference.width());
    rect.bottom = std::min<LONG>(rect.bottom, reference.height());
    int differing = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            differing += screen.pixel(originX + x, originY + y) != reference.pixel(x, y);
    return differing;
}

}  // namespace skintest
