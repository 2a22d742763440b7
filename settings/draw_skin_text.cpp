/*
 * Draws one string with GDI+ in a layout rectangle, in a regular sans-serif font sized in points.
 * DrawSkinText forwards to DrawSkinTextColor with a fixed grey. The font helper first tries GDI+'s
 * generic sans-serif family and falls back to a GDI font the system maps from a faceless
 * Swiss-family request.
 */
#include "draw_skin_text.h"

#include <objidl.h>
#include <gdiplus.h>
#include <memory>
#include <utility>

namespace {

// The generic sans-serif family, or, on a system that has none of the faces it stands
// for (a bare Wine), the sans-serif face the system maps a nameless Swiss font to.
std::unique_ptr<Gdiplus::Font> SansSerifFont(HDC dc, float size)
{
    if (const Gdiplus::FontFamily *generic = Gdiplus::FontFamily::GenericSansSerif()) {
        auto font = std::make_unique<Gdiplus::Font>(generic, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        if (font->GetLastStatus() == Gdiplus::Ok) return font;
    }
    // Points become pixels at the device's vertical resolution, rounded; a negative height asks
    // for character height, e.g. 9 pt at 96 DPI gives -(9*96/72+0.5) = -12.
    const int height = -static_cast<int>(size * static_cast<float>(::GetDeviceCaps(dc, LOGPIXELSY)) / 72.0f + 0.5f);
    HFONT mapped = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    if (!mapped) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(dc, mapped);
    ::DeleteObject(mapped);
    return font;
}

}  // namespace

void DrawSkinTextColor(HDC dc, CString text, float size, int alignment, DWORD colour, float x, float y, float width,
                       float height)
{
    Gdiplus::Graphics graphics(dc);
    const std::unique_ptr<Gdiplus::Font> font = SansSerifFont(dc, size);
    // Without a font nothing is drawn.
    if (!font) return;
    Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    // The int is cast straight to StringAlignment: 0 near, 1 centre, 2 far.
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(alignment));
    Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(colour))};
    const Gdiplus::RectF layout(x, y, width, height);
    // A length of -1 draws up to the string's terminating null.
    graphics.DrawString(static_cast<const wchar_t *>(text), -1, font.get(), layout, &format, &brush);
}

void DrawSkinText(HDC dc, CString text, float size, int alignment, float x, float y, float width, float height)
{
    constexpr DWORD kGrey = 0xFF808080;
    DrawSkinTextColor(dc, std::move(text), size, alignment, kGrey, x, y, width, height);
}
