#include "draw_skin_text.h"

#include <objidl.h>
#include <gdiplus.h>

void DrawSkinTextColor(HDC dc, CString text, float size, int alignment, DWORD colour, float x, float y, float width,
                       float height)
{
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(Gdiplus::FontFamily::GenericSansSerif(), size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(alignment));
    Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(colour))};
    const Gdiplus::RectF layout(x, y, width, height);
    graphics.DrawString(static_cast<const wchar_t *>(text), -1, &font, layout, &format, &brush);
}
