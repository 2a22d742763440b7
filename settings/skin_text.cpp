#include "skin_text.h"

#include <objidl.h>
#include <gdiplus.h>
#include <utility>

namespace {
constexpr DWORD kSkinTextGrey = 0xFF808080;
}

void DrawSkinTextColor(HDC dc, CString text, float points, int alignment, float x, float y, float width,
                       float height, DWORD argb)
{
    if (!dc || text.empty()) return;
    Gdiplus::Graphics graphics(dc);
    // No family is named: the generic sans-serif one stands in.
    Gdiplus::Font font(Gdiplus::FontFamily::GenericSansSerif(), points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(alignment));
    Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
    const Gdiplus::RectF layout(x, y, width, height);
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, layout, &format, &brush);
}

void DrawSkinText(HDC dc, CString text, float points, int alignment, float x, float y, float width, float height)
{
    DrawSkinTextColor(dc, std::move(text), points, alignment, x, y, width, height, kSkinTextGrey);
}
