// The confirmations before a profile, or all three, go back to their defaults: small
// frameless skinned dialogs with OK, Cancel and close. The two differ only in their
// skin pictures.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <memory>
#include "bitmap_btn.h"
#include "classlib.h"

// What both confirmations share; the derived dialogs name their pictures.
class CResetConfirmDlg : public CDialog {
public:
    ~CResetConfirmDlg() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    // The rectangles of the buttons, in client pixels.
    static const RECT kOkRect;
    static const RECT kCancelRect;
    static const RECT kCloseRect;

protected:
    // `normal`, `over` and `down`: file names in the skin folder.
    CResetConfirmDlg(const wchar_t *normal, const wchar_t *over, const wchar_t *down, CWnd *parent);
    // Loads the pictures, sizes and centres the window and creates the buttons.
    void LayOut();

    BOOL OnEraseBkgnd(CDC *dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);

    std::unique_ptr<Gdiplus::Bitmap> m_imgNormal, m_imgOver, m_imgDown;
    CBitmap m_bmpNormal, m_bmpOver, m_bmpDown;
    CBitmapBtn m_btnOK, m_btnCancel, m_btnClose;

    DECLARE_MESSAGE_MAP()

private:
    const wchar_t *m_normalName;
    const wchar_t *m_overName;
    const wchar_t *m_downName;
};

// Asks before the current profile is reset.
class CResetDlg : public CResetConfirmDlg {
public:
    explicit CResetDlg(CWnd *parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void InitLayout() { LayOut(); }
};

// Asks before all three profiles are reset.
class CResetAllDlg : public CResetConfirmDlg {
public:
    explicit CResetAllDlg(CWnd *parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void InitLayout() { LayOut(); }
};
