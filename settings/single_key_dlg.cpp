/*
 * Runs the dialog that captures one key. OnInitDialog lays out the skin pictures and four buttons,
 * then loads Hookwell.dll, installs its hook for this window and switches it on. The hook reports
 * keys as WM_HOOK_KEYEVENT, whose handler records a newly pressed key and repaints its name.
 * OnPaint draws the background with the default key's name and the new key's name, and the default
 * button copies the default key over the new one. The destructor switches the hook off, removes it
 * and frees the library.
 */
#include "single_key_dlg.h"

#include <memory>
#include <string>

#include "app_name.h"
#include "draw_skin_text.h"
#include "skin_images.h"
#include "key_names.h"
#include "single_key_ids.h"
#include "single_key_layout.h"
#include "window_canvas.h"

namespace {

constexpr float kNameSize = 9.0f;  // points
// These are ARGB colours for the two names.
constexpr DWORD kDefaultNameColour = 0xFF0F6608;
constexpr DWORD kNewNameColour = 0xFF000000;
constexpr int kAlignNear = 0;

// Draws the key's name at kNameSize points in the box's rectangle, in the given colour.
void DrawName(HDC dc, std::uint32_t keyId, const SkinTextBox &box, DWORD colour)
{
    DrawSkinTextColor(dc, CString(GetKeyName(keyId)), kNameSize, kAlignNear, colour, static_cast<float>(box.x),
                      static_cast<float>(box.y), static_cast<float>(box.width), static_cast<float>(box.height));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSingleKeySettingDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_MESSAGE(WM_HOOK_KEYEVENT, OnHookKeyEvent)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSingleKeySettingDlg::CSingleKeySettingDlg(CWnd *parent) : CDialog(IDD_SINGLEKEY_DIALOG, parent) {}

CSingleKeySettingDlg::~CSingleKeySettingDlg()
{
    // The capture outlives the window: it ends only once the caller has used the result.
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(0);
    if (m_pfnRemoveHook) m_pfnRemoveHook();
    if (m_hHookLib) ::FreeLibrary(m_hHookLib);
    m_hHookLib = nullptr;
    // The three pictures are freed with the dialog object.
    delete m_imgNormal;
    delete m_imgOver;
    delete m_imgDown;
}

LRESULT CSingleKeySettingDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CDialog::DefWindowProc(message, wParam, lParam);
}

BOOL CSingleKeySettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitLayout();
    LoadHookLibrary();
    // The hook is installed for this window and then switched on. Either step is skipped when its
    // export was not found.
    if (m_pfnInstallHook) m_pfnInstallHook(m_hWnd);
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(1);
    return TRUE;
}

