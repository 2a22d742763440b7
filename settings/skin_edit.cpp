/*
 * Gives an edit control a skinned background: SetImages cuts its pieces out of the dialog's
 * sheets, and the reflected colour messages hand out the selected or normal piece as a pattern
 * brush, or white while the edit has the focus. Focus changes are sent to the parent and then
 * trigger a full repaint.
 */
#include "skin_edit.h"

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLOREDIT)
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSTATIC)
    ON_CONTROL_REFLECT(EN_CHANGE, OnEnChange)
    ON_CONTROL_REFLECT(EN_SETFOCUS, OnEnSetfocus)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEnKillfocus)
END_MESSAGE_MAP()

CSkinEdit::~CSkinEdit()
{
    // The last pattern brush made by CtlColor lives until here, since the edit may still paint
    // with it.
    if (backBrush) ::DeleteObject(backBrush);
}

void CSkinEdit::SetImages(Gdiplus::Bitmap *normalSheet, Gdiplus::Bitmap *selectedSheet, int x, int y, int width,
                          int height)
{
    auto copy = [&](Gdiplus::Bitmap *sheet) -> std::unique_ptr<Gdiplus::Bitmap> {
        if (!sheet) return nullptr;
        std::unique_ptr<Gdiplus::Bitmap> piece(sheet->Clone(x, y, width, height, sheet->GetPixelFormat()));
        if (piece && piece->GetLastStatus() != Gdiplus::Ok) piece.reset();
        return piece;
    };
    normalImage = copy(normalSheet);
    selectedImage = copy(selectedSheet);
    // The border and tab stop are dropped so the picture alone frames the edit.
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

HBRUSH CSkinEdit::CtlColor(CDC *dc, UINT)
{
    dc->SetTextColor(kTextColor);
    // A stock brush is returned without being stored in backBrush, so it is never deleted.
    if (focused) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));

    // Without its picture the edit leaves the colour to its parent's default.
    Gdiplus::Bitmap *image = selected ? selectedImage.get() : normalImage.get();
    HBITMAP bitmap = nullptr;
    if (!image || image->GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &bitmap) != Gdiplus::Ok || !bitmap) return nullptr;
    HBRUSH brush = ::CreatePatternBrush(bitmap);
    ::DeleteObject(bitmap);  // the brush keeps its own copy
    if (!brush) return nullptr;
    // A new brush is made on each colour message; the old one is freed only once the new one
    // exists, and the returned one is kept alive.
    if (backBrush) ::DeleteObject(backBrush);
    backBrush = brush;
    dc->SetBkMode(TRANSPARENT);
    return backBrush;
}

// Erasing and redrawing the frame repaints the pattern under the changed text.
void CSkinEdit::OnEnChange() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME); }

void CSkinEdit::NotifyParent(WORD code)
{
    HWND parent = GetParentHwnd();
    if (parent)
        ::SendMessageW(parent, WM_SKINEDIT_NOTIFY, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

void CSkinEdit::OnEnSetfocus()
{
    focused = 1;
    NotifyParent(EN_SETFOCUS);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CSkinEdit::OnEnKillfocus()
{
    focused = 0;
    NotifyParent(EN_KILLFOCUS);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
