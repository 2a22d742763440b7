// The profile dialog: one row per profile with its name, linked program and automatic
// switch; the selected row is what import and export act on and what becomes the
// keyboard's active profile after OK. It works on its own copy of the three records.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "bitmap_btn.h"
#include "classlib.h"
#include "profile_file.h"
#include "profile_menu_btn.h"
#include "q9_records.h"
#include "skin_edit.h"

// A record's text field as a string, read only within the field.
CString ProfileFieldText(const wchar_t (&field)[TEXT_FIELD_CHARS]);

class CBmpProfileDlg : public CDialog {
public:
    explicit CBmpProfileDlg(CWnd *parent = nullptr);
    ~CBmpProfileDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;

    // Four full paths: the normal, over, down and selected skin pictures.
    void SetSkinImages(const wchar_t *normal, const wchar_t *over, const wchar_t *down, const wchar_t *selected);

    // The keyboard switched profiles while the dialog is open and was read back: the rows
    // take the keyboard's data (an imported row keeps the file's), the user's edits stay,
    // and the selection moves to the keyboard's profile unless the user chose a row.
    void FollowKeyboard(const tagQ9_SETTINGINFO &block);

    tagQ9_PROFILEINFO profiles[PROFILE_COUNT];
    int selectedProfile = 0;  // 1..3
    // Rows whose record was replaced by an import: the whole record is then the file's.
    bool imported[PROFILE_COUNT] = {};

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC *dc);
    void OnLButtonDown(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC *dc, CWnd *window, UINT ctlColor);
    LRESULT OnSkinEditNotify(WPARAM wParam, LPARAM lParam);

    void UpdateRows();
    void UpdateRow1();
    void UpdateRow2();
    void UpdateRow3();
    void OnImportProfile();
    void OnExportProfile();
    void ReadProfileFile(const wchar_t *path);
    void WriteProfileFile(const wchar_t *path);

    DECLARE_MESSAGE_MAP()

private:
    enum Image { IMAGE_NORMAL, IMAGE_OVER, IMAGE_DOWN, IMAGE_SELECTED, IMAGE_COUNT };
    struct Row {
        CProfileMenuBtn label;
        CSkinEdit name;
        CProfileMenuBtn program;
        CProfileMenuBtn autoSwitch;
        CProfileMenuBtn end;
    };

    // Runs an import or export on the selected row; the keyboard's switches meanwhile
    // move the selection only afterwards.
    void RunTransfer(void (CBmpProfileDlg::*transfer)());
    void UpdateRow(int row);
    void CreateRow(int row);
    void TakeNames();
    // The selected record, or null when no row is selected.
    tagQ9_PROFILEINFO *SelectedRecord();
    void ChooseProgram(int row);
    // A message box over the dialog naming the file and what went wrong.
    void ReportTransferFailure(const wchar_t *path, ProfileFileResult result);
    // A message box over the dialog: import and export need a selected row.
    void ReportNoRowSelected();

    bool rowChosen_ = false;  // the user has selected a row
    bool transferRunning_ = false;  // an import or export is asking for its file
    int followedProfile_ = 0;       // the keyboard's profile, switched to meanwhile
    std::unique_ptr<Gdiplus::Bitmap> images_[IMAGE_COUNT];
    CBitmap sheets_[3];  // normal, over, down, for the CBitmapBtn buttons
    CBitmapBtn importButton_, exportButton_, okButton_, cancelButton_, closeButton_;
    Row rows_[PROFILE_COUNT];
    HFONT editFont_ = nullptr;
};
