/*
 * Draws a string into a device context with the GDI+ flat API, in the generic sans-serif font at
 * the given point size, aligned within a layout rectangle. DrawSkinText uses an opaque grey.
 */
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
    // Empty text or no DC draws nothing.
    if (!dc || text.empty()) return;
    using namespace Gdiplus::DllExports;
    Gdiplus::GpGraphics *graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
    // No family is named: the generic sans-serif one stands in.
    Gdiplus::GpFontFamily *family = nullptr;
    Gdiplus::GpFont *font = nullptr;
    Gdiplus::GpStringFormat *format = nullptr;
    Gdiplus::GpSolidFill *brush = nullptr;
    // Each object is made only if the ones before it succeeded; otherwise nothing is drawn.
    if (GdipGetGenericFontFamilySansSerif(&family) == Gdiplus::Ok &&
        GdipCreateFont(family, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font) == Gdiplus::Ok &&
        GdipCreateStringFormat(0, LANG_NEUTRAL, &format) == Gdiplus::Ok &&
        GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(alignment)) == Gdiplus::Ok &&
        GdipCreateSolidFill(argb, &brush) == Gdiplus::Ok) {
        const Gdiplus::RectF layout(x, y, width, height);
        GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, format, brush);
    }
    // Every pointer starts null, so only what was created is deleted, in reverse order.
    if (brush) GdipDeleteBrush(brush);
    if (format) GdipDeleteStringFormat(format);
    if (font) GdipDeleteFont(font);
    if (family) GdipDeleteFontFamily(family);
    GdipDeleteGraphics(graphics);
}

void DrawSkinText(HDC dc, CString text, float points, int alignment, float x, float y, float width, float height)
{
    DrawSkinTextColor(dc, std::move(text), points, alignment, x, y, width, height, kSkinTextGrey);
}
