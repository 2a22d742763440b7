// The monitor's skinned push button (the about box's OK and close): its four state
// images are cut once out of the owner's whole-window pictures and kept by the button.
// Not the settings program's button of the same name; the two never meet in one program.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <memory>
#include "classlib.h"

class CBitmapBtn : public CButton {
public:
    CBitmapBtn() = default;
    ~CBitmapBtn() override;

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // Cuts (x, y, width, height) out of each sheet; a null sheet gives no image.
    void SetImages(Gdiplus::Bitmap *normal, Gdiplus::Bitmap *over, const RECT &area, Gdiplus::Bitmap *down,
                   Gdiplus::Bitmap *disabled);
    // `area` as x, y, width and height.
    void SetImages(Gdiplus::Bitmap *normal, Gdiplus::Bitmap *over, int x, int y, int width, int height,
                   Gdiplus::Bitmap *down, Gdiplus::Bitmap *disabled);
    void SetText(const wchar_t *text, int offset, int orientation);

    // Where the caption starts for a text of `extent` on a client area of `size`.
    static CPoint CaptionPoint(CSize extent, CSize size, int offset, int orientation);

    int mouseOver = 0;
    std::unique_ptr<Gdiplus::Bitmap> normalImage, overImage, downImage, disabledImage;
    CString caption;
    int fontHeight = 14;
    int textOffset = 0;
    int textOrientation = 0;  // 2: 90 degrees, 3: 270 degrees, else horizontal
    COLORREF textColor = RGB(0x52, 0x52, 0x52);
    COLORREF textColorOver = RGB(0xC8, 0xC8, 0xC8);
    static constexpr COLORREF kTextColorDown = RGB(236, 161, 0);

protected:
    BOOL OnEraseBkgnd(CDC *dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd *window);
    void OnKillFocus(CWnd *newWindow);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
