/*
 * Makes the font for skinned text. It uses the GDI+ generic sans-serif family when that yields a
 * usable font, and otherwise a GDI font made from a nameless Swiss request.
 */
#include "sans_serif_font.h"

std::unique_ptr<Gdiplus::Font> SansSerifFont(HDC dc, float points)
{
    if (const Gdiplus::FontFamily *generic = Gdiplus::FontFamily::GenericSansSerif()) {
        auto font = std::make_unique<Gdiplus::Font>(generic, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        if (font->GetLastStatus() == Gdiplus::Ok) return font;
    }
    // Converts points to pixels and negates the result to ask for character height. At 96 dots per
    // inch, 9 points gives 9 * 96 / 72 + 0.5 = 12.5, cut to 12, so -12.
    const int height = -static_cast<int>(points * static_cast<float>(::GetDeviceCaps(dc, LOGPIXELSY)) / 72.0f + 0.5f);
    HFONT mapped = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    if (!mapped) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(dc, mapped);
    ::DeleteObject(mapped);
    return font;
}
