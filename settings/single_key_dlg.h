// The single-key dialog: shows a key position's default key and the key that is to be
// assigned to it; the next key pressed anywhere (reported by the hook library) becomes
// the key to assign, and a button restores the default.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <cstdint>
#include "bitmap_btn.h"
#include "classlib.h"
#include "hookwell.h"

class CSingleKeySettingDlg : public CDialog {
public:
    explicit CSingleKeySettingDlg(CWnd *parent = nullptr);
    // Ends the key capture and frees the hook library, then the skin images.
    ~CSingleKeySettingDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    std::uint32_t m_newKey = 0;      // set by the caller to the current key, read back after OK
    std::uint32_t m_defaultKey = 0;  // the position's default key

protected:
    void InitLayout();
    void LoadHookLibrary();
    LRESULT OnHookKeyEvent(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC *dc);

    Gdiplus::Bitmap *m_imgNormal = nullptr;  // also the background
    Gdiplus::Bitmap *m_imgOver = nullptr;
    Gdiplus::Bitmap *m_imgDown = nullptr;
    CBitmap m_bmpNormal;
    CBitmap m_bmpOver;
    CBitmap m_bmpDown;
    CBitmapBtn m_btnOK;
    CBitmapBtn m_btnCancel;
    CBitmapBtn m_btnClose;
    CBitmapBtn m_btnDefaultKey;

    HMODULE m_hHookLib = nullptr;
    InstallHookProc m_pfnInstallHook = nullptr;
    RemoveHookProc m_pfnRemoveHook = nullptr;
    SetHookStatusProc m_pfnSetHookStatus = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void InvalidateNewKeyName();
};
