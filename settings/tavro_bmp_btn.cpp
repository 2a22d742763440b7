/*
 * An owner-drawn button that paints one of three picture pieces and clips itself to a window
 * region. SetImages copies the pieces out of larger sheets once. DrawItem then picks the pressed
 * look (checked or held), the hover look or the normal one. It composes that piece into an ARGB
 * buffer and blends it onto the item's DC. The region given to CreateWithRegion is applied at the
 * first draw, and regionHandedOver_ tells the destructor whether the region is still the button's
 * to delete. The mouse, capture and focus messages feed the shared tracking helpers that keep
 * mouseOver current.
 */
#include "tavro_bmp_btn.h"

#include "button_tooltip.h"
#include "mouse_over_tracking.h"

BEGIN_MESSAGE_MAP(CTavroBmpBtn, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTavroBmpBtn::~CTavroBmpBtn()
{
    // Only a tooltip whose window was created has anything to destroy.
    if (toolTip.m_hWnd) toolTip.DestroyWindow();
    // A region never handed to a window is still ours.
    if (windowRegion && !regionHandedOver_) ::DeleteObject(windowRegion);
}

BOOL CTavroBmpBtn::CreateWithRegion(const wchar_t *caption, DWORD style, const RECT &rect, HRGN region, CWnd *parent,
                                    UINT id)
{
    windowRegion = region;
    return CButton::Create(caption, style, rect, parent, id);
}

void CTavroBmpBtn::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Takes the key out of the tab order, also when the button was subclassed from a template
    // control.
    ModifyStyle(WS_TABSTOP, 0);
}

BOOL CTavroBmpBtn::PreTranslateMessage(MSG *pMsg)
{
    // Every message for the button passes the tooltip relay before the button's own handling.
    RelayButtonTooltip(toolTip, toolTipText, toolTipAttached, *this, pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CTavroBmpBtn::AttachTooltip(const wchar_t *text) { AttachButtonTooltip(toolTip, toolTipText, toolTipAttached, *this, text); }

void CTavroBmpBtn::SetImages(Gdiplus::Bitmap *normalSource, Gdiplus::Bitmap *overSource, Gdiplus::Bitmap *downSource,
                             int x, int y, int width, int height)
{
    auto copy = [&](Gdiplus::Bitmap *source) -> std::unique_ptr<Gdiplus::Bitmap> {
        if (!source) return nullptr;
        // Clone keeps the source's pixel format, so the piece keeps its alpha. A failed clone
        // becomes null, which DrawItem treats as no picture for that look.
        std::unique_ptr<Gdiplus::Bitmap> piece(source->Clone(x, y, width, height, source->GetPixelFormat()));
        if (piece && piece->GetLastStatus() != Gdiplus::Ok) piece.reset();
        return piece;
    };
    normalImage = copy(normalSource);
    overImage = copy(overSource);
    downImage = copy(downSource);
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void CTavroBmpBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Applied at most once. The flag is set before the call, so the destructor never deletes a
    // region the window holds.
    if (windowRegion && !regionHandedOver_) {
        regionHandedOver_ = true;  // from here on the system owns the region
        SetWindowRgn(windowRegion, TRUE);
    }
    CRect client;
    GetClientRect(&client);
    // A zero-sized client area would mean a zero-sized GDI+ bitmap, so nothing is drawn.
    if (client.IsRectEmpty()) return;

    Gdiplus::Bitmap *image = normalImage.get();
    // Pressed wins over hover: a checked key shows its down image even under the mouse. A null
    // image leaves the buffer fully transparent.
    if (checked || (item->itemState & ODS_SELECTED)) {
        image = downImage.get();
    } else if (mouseOver) {
        image = overImage.get();
    }
    // Composed once in a buffer, then laid over what the window shows with its alpha.
    Gdiplus::Bitmap buffer(client.Width(), client.Height(), PixelFormat32bppARGB);
    {
        Gdiplus::Graphics bufferGraphics(&buffer);
        // The piece is stretched to the client size, so a piece cut at the key's size is copied
        // 1:1.
        if (image) bufferGraphics.DrawImage(image, 0, 0, client.Width(), client.Height());
    }
    Gdiplus::Graphics graphics(item->hDC);
    graphics.DrawImage(&buffer, 0, 0, client.Width(), client.Height());
}

// Skipping the erase keeps the class background out of the areas the picture leaves transparent.
BOOL CTavroBmpBtn::OnEraseBkgnd(CDC *) { return TRUE; }

void CTavroBmpBtn::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    TrackMouseOver(*this, mouseOver, flags);
}

void CTavroBmpBtn::OnCaptureChanged(CWnd *window)
{
    MouseOverCaptureChanged(*this, mouseOver);
    CButton::OnCaptureChanged(window);
}

void CTavroBmpBtn::OnKillFocus(CWnd *newWindow)
{
    CButton::OnKillFocus(newWindow);
    MouseOverFocusLost(*this, mouseOver);
}
