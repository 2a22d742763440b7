// The profile dialog's export and import of profile files, and the report of a transfer
// that did not happen: after the user chose a file, silence would read as success; with
// no row selected there is nothing to transfer, which is said before a file is asked for.
#include "message_texts.h"
#include "profile_dialog.h"

namespace {

const wchar_t *const kProfileFilterFormat = L"Q9 %s(*.Q9)|*.Q9||";
const wchar_t *const kTransferSection = L"PROFILEFILE";

const wchar_t *TransferTextKey(ProfileFileResult result)
{
    switch (result) {
    case ProfileFileResult::CreateFailed: return L"CREATEFAILED";
    case ProfileFileResult::WriteFailed: return L"WRITEFAILED";
    case ProfileFileResult::OpenFailed: return L"OPENFAILED";
    case ProfileFileResult::ReadFailed: return L"READFAILED";
    case ProfileFileResult::TooShort: return L"TOOSHORT";
    case ProfileFileResult::Done: break;
    }
    return nullptr;
}

}  // namespace

void CBmpProfileDlg::OnExportProfile()
{
    if (!SelectedRecord()) {
        ReportNoRowSelected();
        return;
    }
    CString filter;
    filter.Format(kProfileFilterFormat, L"Profile");
    CFileDialog chooser(FALSE, L".Q9", L"*.Q9", OFN_OVERWRITEPROMPT, filter);
    if (chooser.DoModal() != IDOK) return;
    WriteProfileFile(chooser.GetPathName());
}

void CBmpProfileDlg::WriteProfileFile(const wchar_t *path)
{
    tagQ9_PROFILEINFO *record = SelectedRecord();
    if (!record) return;
    // The file carries the name as typed; the dialog's record takes it only when the
    // file was written, so a failed export leaves the records as they were.
    tagQ9_PROFILEINFO written = *record;
    CopyTextField(written.profileName, rows_[selectedProfile - 1].name.GetWindowText());
    const ProfileFileResult result = ::WriteProfileFile(path, written);
    if (result == ProfileFileResult::Done) {
        *record = written;
    } else {
        ReportTransferFailure(path, result);
    }
}

void CBmpProfileDlg::OnImportProfile()
{
    if (!SelectedRecord()) {
        ReportNoRowSelected();
        return;
    }
    CString filter;
    filter.Format(kProfileFilterFormat, L"Profile");
    CFileDialog chooser(TRUE, L".Q9", L"*.Q9", OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter);
    if (chooser.DoModal() != IDOK) return;
    ReadProfileFile(chooser.GetPathName());
    UpdateRows();
}

void CBmpProfileDlg::ReadProfileFile(const wchar_t *path)
{
    tagQ9_PROFILEINFO *record = SelectedRecord();
    if (!record) return;
    const ProfileFileResult result = ::ReadProfileFile(path, *record);
    if (result != ProfileFileResult::Done) {
        ReportTransferFailure(path, result);
        return;
    }
    imported[selectedProfile - 1] = true;
    rows_[selectedProfile - 1].name.SetWindowText(ProfileFieldText(record->profileName));
}

void CBmpProfileDlg::ReportTransferFailure(const wchar_t *path, ProfileFileResult result)
{
    const wchar_t *key = TransferTextKey(result);
    if (!key) return;
    // The language text is shown as the file holds it, never used as a format.
    const std::wstring message = std::wstring(path) + L"\n\n" + GetMessageText(kTransferSection, key);
    MessageBox(message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CBmpProfileDlg::ReportNoRowSelected()
{
    // Said before any file dialog: a file chosen with no row to act on would go nowhere.
    MessageBox(GetMessageText(kTransferSection, L"NOROW").c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}
