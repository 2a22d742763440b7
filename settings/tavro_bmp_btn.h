// The media keys' button: it keeps its own three state images (GDI+ pictures with
// transparency) and takes the shape of its key from a window region.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "classlib.h"

class CTavroBmpBtn : public CButton {
public:
    CTavroBmpBtn() = default;
    ~CTavroBmpBtn() override;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Keeps `region` (null for none; it becomes the window's region at the first draw),
    // then creates the button window.
    virtual BOOL CreateWithRegion(const wchar_t *caption, DWORD style, const RECT &rect, HRGN region, CWnd *parent,
                                  UINT id);

    // Copies the piece (x, y, width, height) of each source picture; a null source
    // leaves that look without a picture. The sources stay the caller's.
    void SetImages(Gdiplus::Bitmap *normalSource, Gdiplus::Bitmap *overSource, Gdiplus::Bitmap *downSource, int x,
                   int y, int width, int height);
    void AttachTooltip(const wchar_t *text);

    CToolTipCtrl toolTip;
    CString toolTipText;       // the attached text, shown once the tooltip exists
    bool toolTipAttached = false;
    int checked = 0;  // show the pressed image (the owner's mark)
    int mouseOver = 0;
    HRGN windowRegion = nullptr;  // the system's once handed to the window
    std::unique_ptr<Gdiplus::Bitmap> normalImage, overImage, downImage;

    // Whether the region has been made the window's region.
    bool RegionHandedOver() const { return regionHandedOver_; }

protected:
    BOOL OnEraseBkgnd(CDC *dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd *window);
    void OnKillFocus(CWnd *newWindow);

    DECLARE_MESSAGE_MAP()

private:
    bool regionHandedOver_ = false;
};
