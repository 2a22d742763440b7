// The file dialogs' confirmation of a path of MAX_PATH units or more, taken here: the
// system's dialog in some versions copies the confirmed path into a MAX_PATH buffer of
// its own, which such a path overruns. The checks are the ones the dialog's flags ask for.
#include "file_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kFilterId = 1;

bool IsAbsolute(const std::wstring &path)
{
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.compare(0, 2, L"\\\\") == 0;
}

// The form the file functions take a long full path in.
std::wstring Extended(const std::wstring &full)
{
    return full.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

std::wstring DialogText(HWND dialog, UINT message, size_t chars)
{
    std::vector<wchar_t> text(chars, L'\0');
    const LRESULT length = ::SendMessageW(dialog, message, chars, reinterpret_cast<LPARAM>(text.data()));
    return length > 0 ? std::wstring(text.data()) : std::wstring();
}

}  // namespace

UINT_PTR CALLBACK CFileDialog::ConfirmationHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto *ofn = reinterpret_cast<const OPENFILENAMEW *>(lParam);
        ::SetWindowSubclass(::GetParent(hookDialog), &CFileDialog::ConfirmationFilter, kFilterId,
                            static_cast<DWORD_PTR>(ofn->lCustData));
        return TRUE;
    }
    return 0;
}

LRESULT CALLBACK CFileDialog::ConfirmationFilter(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR self)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED &&
        reinterpret_cast<CFileDialog *>(self)->TakeLongPath(dialog))
        return 0;
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(dialog, &CFileDialog::ConfirmationFilter, kFilterId);
    return ::DefSubclassProc(dialog, message, wParam, lParam);
}

bool CFileDialog::TakeLongPath(HWND dialog)
{
    std::wstring typed = DialogText(dialog, CDM_GETSPEC, kPathChars);
    if (typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"') typed = typed.substr(1, typed.size() - 2);
    if (typed.empty()) return false;
    std::wstring path = typed;
    if (!IsAbsolute(typed)) {
        const std::wstring folder = DialogText(dialog, CDM_GETFOLDERPATH, kPathChars);
        if (folder.empty()) return false;
        path = folder + (folder.back() == L'\\' ? L"" : L"\\") + typed;
    }
    if (path.size() < MAX_PATH) return false;  // the dialog's own

    std::vector<wchar_t> full(kPathChars, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    std::wstring chosen = length > 0 && length < full.size() ? std::wstring(full.data(), length) : std::wstring();
    // A folder is no choice: the dialog cannot be sent into one this long.
    const DWORD typedAttributes = chosen.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(Extended(chosen).c_str());
    if (typedAttributes != INVALID_FILE_ATTRIBUTES && (typedAttributes & FILE_ATTRIBUTE_DIRECTORY)) chosen.clear();
    const size_t nameStart = chosen.find_last_of(L"\\/") + 1;
    if (!chosen.empty() && !defaultExtension_.IsEmpty() && chosen.find(L'.', nameStart) == std::wstring::npos)
        chosen += L"." + defaultExtension_;
    const DWORD attributes = chosen.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(Extended(chosen).c_str());
    const bool isFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD folderAttributes =
        chosen.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(Extended(chosen.substr(0, nameStart)).c_str());
    const bool folderExists =
        folderAttributes != INVALID_FILE_ATTRIBUTES && (folderAttributes & FILE_ATTRIBUTE_DIRECTORY);

    // What the dialog would refuse stays in the dialog.
    bool acceptable = chosen.size() < kPathChars && folderExists &&
                      (attributes == INVALID_FILE_ATTRIBUTES || isFile) &&
                      (isFile || !(m_ofn.Flags & OFN_FILEMUSTEXIST));
    if (acceptable && !open_ && isFile && (m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
        const std::wstring question = chosen + L" already exists.\nDo you want to replace it?";
        wchar_t title[256] = {};
        ::GetWindowTextW(dialog, title, 256);
        acceptable = ::MessageBoxW(dialog, question.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    } else if (!acceptable) {
        ::MessageBeep(MB_ICONEXCLAMATION);
    }
    if (!acceptable) return true;

    file_.assign(chosen.begin(), chosen.end());
    file_.resize(kPathChars, L'\0');
    m_ofn.lpstrFile = file_.data();
    longPathChosen_ = true;
    // The dialog ends through its own cancel, which leaves it as it leaves itself.
    ::DefSubclassProc(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
}
