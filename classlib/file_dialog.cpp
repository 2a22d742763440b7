#include "file_dialog.h"

#include <commdlg.h>
#include "wnd.h"

namespace {
constexpr size_t kPathChars = 260;
}

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t *defaultExtension, const wchar_t *fileName, DWORD flags,
                         const wchar_t *filter, CWnd *parent)
    : open_(openFileDialog), file_(kPathChars, L'\0')
{
    // The system wants the extension without its dot.
    if (defaultExtension) defaultExtension_ = defaultExtension[0] == L'.' ? defaultExtension + 1 : defaultExtension;
    if (filter) {
        for (const wchar_t *p = filter; *p; ++p) filter_.push_back(*p == L'|' ? L'\0' : *p);
        filter_.push_back(L'\0');
        filter_.push_back(L'\0');
    }
    if (fileName) {
        size_t i = 0;
        for (; fileName[i] && i + 1 < kPathChars; ++i) file_[i] = fileName[i];
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.data();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = file_.data();
    m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
    m_ofn.lpstrDefExt = defaultExtension_.IsEmpty() ? nullptr : defaultExtension_.GetString();
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal()
{
    const BOOL chosen = open_ ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(file_.data()); }

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == CString::npos ? path : CString(path.substr(slash + 1));
}
