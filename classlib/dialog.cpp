/*
 * Runs a dialog template modally through the library's own loop. DoModal loads the template,
 * disables the owner, and creates the dialog while a CreationHook is live so that the window is
 * bound to this object. It then loops until EndDialog sets m_endModal, re-enables and reactivates
 * the owner, and destroys the window. OnOK and OnCancel reach EndDialog through the message map.
 */
#include "dialog.h"

#include "win_app.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd *parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

void CDialog::EndDialog(int result)
{
    m_modalResult = result;
    m_endModal = true;
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop if it waits
}

INT_PTR CALLBACK CDialog::DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    // Reached only when the creation hook missed the dialog: attach it now.
    if (message == WM_INITDIALOG) {
        auto *self = reinterpret_cast<CDialog *>(lParam);
        // The answer of OnInitDialog becomes the dialog procedure's reply to WM_INITDIALOG, which
        // decides whether the dialog manager sets the focus.
        if (self && !self->m_hWnd && self->SubclassWindow(dialog)) return self->OnInitDialog();
        return TRUE;
    }
    return FALSE;
}

HWND CDialog::ModalOwner() const
{
    CWnd *owner = m_pParentWnd;
    if (!owner) {
        CWinApp *app = AfxGetApp();
        owner = app ? app->m_pMainWnd : nullptr;
    }
    // An owner that is this dialog, or that has no window, gives no owner, so the dialog runs
    // unowned and nothing is disabled.
    if (!owner || owner == this || !owner->m_hWnd) return nullptr;
    return ::GetAncestor(owner->m_hWnd, GA_ROOT);
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC resource = ::FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
    auto *dialogTemplate = loaded ? static_cast<const DLGTEMPLATE *>(::LockResource(loaded)) : nullptr;
    // A missing template or a dialog that already has a window ends here, before the owner is
    // touched.
    if (!dialogTemplate || m_hWnd) return -1;

    HWND owner = ModalOwner();
    // Only an owner that was enabled gets disabled, so one already disabled by an outer dialog
    // stays disabled afterwards.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);

    m_endModal = false;
    m_modalResult = -1;
    HWND created = nullptr;
    {
        CreationHook hook(this);
        created = ::CreateDialogIndirectParamW(instance, dialogTemplate, owner, &DialogProc,
                                               reinterpret_cast<LPARAM>(this));
    }
    // m_hWnd equals created only when the window was bound to this object; otherwise the loop is
    // skipped and m_modalResult stays -1.
    if (created && m_hWnd == created) {
        // EndDialog may already have run during OnInitDialog, and then the dialog is never shown.
        if (!m_endModal && !::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        RunModalLoop();
        // Hand the activation back to the owner before this window goes away.
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    return created ? m_modalResult : -1;
}

void CDialog::RunModalLoop()
{
    MSG msg;
    while (!m_endModal && m_hWnd) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {  // the program is quitting: leave WM_QUIT for the outer loop
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!WalkPreTranslateTree(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

BOOL CDialog::PreTranslateMessage(MSG *pMsg)
{
    // Keys go to the dialog manager (Tab, Enter = IDOK, Esc = IDCANCEL ...).
    if (!m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // Only keys aimed at the dialog or its children reach IsDialogMessageW, so keystrokes in other
    // windows keep their own handling.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}
