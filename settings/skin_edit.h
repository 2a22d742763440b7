// The profile dialog's name edit: its background is the piece of the dialog's skin
// under it (a second piece while its row is selected, plain white while it has the
// focus), its text one dark green, and it tells its parent when it gains or loses the
// focus.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "classlib.h"

// Sent (not posted) by the edit to its parent: wParam = control id | code << 16 with
// code EN_SETFOCUS or EN_KILLFOCUS, lParam = the edit's window.
constexpr UINT WM_SKINEDIT_NOTIFY = WM_USER + 521;

class CSkinEdit : public CEdit {
public:
    CSkinEdit() = default;
    ~CSkinEdit() override;

    // Copies the piece (x, y, width, height) of each sheet given; a missing sheet or a
    // failed copy leaves that background absent.
    void SetImages(Gdiplus::Bitmap *normalSheet, Gdiplus::Bitmap *selectedSheet, int x, int y, int width, int height);

    std::unique_ptr<Gdiplus::Bitmap> normalImage, selectedImage;
    HBRUSH backBrush = nullptr;
    int selected = 0;  // written by the owner
    int focused = 0;

    static constexpr COLORREF kTextColor = 0x086413;

protected:
    HBRUSH CtlColor(CDC *dc, UINT ctlColor);
    void OnEnChange();
    void OnEnSetfocus();
    void OnEnKillfocus();

    DECLARE_MESSAGE_MAP()

private:
    void NotifyParent(WORD code);
};
