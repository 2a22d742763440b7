#include "about_bitmap_btn.h"

#include "mouse_over_tracking.h"

BEGIN_MESSAGE_MAP(CBitmapBtn, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

std::unique_ptr<Gdiplus::Bitmap> CutOut(Gdiplus::Bitmap *sheet, int x, int y, int width, int height)
{
    if (!sheet || sheet->GetLastStatus() != Gdiplus::Ok || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> cut(sheet->Clone(x, y, width, height, PixelFormat32bppARGB));
    if (!cut || cut->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return cut;
}

}  // namespace

CBitmapBtn::~CBitmapBtn() = default;

void CBitmapBtn::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(WS_TABSTOP, 0);
}

void CBitmapBtn::SetImages(Gdiplus::Bitmap *normal, Gdiplus::Bitmap *over, const RECT &area, Gdiplus::Bitmap *down,
                           Gdiplus::Bitmap *disabled)
{
    SetImages(normal, over, area.left, area.top, area.right - area.left, area.bottom - area.top, down, disabled);
}

void CBitmapBtn::SetImages(Gdiplus::Bitmap *normal, Gdiplus::Bitmap *over, int x, int y, int width, int height,
                           Gdiplus::Bitmap *down, Gdiplus::Bitmap *disabled)
{
    normalImage = CutOut(normal, x, y, width, height);
    overImage = CutOut(over, x, y, width, height);
    downImage = CutOut(down, x, y, width, height);
    disabledImage = CutOut(disabled, x, y, width, height);
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void CBitmapBtn::SetText(const wchar_t *text, int offset, int orientation)
{
    caption = text;
    textOffset = offset;
    textOrientation = orientation;
    Invalidate();
}

CPoint CBitmapBtn::CaptionPoint(CSize extent, CSize size, int offset, int orientation)
{
    CPoint at;
    if (orientation == 2) {
        at = CPoint(size.cx / 2 - extent.cy / 2, size.cy / 2 + extent.cx / 2);
    } else if (orientation == 3) {
        at = CPoint(size.cx / 2 + extent.cy / 2, size.cy / 2 - extent.cx / 2);
    } else {
        at = CPoint(size.cx / 2 - extent.cx / 2, size.cy / 2 - extent.cy / 2);
    }
    at.x += offset;
    return at;
}

void CBitmapBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    Gdiplus::Bitmap *image = normalImage.get();
    COLORREF colour = textColor;
    if (item->itemState & ODS_SELECTED) {
        image = downImage.get();
        colour = kTextColorDown;
    } else if (mouseOver) {
        image = overImage.get();
        colour = textColorOver;
    } else if (item->itemState & ODS_DISABLED) {
        image = disabledImage.get();
    }
    const CRect client(item->rcItem);
    if (image) {
        Gdiplus::Graphics graphics(item->hDC);
        graphics.DrawImage(image, Gdiplus::Rect(client.left, client.top, client.Width(), client.Height()));
    }
    if (caption.IsEmpty()) return;

    CDC dc(item->hDC);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    const int escapement = textOrientation == 2 ? 900 : textOrientation == 3 ? 2700 : 0;
    CFont font;
    font.CreateFont(fontHeight, 0, escapement, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    HGDIOBJ previous = dc.SelectObject(font.GetSafeHandle());
    const CPoint at = CaptionPoint(dc.GetTextExtent(caption), CSize(client.Width(), client.Height()), textOffset,
                                   textOrientation);
    dc.TextOut(at.x, at.y, caption);
    if (previous) dc.SelectObject(previous);
}

BOOL CBitmapBtn::OnEraseBkgnd(CDC *) { return FALSE; }

void CBitmapBtn::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    TrackMouseOver(*this, mouseOver, flags);
}

void CBitmapBtn::OnCaptureChanged(CWnd *window)
{
    MouseOverCaptureChanged(*this, mouseOver);
    CButton::OnCaptureChanged(window);
}

void CBitmapBtn::OnKillFocus(CWnd *newWindow)
{
    CButton::OnKillFocus(newWindow);
    MouseOverFocusLost(*this, mouseOver);
}

void CBitmapBtn::OnLButtonUp(UINT flags, CPoint point) { CButton::OnLButtonUp(flags, point); }
