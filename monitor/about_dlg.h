// The monitor's about box: a captionless picture from the skin folder with the version
// text, links to the maker's web site and forum, an OK and a close button.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include "about_bitmap_btn.h"
#include "classlib.h"
#include "hyper_link.h"
#include "shared_names.h"  // the addresses the two links open

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    // Client-pixel layout over the pictures.
    static const RECT kOkRect;
    static const RECT kCloseRect;
    static const POINT kSiteLinkAt;
    static const POINT kForumLinkAt;
    static constexpr int kLinkWidth = 240, kLinkHeight = 20;
    static constexpr COLORREF kLinkColour = RGB(0x94, 0x94, 0x94);
    static constexpr COLORREF kLinkHoverColour = RGB(238, 114, 14);

    Gdiplus::Bitmap *m_pImgNormal = nullptr;
    Gdiplus::Bitmap *m_pImgHover = nullptr;
    Gdiplus::Bitmap *m_pImgDown = nullptr;
    CBitmapBtn m_btnOK;
    CBitmapBtn m_btnClose;
    CHyperLink m_linkSite;
    CHyperLink m_linkForum;

protected:
    // Subclasses the two link controls of the template.
    void DoDataExchange();
    void InitLayout();
    BOOL OnEraseBkgnd(CDC *dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void SetUpLink(CHyperLink &link, POINT at, const wchar_t *address);
};
