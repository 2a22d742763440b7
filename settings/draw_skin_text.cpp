#include "draw_skin_text.h"

#include <objidl.h>
#include <gdiplus.h>
#include <memory>
#include <utility>

#include "sans_serif_font.h"

void DrawSkinTextColor(HDC dc, CString text, float size, int alignment, DWORD colour, float x, float y, float width,
                       float height)
{
    Gdiplus::Graphics graphics(dc);
    const std::unique_ptr<Gdiplus::Font> font = SansSerifFont(dc, size);
    if (!font) return;
    Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(alignment));
    Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(colour))};
    const Gdiplus::RectF layout(x, y, width, height);
    graphics.DrawString(static_cast<const wchar_t *>(text), -1, font.get(), layout, &format, &brush);
}

void DrawSkinText(HDC dc, CString text, float size, int alignment, float x, float y, float width, float height)
{
    constexpr DWORD kGrey = 0xFF808080;
    DrawSkinTextColor(dc, std::move(text), size, alignment, kGrey, x, y, width, height);
}
