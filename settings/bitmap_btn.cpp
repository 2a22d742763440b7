#include "bitmap_btn.h"

#include <algorithm>

#include "button_tooltip.h"
#include "mouse_over_tracking.h"

namespace {

// The x where the info line's texts start, and the right edge the third may reach.
constexpr int kInfoText1X = 40, kInfoText2X = 120, kInfoText4X = 455, kInfoTextY = 8;
constexpr int kInfoThirdDefaultX = 250, kInfoThirdRightEdge = 450;
// Each text keeps to its own column of the line: a column ends where the panel's
// separator stands before the next text, the last one inside the panel's rim.
constexpr int kInfoColumnGap = 6, kInfoRim = 3;

// Draws `text` at (x, y), cut at the column's right edge.
void TextOutInColumn(CDC &dc, int x, int y, int right, int height, const CString &text)
{
    if (right <= x) return;
    const RECT column{x, 0, right, height};
    ::ExtTextOutW(dc.m_hDC, x, y, ETO_CLIPPED, &column, text, static_cast<UINT>(text.GetLength()), nullptr);
}

// A font selected into a DC for the guard's lifetime, deleted afterwards.
class SelectedFont {
public:
    SelectedFont(CDC &dc, HFONT font) : dc_(dc), font_(font), previous_(font ? dc.SelectObject(font) : nullptr) {}
    ~SelectedFont()
    {
        if (previous_) dc_.SelectObject(previous_);
        if (font_) ::DeleteObject(font_);
    }
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;

private:
    CDC &dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CBitmapBtn, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONUP()
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORBTN)
END_MESSAGE_MAP()

CBitmapBtn::~CBitmapBtn()
{
    if (toolTip.m_hWnd) toolTip.DestroyWindow();
}

void CBitmapBtn::StateImage::Release()
{
    if (dc.m_hDC && previous_) dc.SelectObject(previous_);
    previous_ = nullptr;
    dc.DeleteDC();
    bitmap_.DeleteObject();
}

BOOL CBitmapBtn::StateImage::Make(CDC *compatible, int width, int height)
{
    Release();
    if (!dc.CreateCompatibleDC(compatible)) return FALSE;
    // Compatible with the erased DC, not the memory DC (which would be monochrome).
    if (!bitmap_.CreateCompatibleBitmap(compatible, width, height)) return FALSE;
    previous_ = dc.SelectObject(&bitmap_);
    return TRUE;
}

void CBitmapBtn::PreSubclassWindow()
{
    ModifyStyle(0x0F, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

BOOL CBitmapBtn::PreTranslateMessage(MSG *pMsg)
{
    RelayButtonTooltip(toolTip, toolTipText, toolTipAttached, *this, pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CBitmapBtn::AttachTooltip(const wchar_t *text) { AttachButtonTooltip(toolTip, toolTipText, toolTipAttached, *this, text); }

BOOL CBitmapBtn::CreateOnSheets(CWnd *owner, const RECT &rect, UINT id, CBitmap *normal, CBitmap *over, CBitmap *down)
{
    const BOOL created = Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, id);
    sheetNormal = normal;
    sheetOver = over;
    sheetDown = down;
    cutX = rect.left;
    cutY = rect.top;
    cutWidth = rect.right - rect.left;
    cutHeight = rect.bottom - rect.top;
    return created;
}

void CBitmapBtn::SetCaption(const wchar_t *text, int offset, int orientation, int offsetY)
{
    caption = text;
    textOffset = offset;
    textOrientation = orientation;
    textOffsetY = offsetY;
    Invalidate(TRUE);
}

BOOL CBitmapBtn::OnEraseBkgnd(CDC *dc)
{
    CRect client;
    GetClientRect(&client);
    dc->SetBkMode(OPAQUE);
    dc->FillSolidRect(client, RGB(0, 0, 0));

    // Fresh cuts of the owner's current sheets, so a repaint always shows them as they are.
    CDC scratch;
    scratch.CreateCompatibleDC(dc);
    const std::pair<StateImage *, CBitmap *> states[] = {
        {&normalImage, sheetNormal}, {&overImage, sheetOver}, {&downImage, sheetDown}};
    for (const auto &[image, sheet] : states) {
        if (!image->Make(dc, cutWidth, cutHeight)) continue;
        if (!sheet || !sheet->GetSafeHandle()) continue;  // no picture: the cut stays empty
        HGDIOBJ previous = scratch.SelectObject(sheet);
        image->dc.BitBlt(0, 0, cutWidth, cutHeight, &scratch, cutX, cutY, SRCCOPY);
        if (previous) scratch.SelectObject(previous);
    }
    return TRUE;
}

void CBitmapBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC dc(item->hDC);
    StateImage *image = &normalImage;
    if (checked) {
        image = &downImage;
    } else if (!toggleMode && (item->itemState & ODS_SELECTED)) {
        image = &downImage;
    } else if (mouseOver) {
        image = &overImage;
    }
    if (image->dc.m_hDC) dc.BitBlt(0, 0, cutWidth, cutHeight, &image->dc, 0, 0, SRCCOPY);

    dc.SetTextColor(textColor);
    if (caption.IsEmpty() && infoText1.IsEmpty() && infoText3.IsEmpty() && infoText4.IsEmpty()) return;
    DrawTexts(dc);
}

void CBitmapBtn::DrawTexts(CDC &dc)
{
    dc.SetBkMode(TRANSPARENT);
    const int escapement = textOrientation == 2 ? 900 : textOrientation == 3 ? 2700 : 0;
    SelectedFont font(dc, ::CreateFontW(fontHeight, 0, escapement, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L""));
    if (infoLineMode) {
        dc.SetTextAlign(TA_LEFT);
        TextOutInColumn(dc, kInfoText1X, kInfoTextY, kInfoText2X - kInfoColumnGap, cutHeight, infoText1);
        TextOutInColumn(dc, kInfoText2X, kInfoTextY, kInfoThirdDefaultX - kInfoColumnGap, cutHeight, infoText2);
        // The program's column starts where it always does: a long name is cut at its
        // own column and leaves no gap before the program.
        const int x3 = kInfoThirdDefaultX;
        const int w3 = dc.GetTextExtent(infoText3).cx;
        TextOutInColumn(dc, x3, kInfoTextY, kInfoThirdRightEdge, cutHeight, FitInfoThirdText(infoText3, x3, w3));
        TextOutInColumn(dc, kInfoText4X, kInfoTextY, cutWidth - kInfoRim, cutHeight, infoText4);
        return;
    }
    CRect client;
    GetClientRect(&client);
    const CPoint at = CaptionPoint(dc.GetTextExtent(caption), client.Height(), textOffset, textOrientation, textOffsetY);
    dc.TextOut(at.x, at.y, caption);
}

CString CBitmapBtn::FitInfoThirdText(const CString &text, int x, int width)
{
    if (x + width <= kInfoThirdRightEdge) return text;
    const int length = text.GetLength();
    if (length <= 0) return text;
    // Below one pixel per character the average is taken as one, so no division by zero.
    int average = static_cast<int>(static_cast<double>(width) / length);
    if (average < 1) average = 1;
    const int surplus = (x + width - kInfoThirdRightEdge) / average;
    const int keep = length - surplus - 5;
    return (keep > 0 ? text.Left(keep) : CString()) + L"...";
}

CPoint CBitmapBtn::CaptionPoint(CSize extent, int height, int offset, int orientation, int offsetY)
{
    int y = 0;
    if (orientation == 2) {
        y = height / 2 + extent.cx / 2;
    } else if (orientation == 3) {
        y = height / 2 - extent.cx / 2;
    } else {
        y = height / 2 - extent.cy / 2;
    }
    return CPoint(offset, y + offsetY);
}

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

void CBitmapBtn::OnLButtonUp(UINT flags, CPoint point)
{
    if (!toggleMode) {
        CButton::OnLButtonUp(flags, point);
        return;
    }
    checked = !checked;
    Invalidate(TRUE);
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

HBRUSH CBitmapBtn::CtlColor(CDC *, UINT)
{
    return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
}
