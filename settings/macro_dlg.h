// The macro-key dialog: edits a copy of one macro key's record. The key can send an
// ordinary key (captured from the next key press), play a recorded macro, play one of
// the basic commands, make the monitor run a program, or switch the keyboard's profile.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <cstdint>
#include "bitmap_btn.h"
#include "classlib.h"
#include "hookwell.h"
#include "list_box_ex.h"
#include "macro_encoding.h"
#include "main_window_layout.h"
#include "my_combo_box.h"
#include "q9_records.h"

class CMacroDlg : public CDialog {
public:
    explicit CMacroDlg(tagQ9_KEYFUNCINFO keyFunc, CWnd *parent = nullptr);
    // Frees the images; ends a key capture still running (the dialog may have been
    // ended from outside, while the program closes).
    ~CMacroDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    tagQ9_KEYFUNCINFO m_keyFunc;  // the record being edited; read by the caller after OK
    std::uint32_t m_newKey = 0;      // key mode's key; the caller sets the current one
    std::uint32_t m_defaultKey = 0;  // the macro key's default

protected:
    void DoDataExchange();
    void InitLayout();
    BOOL LoadHookLibrary();
    void ReleaseHookLibrary();
    void UpdateControls();
    void SaveRecord();

    void OnKeyTab();
    void OnDefaultKey();
    void OnMacroTab();
    void OnBasicCommand();
    void OnBrowseProgram();
    void OnSwitchProfile();
    void OnSetDelay();

    BOOL OnEraseBkgnd(CDC *dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    void OnSetFocus(CWnd *oldWindow);
    LRESULT OnHookKeyEvent(WPARAM wParam, LPARAM lParam);
    void OnEnChangeLoopCount();
    void OnCbnSelchangeCommand();
    void OnCbnSelchangeProfile();
    void OnEnChangeDelay();

    CString m_label;
    HMODULE m_hHookLib = nullptr;
    InstallHookProc m_pfnInstallHook = nullptr;
    RemoveHookProc m_pfnRemoveHook = nullptr;
    SetHookStatusProc m_pfnSetHookStatus = nullptr;
    MacroStepList m_macroList{10};
    std::int32_t m_lastVk = 0;
    std::int32_t m_lastFlags = 0;
    std::uint32_t m_lastTick = 0;
    // Whether this run has recorded a step yet: until then there is no pause to measure,
    // also when the list already holds a macro read from the keyboard.
    bool m_recordedInThisRun = false;

    Gdiplus::Bitmap *m_imgNormal = nullptr;  // the background in macro mode
    Gdiplus::Bitmap *m_imgOver = nullptr;
    Gdiplus::Bitmap *m_imgDown = nullptr;
    Gdiplus::Bitmap *m_imgHidden = nullptr;  // the background in the other modes
    CBitmap m_bmpNormal;
    CBitmap m_bmpOver;
    CBitmap m_bmpDown;
    CBitmapBtn m_btnOK;
    CBitmapBtn m_btnCancel;
    CBitmapBtn m_btnClose;
    CBitmapBtn m_btnSetDelay;
    CBitmapBtn m_btnDefaultKey;
    CBitmapBtn m_btnKeyTab;
    CBitmapBtn m_btnMacroTab;
    CBitmapBtn m_btnAutoDelay;
    CBitmapBtn m_btnProgram;
    CListBoxEx m_stepList;
    CBitmapBtn m_btnCommand;
    CMyComboBox m_comboCommand;
    CBitmapBtn m_btnProfile;
    CMyComboBox m_comboProfile;
    CEdit m_editLoop;
    CEdit m_editDelay;

    DECLARE_MESSAGE_MAP()

private:
    bool EditHasFocus() const;
    // Tab, Shift+Tab and the arrows: keys the dialog manager would move the focus with.
    static bool IsNavigationKey(WPARAM vk);
    // Runs the file dialog with the key capture paused.
    BOOL ChooseProgramFile(CFileDialog &chooser);
    // Whether the chosen program's path and name fit the record; tells the user when not.
    BOOL ProgramFitsRecord(const CFileDialog &chooser);
    void FillStepList();
    void SetChoiceCaption(CBitmapBtn &button, const CString &text, int offsetY);
    // The edit's text as a number; empty or not a number counts as 0.
    static int EditValue(const CEdit &edit);
    // Rewrites the edit's text when its value lies outside [low, high].
    static void KeepEditWithin(CEdit &edit, int low, int high);
    void InvalidateArea(const SkinRect &area);
};
