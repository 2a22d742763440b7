/*
 * Implements the reset confirmations: frameless dialogs sized to their normal skin picture and
 * centred on the screen. Each is drawn entirely in OnPaint with two language texts and can be
 * dragged by any point. The derived dialogs pass their picture names and call LayOut from
 * OnInitDialog. LayOut loads the three pictures, turns them into GDI bitmaps and creates the OK,
 * Cancel and close buttons on them. OnCommand closes the dialog according to which button sent the
 * command.
 */
#include "reset_dlg.h"

#include <string>
#include "language_texts.h"
#include "main_window.h"
#include "reset_ids.h"
#include "draw_skin_text.h"
#include "window_canvas.h"

const RECT CResetConfirmDlg::kOkRect = {140, 105, 205, 136};
const RECT CResetConfirmDlg::kCancelRect = {220, 105, 295, 136};
const RECT CResetConfirmDlg::kCloseRect = {272, 1, 303, 25};

BEGIN_MESSAGE_MAP(CResetConfirmDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CResetConfirmDlg::CResetConfirmDlg(const wchar_t *normal, const wchar_t *over, const wchar_t *down, CWnd *parent)
    : CDialog(IDD_RESET_DIALOG, parent), m_normalName(normal), m_overName(over), m_downName(down)
{
}

CResetConfirmDlg::~CResetConfirmDlg() = default;

BOOL CResetConfirmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

namespace {
// A picture from the skin folder; a missing file gives a picture of 0 x 0.
std::unique_ptr<Gdiplus::Bitmap> LoadSkinPicture(const wchar_t *name)
{
    // The Bitmap reports a missing or unreadable file through GetLastStatus.
    return std::make_unique<Gdiplus::Bitmap>((SkinFolder() + name).c_str());
}

HBITMAP ToGdiBitmap(Gdiplus::Bitmap &picture)
{
    HBITMAP bitmap = nullptr;
    // A picture that failed to load gives no bitmap.
    if (picture.GetLastStatus() != Gdiplus::Ok) return nullptr;
    if (picture.GetHBITMAP(Gdiplus::Color(0), &bitmap) != Gdiplus::Ok) return nullptr;
    return bitmap;
}

int PictureWidth(Gdiplus::Bitmap *picture)
{
    // Returns 0 for a missing or failed picture, so a missing normal picture leaves the window 0 x
    // 0.
    return picture && picture->GetLastStatus() == Gdiplus::Ok ? static_cast<int>(picture->GetWidth()) : 0;
}
int PictureHeight(Gdiplus::Bitmap *picture)
{
    return picture && picture->GetLastStatus() == Gdiplus::Ok ? static_cast<int>(picture->GetHeight()) : 0;
}
}  // namespace

void CResetConfirmDlg::LayOut()
{
    m_imgNormal = LoadSkinPicture(m_normalName);
    m_imgOver = LoadSkinPicture(m_overName);
    m_imgDown = LoadSkinPicture(m_downName);
    m_bmpNormal.Attach(ToGdiBitmap(*m_imgNormal));
    m_bmpOver.Attach(ToGdiBitmap(*m_imgOver));
    m_bmpDown.Attach(ToGdiBitmap(*m_imgDown));

    const int width = PictureWidth(m_imgNormal.get());
    const int height = PictureHeight(m_imgNormal.get());
    // The window is centred in the full-screen client area. With 1920 pixels there and a picture
    // 320 wide, left is (1920 - 320) / 2 = 800.
    const int left = (::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
    MoveWindow(left, top, width, height, TRUE);

    // Each button gets its client rectangle and the same three sheets.
    m_btnOK.CreateOnSheets(this, kOkRect, 0, &m_bmpNormal, &m_bmpOver, &m_bmpDown);
    m_btnCancel.CreateOnSheets(this, kCancelRect, 0, &m_bmpNormal, &m_bmpOver, &m_bmpDown);
    m_btnClose.CreateOnSheets(this, kCloseRect, 0, &m_bmpNormal, &m_bmpOver, &m_bmpDown);
}

BOOL CResetConfirmDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The sender is found by the window handle in lParam.
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (sender && sender == m_btnOK.m_hWnd)
        OnOK();
    else if (sender && (sender == m_btnCancel.m_hWnd || sender == m_btnClose.m_hWnd))
        OnCancel();
    return CDialog::OnCommand(wParam, lParam);
}

void CResetConfirmDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The window has no frame: any point of it drags it.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

// WM_PAINT draws the whole window.
BOOL CResetConfirmDlg::OnEraseBkgnd(CDC *) { return TRUE; }

void CResetConfirmDlg::OnPaint()
{
    CPaintDC dc(this);
    WindowCanvas canvas(*this, dc);
    canvas.DrawBackground(m_imgNormal.get());
    // Both texts come from the config section of the language texts and are drawn over the normal
    // picture.
    DrawSkinText(canvas.hdc(), GetLanguageText(L"config", L"restore"), 9.0f, 0, 10, 5, 200, 25);
    DrawSkinText(canvas.hdc(), GetLanguageText(L"config", L"info"), 10.0f, 0, 65, 50, 280, 50);
    canvas.Present();
}

// CResetDlg uses the Reset_ pictures and CResetAllDlg the ResetAll_ pictures. Both lay out after
// the base OnInitDialog, once the window exists for MoveWindow and for the buttons.
CResetDlg::CResetDlg(CWnd *parent) : CResetConfirmDlg(L"Reset_n.jpg", L"Reset_o.jpg", L"Reset_d.jpg", parent) {}

BOOL CResetDlg::OnInitDialog()
{
    CResetConfirmDlg::OnInitDialog();
    InitLayout();
    return TRUE;
}

CResetAllDlg::CResetAllDlg(CWnd *parent)
    : CResetConfirmDlg(L"ResetAll_n.jpg", L"ResetAll_o.jpg", L"ResetAll_d.jpg", parent)
{
}

BOOL CResetAllDlg::OnInitDialog()
{
    CResetConfirmDlg::OnInitDialog();
    InitLayout();
    return TRUE;
}