void CSingleKeySettingDlg::InitLayout()
{
    const std::wstring folder = classlib::ExecutableFolder();
    const wchar_t *const names[3] = {L"single_key_n.jpg", L"single_key_o.jpg", L"single_key_d.jpg"};
    Gdiplus::Bitmap **images[3] = {&m_imgNormal, &m_imgOver, &m_imgDown};
    CBitmap *sheets[3] = {&m_bmpNormal, &m_bmpOver, &m_bmpDown};
    for (int i = 0; i < 3; ++i) {
        CString path;
        // Each picture is read from the Skins\BUTTON folder under ExecutableFolder().
        path.Format(L"%sSkins\\BUTTON\\%s", folder.c_str(), names[i]);
        *images[i] = LoadSkinPicture(path);
        AttachSkinSheet(*images[i], *sheets[i]);
    }

    // A missing normal picture leaves the window 0 x 0 at the centre.
    const int width = m_imgNormal ? static_cast<int>(m_imgNormal->GetWidth()) : 0;
    const int height = m_imgNormal ? static_cast<int>(m_imgNormal->GetHeight()) : 0;
    const int left = (::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
    MoveWindow(left, top, width, height, TRUE);

    // The order must match SingleKeyButtonLayout's entries: OK, Cancel, close, then default key.
    CBitmapBtn *buttons[SINGLEKEY_BUTTON_COUNT] = {&m_btnOK, &m_btnCancel, &m_btnClose, &m_btnDefaultKey};
    for (int i = 0; i < SINGLEKEY_BUTTON_COUNT; ++i) {
        const SkinRect &r = SingleKeyButtonLayout[i];
        buttons[i]->CreateOnSheets(this, r.ToRect(), 0, &m_bmpNormal, &m_bmpOver, &m_bmpDown);
    }
}

void CSingleKeySettingDlg::LoadHookLibrary()
{
    m_hHookLib = ::LoadLibraryW((classlib::ExecutableFolder() + L"Hookwell.dll").c_str());
    if (!m_hHookLib) return;  // no capture; the dialog still works
    // A missing export leaves its pointer null, and every call site checks it.
    m_pfnInstallHook = HookwellExport<InstallHookProc>(m_hHookLib, "installhook");
    m_pfnRemoveHook = HookwellExport<RemoveHookProc>(m_hHookLib, "removehook");
    m_pfnSetHookStatus = HookwellExport<SetHookStatusProc>(m_hHookLib, "SetHookStatus");
}

LRESULT CSingleKeySettingDlg::OnHookKeyEvent(WPARAM wParam, LPARAM lParam)
{
    const auto key = static_cast<std::uint32_t>(wParam);
    const bool release = (lParam & HOOK_FLAG_RELEASE) != 0;
    // A key that CHeldKeyFilter claims for another window returns 0 untouched.
    if (CHeldKeyFilter::TakesReportedKey(m_hWnd, wParam, release)) return 0;  // pressed for another window
    // The key already shown returns 0 whether it is pressed or released again, and needs no
    // repaint. Any other release returns 1 and leaves the name as it is.
    if (key == m_newKey) return 0;
    if (release) return 1;
    // Every key press is taken, Enter, Esc, Space and the modifiers included.
    m_newKey = key;
    InvalidateNewKeyName();
    return 1;
}

void CSingleKeySettingDlg::InvalidateNewKeyName()
{
    const SkinRect &a = SINGLEKEY_NEW_NAME_AREA;
    const CRect area(a.left, a.top, a.right, a.bottom);
    // Only the new name's area is invalidated. OnEraseBkgnd does nothing, and OnPaint redraws the
    // background and both names, clipped to that area.
    InvalidateRect(&area, TRUE);
}

BOOL CSingleKeySettingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (sender && sender == m_btnOK.m_hWnd) {
        OnOK();
    } else if (sender && (sender == m_btnCancel.m_hWnd || sender == m_btnClose.m_hWnd)) {
        OnCancel();
    } else if (sender && sender == m_btnDefaultKey.m_hWnd) {
        // The default button puts the default key back as the new key and repaints its name; the
        // dialog stays open.
        m_newKey = m_defaultKey;
        InvalidateNewKeyName();
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CSingleKeySettingDlg::PreTranslateMessage(MSG *pMsg)
{
    // A key being captured must not confirm, cancel or close the dialog.
    const UINT message = pMsg->message;
    // Enter, Esc and Space would otherwise reach the dialog manager and press a button.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_SPACE))
        return TRUE;
    // Bit 29 of lParam is the context code, set while Alt is held, so only Alt+F4 is swallowed.
    if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && pMsg->wParam == VK_F4 && (pMsg->lParam & (1 << 29)))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSingleKeySettingDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Posting a caption hit starts the system's move loop, so any point of the frameless window
    // drags it.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

BOOL CSingleKeySettingDlg::OnEraseBkgnd(CDC *) { return TRUE; }  // the paint covers the whole window

void CSingleKeySettingDlg::OnPaint()
{
    CPaintDC paint(this);
    WindowCanvas canvas(*this, paint);
    // Both names are drawn over the full background, the default key and the captured key each in
    // its own colour.
    canvas.DrawBackground(m_imgNormal);
    DrawName(canvas.hdc(), m_defaultKey, SingleKeyTextLayout[SINGLEKEY_DEFAULT_NAME], kDefaultNameColour);
    DrawName(canvas.hdc(), m_newKey, SingleKeyTextLayout[SINGLEKEY_NEW_NAME], kNewNameColour);
    canvas.Present();
}
