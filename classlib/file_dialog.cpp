/*
 * Fills the OPENFILENAMEW that the system dialog reads, picks an owner window and runs the open or
 * save dialog modally. The constructor rewrites the '|' filter into the zero-separated form,
 * copies the starting name into a kPathChars buffer and points m_ofn at these members. DoModal
 * installs the confirmation hook with this object as its custom data. GetPathName reads file_,
 * which either the system or TakeLongPath fills.
 */
#include "file_dialog.h"

#include <commdlg.h>
#include "win_app.h"
#include "wnd.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t *defaultExtension, const wchar_t *fileName, DWORD flags,
                         const wchar_t *filter, CWnd *parent)
    : parent_(parent), open_(openFileDialog), file_(kPathChars, L'\0')
{
    // The system wants the extension without its dot.
    if (defaultExtension) defaultExtension_ = defaultExtension[0] == L'.' ? defaultExtension + 1 : defaultExtension;
    // "Text|*.txt|" becomes "Text\0*.txt\0" and then two more zeros, so the list is ended even
    // when the caller leaves off the closing "||".
    if (filter) {
        for (const wchar_t *p = filter; *p; ++p) filter_.push_back(*p == L'|' ? L'\0' : *p);
        filter_.push_back(L'\0');
        filter_.push_back(L'\0');
    }
    if (fileName) {
        // Copies at most kPathChars - 1 characters onto a buffer of zeros, so the name stays
        // terminated and a longer one is cut short.
        size_t i = 0;
        for (; fileName[i] && i + 1 < kPathChars; ++i) file_[i] = fileName[i];
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.data();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = file_.data();
    // The size is counted in characters, not bytes: 32768 here.
    m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
    m_ofn.lpstrDefExt = defaultExtension_.IsEmpty() ? nullptr : defaultExtension_.GetString();
    // With OFN_EXPLORER the hook dialog is a child of the dialog, which is how ConfirmationHook
    // finds the window to subclass.
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

// Looks in order at the parent, the thread's active window, then the main window's last active
// popup.
HWND CFileDialog::Owner(HWND *topToDisable) const
{
    *topToDisable = nullptr;
    HWND owner = parent_ ? parent_->GetSafeHwnd() : nullptr;
    if (!owner) owner = ::GetActiveWindow();
    if (!owner) {
        const CWinApp *app = AfxGetApp();
        owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
        if (owner) owner = ::GetLastActivePopup(owner);
    }
    // A popup cannot be owned by a child window.
    while (owner && (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
    if (!owner) return nullptr;

    // The top of the owner chain stays disabled too while the dialog runs.
    HWND top = owner;
    // GetParent of a top-level window returns its owner, so this climbs to the root of the owner
    // chain.
    for (HWND up = ::GetParent(top); up; up = ::GetParent(top)) top = up;
    // Only an enabled window is named, so DoModal does not later enable one that was disabled by
    // something else.
    if (top != owner && ::IsWindowEnabled(top)) *topToDisable = top;
    return owner;
}

INT_PTR CFileDialog::DoModal()
{
    HWND top = nullptr;
    m_ofn.hwndOwner = Owner(&top);
    if (top) ::EnableWindow(top, FALSE);
    // Clears the flag so a long path taken in an earlier run does not count as this run's choice.
    longPathChosen_ = false;
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = &CFileDialog::ConfirmationHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL chosen = open_ ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    if (top) ::EnableWindow(top, TRUE);
    // TakeLongPath ends the dialog through cancel, so the call returns FALSE; longPathChosen_
    // turns that into IDOK.
    return chosen || longPathChosen_ ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(file_.data()); }

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    const size_t slash = path.find_last_of(L"\\/");
    // Either separator counts: "C:\a\b.txt" gives "b.txt", and a path with no separator is
    // returned whole.
    return slash == CString::npos ? path : CString(path.substr(slash + 1));
}
