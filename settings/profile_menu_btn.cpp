/*
 * Draws an owner-drawn image button from four state pictures cut out of the owner's skin images.
 * SetImages stores the rectangle and the images, and OnEraseBkgnd cuts that rectangle of each
 * image into one memory DC per look. DrawItem copies the picture that ChosenLook picks from the
 * three owner flags and writes the caption over it. SetText and a left press invalidate with
 * erase, so the pictures are rebuilt before the next draw. A left press sends BN_CLICKED straight
 * to the parent.
 */
#include "profile_menu_btn.h"

#include "button_tooltip.h"

BEGIN_MESSAGE_MAP(CProfileMenuBtn, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CProfileMenuBtn::StatePicture::Release()
{
    // The old bitmap is selected back into the DC before either is deleted, since a bitmap still
    // selected into a DC cannot be deleted. All three handles are then cleared, so a second
    // Release does nothing.
    if (dc && previous) ::SelectObject(dc, previous);
    if (dc) ::DeleteDC(dc);
    if (bitmap) ::DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    previous = nullptr;
}

CProfileMenuBtn::~CProfileMenuBtn()
{
    for (StatePicture &picture : pictures_) picture.Release();
    if (toolTip.m_hWnd) toolTip.DestroyWindow();
}

void CProfileMenuBtn::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The button never takes the tab stop, so keyboard focus skips it.
    ModifyStyle(WS_TABSTOP, 0);
}

BOOL CProfileMenuBtn::PreTranslateMessage(MSG *pMsg)
{
    // The dialog gives these buttons no tip; the tooltip is fed all the same.
    RelayButtonTooltip(toolTip, noTooltipText_, false, *this, pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CProfileMenuBtn::SetImages(int left, int top, int w, int h, Gdiplus::Bitmap *normal, Gdiplus::Bitmap *hover,
                                Gdiplus::Bitmap *down, Gdiplus::Bitmap *selected)
{
    x = left;
    y = top;
    width = w;
    height = h;
    images[LOOK_NORMAL] = normal;
    images[LOOK_HOVER] = hover;
    images[LOOK_DOWN] = down;
    images[LOOK_SELECTED] = selected;
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void CProfileMenuBtn::SetText(const wchar_t *text, int offset, int orientation)
{
    caption = text;
    textOffset = offset;
    textOrientation = orientation;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

CProfileMenuBtn::Look CProfileMenuBtn::ChosenLook() const
{
    if (showSelected) return LOOK_SELECTED;
    if (showHover) return LOOK_HOVER;
    return showDown ? LOOK_DOWN : LOOK_NORMAL;
}

BOOL CProfileMenuBtn::OnEraseBkgnd(CDC *dc)
{
    HDC scratch = ::CreateCompatibleDC(dc->GetSafeHdc());
    // All four pictures are rebuilt on every erase from the current rectangle and images, so a
    // change made through SetImages shows at the next erase.
    for (int look = 0; look < LOOK_COUNT; ++look) {
        StatePicture &picture = pictures_[look];
        picture.Release();
        picture.dc = ::CreateCompatibleDC(dc->GetSafeHdc());
        picture.bitmap = ::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height);
        // A picture whose DC or bitmap could not be made, or whose image is missing or cannot be
        // converted, gets no copy from the sheet. DrawItem skips only a look that has no DC.
        if (!picture.dc || !picture.bitmap) continue;
        picture.previous = ::SelectObject(picture.dc, picture.bitmap);
        HBITMAP sheet = nullptr;
        // Transparent parts of the image come out in the opaque black background given here.
        if (!scratch || !images[look] || images[look]->GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &sheet) != Gdiplus::Ok ||
            !sheet)
            continue;
        // The width x height rectangle of the sheet at x, y is copied to the picture's origin.
        HGDIOBJ previous = ::SelectObject(scratch, sheet);
        ::BitBlt(picture.dc, 0, 0, width, height, scratch, x, y, SRCCOPY);
        ::SelectObject(scratch, previous);
        ::DeleteObject(sheet);
    }
    if (scratch) ::DeleteDC(scratch);
    // TRUE tells the system the background is handled, so the default erase does not paint over
    // the button.
    return TRUE;
}

void CProfileMenuBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    const Look look = ChosenLook();
    HDC dc = item->hDC;
    // With showSelected set, LOOK_SELECTED's picture is copied even when showHover or showDown is
    // set too.
    if (pictures_[look].dc) ::BitBlt(dc, 0, 0, width, height, pictures_[look].dc, 0, 0, SRCCOPY);
    ::SetTextColor(dc, look == LOOK_DOWN ? downTextColor : textColor);
    if (caption.IsEmpty()) return;

    ::SetBkMode(dc, TRANSPARENT);
    // Escapement is in tenths of a degree: orientation 2 gives 900, a 90-degree turn, and
    // orientation 3 gives 2700, a 270-degree turn.
    const int escapement = textOrientation == 2 ? 900 : textOrientation == 3 ? 2700 : 0;
    // An empty face name with FF_SWISS lets the system pick a sans-serif face of fontHeight.
    HFONT font = ::CreateFontW(fontHeight, 0, escapement, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
    HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), caption.GetLength(), &extent);
    CRect client;
    GetClientRect(&client);
    ::TextOutW(dc, textOffset + 3, client.Height() / 2 - extent.cy / 2, caption.c_str(), caption.GetLength());
    if (previous) ::SelectObject(dc, previous);
    if (font) ::DeleteObject(font);
}

void CProfileMenuBtn::OnLButtonDown(UINT, CPoint)
{
    // The click is the press; the system button never sees it, so no capture, no
    // pushed look and no second command on release.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    // SendMessageW delivers the command before this handler returns, with the control id and this
    // window as the sender.
    HWND parent = GetParentHwnd();
    if (parent)
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                       reinterpret_cast<LPARAM>(m_hWnd));
}
