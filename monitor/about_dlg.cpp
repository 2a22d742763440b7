/*
 * Builds the monitor's about box from skin pictures. OnInitDialog subclasses the two link controls
 * and then runs InitLayout. InitLayout loads the normal, hover and down sheets, sizes and centres
 * the window to the normal sheet, creates the OK and close buttons over fixed rectangles of those
 * sheets, and places and colours the links. OnPaint draws the normal sheet and four language texts
 * through a WindowCanvas. The dialog owns the three sheets from InitLayout until its destructor.
 */
#include "about_dlg.h"

#include <string>
#include "about_ids.h"
#include "app_name.h"
#include "draw_skin_text.h"
#include "language_texts.h"
#include "window_canvas.h"

// RECT holds left, top, right, bottom, so OK is 70 x 35 pixels at (265, 155) and close is 30 x 24
// at (315, 1).
const RECT CAboutDlg::kOkRect = {265, 155, 335, 190};
const RECT CAboutDlg::kCloseRect = {315, 1, 345, 25};
const POINT CAboutDlg::kSiteLinkAt = {85, 90};
const POINT CAboutDlg::kForumLinkAt = {100, 110};

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// A picture of the skin folder beside the program; a missing one gives a failed bitmap.
Gdiplus::Bitmap *LoadSkinPicture(const std::wstring &folder, const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    // A path that does not fit makes _snwprintf return a negative count; the path is then emptied
    // rather than cut, so the load fails.
    if (::_snwprintf(path, MAX_PATH, L"%sSkins\\%s", folder.c_str(), name) < 0) path[0] = L'\0';
    // _snwprintf leaves out the terminating zero when the text exactly fills the buffer.
    path[MAX_PATH - 1] = L'\0';
    // Never null: a failed load still returns an object, whose status Usable checks, and the
    // caller deletes it.
    return new Gdiplus::Bitmap(path);
}

bool Usable(Gdiplus::Bitmap *picture) { return picture && picture->GetLastStatus() == Gdiplus::Ok; }

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg()
{
    // Failed loads are objects too and are deleted here like the others.
    delete m_pImgNormal;
    delete m_pImgHover;
    delete m_pImgDown;
}

void CAboutDlg::DoDataExchange()
{
    m_linkForum.SubclassDlgItem(IDC_ABOUT_FORUM_LINK, this);
    m_linkSite.SubclassDlgItem(IDC_ABOUT_SITE_LINK, this);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must come before InitLayout, which moves and sets up the subclassed link windows.
    DoDataExchange();
    InitLayout();
    return TRUE;
}

void CAboutDlg::InitLayout()
{
    const std::wstring folder = classlib::ExecutableFolder();
    m_pImgNormal = LoadSkinPicture(folder, L"about_n.png");
    m_pImgHover = LoadSkinPicture(folder, L"about_o.png");
    m_pImgDown = LoadSkinPicture(folder, L"about_d.png");

    // Without a usable normal sheet the window is 0 x 0. Example: a 350 x 200 sheet on a 1920 x
    // 1040 full-screen area goes to (785, 420).
    const int width = Usable(m_pImgNormal) ? static_cast<int>(m_pImgNormal->GetWidth()) : 0;
    const int height = Usable(m_pImgNormal) ? static_cast<int>(m_pImgNormal->GetHeight()) : 0;
    MoveWindow((::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2,
               width, height, TRUE);

    m_btnOK.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kOkRect, this, 0);
    // Every state is cut from the same rectangle of its sheet, so the button shows its own spot of
    // the window picture; disabled reuses the normal sheet.
    m_btnOK.SetImages(m_pImgNormal, m_pImgHover, kOkRect, m_pImgDown, m_pImgNormal);
    // Orientation 1 is horizontal, since only 2 and 3 rotate.
    m_btnOK.SetText(GetLanguageText(L"MAIN", L"OK").c_str(), 0, 1);
    m_btnClose.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kCloseRect, this, 0);
    m_btnClose.SetImages(m_pImgNormal, m_pImgHover, kCloseRect, m_pImgDown, m_pImgNormal);

    SetUpLink(m_linkSite, kSiteLinkAt, WEBSITE_ADDRESS);
    SetUpLink(m_linkForum, kForumLinkAt, FORUM_ADDRESS);
}

void CAboutDlg::SetUpLink(CHyperLink &link, POINT at, const wchar_t *address)
{
    // The 240 x 20 box is only a start: SetLinkUrl below fits the control to its text, keeping its
    // left edge.
    link.MoveWindow(at.x, at.y, kLinkWidth, kLinkHeight, TRUE);
    link.SetWindowText(address);
    link.SetLinkUrl(address);
    link.m_colorNormal = kLinkColour;
    link.m_colorVisited = kLinkColour;
    link.m_colorHover = kLinkHoverColour;
    link.Invalidate();
    link.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(link.m_fontPlain.GetSafeHandle()), TRUE);
    link.Invalidate();
    // Set after the plain font so the pointer never swaps in the underlined font.
    link.m_underlineMode = 2;
}

BOOL CAboutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Both buttons have control id 0: only their windows tell them apart.
    const HWND sender = reinterpret_cast<HWND>(lParam);
    // OnOK or OnCancel ends the dialog; the base handler still runs afterwards.
    if (sender && sender == m_btnOK.m_hWnd)
        OnOK();
    else if (sender && sender == m_btnClose.m_hWnd)
        OnCancel();
    return CDialog::OnCommand(wParam, lParam);
}

void CAboutDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // No caption: the whole picture drags the box.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

// WM_PAINT covers the whole window.
BOOL CAboutDlg::OnEraseBkgnd(CDC *) { return TRUE; }

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    WindowCanvas canvas(*this, dc);
    canvas.DrawBackground(m_pImgNormal);
    const HDC target = canvas.hdc();
    // Labels start at x 15 and stop short of their links: "support" ends at 80, before the site
    // link at x 85; "discuss" ends at 95, before the forum link at x 100.
    DrawSkinText(target, GetLanguageText(L"MAIN", L"VERSION"), 9.0f, 0, 15, 70, 200, 20);
    DrawSkinText(target, GetLanguageText(L"config", L"support"), 9.0f, 0, 15, 90, 65, 20);
    DrawSkinText(target, GetLanguageText(L"config", L"discuss"), 9.0f, 0, 15, 110, 80, 20);
    DrawSkinText(target, GetLanguageText(L"config", L"copyright"), 9.0f, 0, 15, 130, 400, 20);
    canvas.Present();
}
