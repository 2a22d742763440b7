// A "COMBOBOX" control. An owner-drawn combo box draws its selection field and the
// entries of its drop-down list in DrawItem, which reaches it by reflection.
#pragma once
#include "cstring.h"
#include "wnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT &rect, CWnd *parent, UINT id);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

    int AddString(const wchar_t *text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBTextLen(int index) const;
    void GetLBText(int index, CString &text) const;
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;
};
