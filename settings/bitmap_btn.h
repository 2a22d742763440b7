// The settings program's skinned push button. It owns no picture: its owner keeps three
// skin sheets (whole-window pictures in the normal, mouse-over and pressed looks), and
// the button cuts its three state images out of them at its own rectangle. Over the
// image it draws a caption or, on the profile button, an info line of four texts.
#pragma once
#include "classlib.h"

class CBitmapBtn : public CButton {
public:
    CBitmapBtn() = default;
    ~CBitmapBtn() override;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // Creates the button as a visible owner-drawn child of `owner` at `rect` that cuts
    // its three looks from the owner's sheets at the same rectangle.
    BOOL CreateOnSheets(CWnd *owner, const RECT &rect, UINT id, CBitmap *normal, CBitmap *over, CBitmap *down);
    // Stores the caption and how it is placed, then repaints the whole button.
    void SetCaption(const wchar_t *text, int offset, int orientation, int offsetY);
    void AttachTooltip(const wchar_t *text);

    CToolTipCtrl toolTip;
    CString toolTipText;       // the attached text, shown once the tooltip exists
    bool toolTipAttached = false;
    int checked = 0;     // show the pressed image (the owner's mark, or the toggle state)
    int toggleMode = 0;  // a release flips `checked` instead of clicking
    int mouseOver = 0;
    CString caption;
    int infoLineMode = 0;
    CString infoText1, infoText2, infoText3, infoText4;
    CBitmap *sheetNormal = nullptr;  // the owner's; never deleted here
    CBitmap *sheetOver = nullptr;
    CBitmap *sheetDown = nullptr;

    // One state image: a memory DC with a cutWidth x cutHeight bitmap selected.
    class StateImage {
    public:
        ~StateImage() { Release(); }
        void Release();
        BOOL Make(CDC *compatible, int width, int height);
        CDC dc;

    private:
        CBitmap bitmap_;
        HGDIOBJ previous_ = nullptr;
    };
    StateImage normalImage, overImage, downImage;

    int cutX = 0, cutY = 0;
    int cutWidth = 0, cutHeight = 0;
    int fontHeight = 14;
    int textOffset = 0;
    int textOffsetY = 0;
    int textOrientation = 0;  // 2: reads upwards (90 degrees), 3: 270 degrees, else horizontal
    COLORREF textColor = RGB(0x52, 0x52, 0x52);

    // What of the info line's third text is drawn, given where it starts and its width.
    static CString FitInfoThirdText(const CString &text, int x, int width);
    // The caption's reference point for a text of `extent` in a client area `height` high.
    static CPoint CaptionPoint(CSize extent, int height, int offset, int orientation, int offsetY);

protected:
    BOOL OnEraseBkgnd(CDC *dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd *window);
    void OnKillFocus(CWnd *newWindow);
    void OnLButtonUp(UINT flags, CPoint point);
    HBRUSH CtlColor(CDC *dc, UINT ctlColor);

    DECLARE_MESSAGE_MAP()

private:
    void DrawTexts(CDC &dc);
};
