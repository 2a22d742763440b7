// The system's open-file and save-file dialogs.
#pragma once
#include <windows.h>
#include <vector>
#include "cstring.h"

class CWnd;

class CFileDialog {
public:
    // `filter` is in the library's form: "text|pattern|text|pattern||".
    CFileDialog(BOOL openFileDialog, const wchar_t *defaultExtension = nullptr, const wchar_t *fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t *filter = nullptr,
                CWnd *parent = nullptr);

    // IDOK when a file was chosen, IDCANCEL otherwise. Without a parent the dialog is
    // owned by the thread's active window (else the application's main window, or the
    // popup it showed last), so it is modal to the window that opened it.
    INT_PTR DoModal();
    // The chosen file's full path, and its name without the folder.
    CString GetPathName() const;
    CString GetFileName() const;

    OPENFILENAMEW m_ofn{};

private:
    // The longest path the system's file functions take, and its terminating zero: a
    // shorter buffer can be overrun by a path the user types or picks.
    static constexpr size_t kPathChars = 32768;

    // Confirmations of paths of MAX_PATH units or more are taken here, not by the
    // system's dialog: some of its versions copy the path into a MAX_PATH buffer of
    // their own and overrun it. True when the confirmation was such a path.
    static UINT_PTR CALLBACK ConfirmationHook(HWND hookDialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ConfirmationFilter(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                               UINT_PTR id, DWORD_PTR self);
    bool TakeLongPath(HWND dialog);
    bool longPathChosen_ = false;

    // The window that owns the dialog, and the top-level window above it that the
    // dialog disables as well (nullptr when there is none to disable).
    HWND Owner(HWND *topToDisable) const;

    CWnd *parent_;
    BOOL open_;
    CString defaultExtension_;
    std::vector<wchar_t> filter_;
    std::vector<wchar_t> file_;
};
