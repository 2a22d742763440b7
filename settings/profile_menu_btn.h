// The profile dialog's image button: its look follows only three flags its owner sets
// (never the mouse, the focus or a press), it may carry a caption, and it reports a
// click the moment the left button goes down.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "classlib.h"

class CProfileMenuBtn : public CButton {
public:
    CProfileMenuBtn() = default;
    ~CProfileMenuBtn() override;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The button's rectangle in the owner's skin images and the four images (the
    // owner's; they must outlive the button).
    void SetImages(int x, int y, int width, int height, Gdiplus::Bitmap *normal, Gdiplus::Bitmap *hover,
                   Gdiplus::Bitmap *down, Gdiplus::Bitmap *selected);
    void SetText(const wchar_t *text, int offset, int orientation);

    enum Look { LOOK_NORMAL, LOOK_HOVER, LOOK_DOWN, LOOK_SELECTED, LOOK_COUNT };
    // The picture the flags choose.
    Look ChosenLook() const;

    CToolTipCtrl toolTip;
    int showDown = 0, showSelected = 0, showHover = 0;
    Gdiplus::Bitmap *images[LOOK_COUNT] = {};
    int x = 0, y = 0, width = 0, height = 0;
    CString caption;
    int fontHeight = 14;
    int textOffset = 0;
    int textOrientation = 0;  // 2: 90 degrees, 3: 270 degrees, else horizontal
    COLORREF textColor = 0x525252;
    COLORREF downTextColor = 0xC8C8C8;

protected:
    BOOL OnEraseBkgnd(CDC *dc);
    void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // One state picture: a memory DC holding a width x height bitmap.
    struct StatePicture {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        void Release();
    };
    StatePicture pictures_[LOOK_COUNT];
    CString noTooltipText_;
};
