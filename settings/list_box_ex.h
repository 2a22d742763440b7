// The macro-key dialog's list of macro steps: one entry per key press, key release or
// pause, each drawn as a small icon for its kind followed by its text. The list never
// reacts to keys, so keys pressed while a macro is recorded leave its selection alone.
#pragma once
#include <cstdint>
#include "classlib.h"

constexpr int MACRO_ITEM_RELEASE = 2;
constexpr int MACRO_ITEM_PRESS = 3;
constexpr int MACRO_ITEM_DELAY = 4;

// Posted to the owner when the user selects another entry.
constexpr UINT WM_LISTBOXEX_SELCHANGE = WM_USER + 101;
constexpr UINT IDC_MACRO_STEPLIST = 257;

struct tag_ListBoxExITEM {
    DWORD data;  // a step as the macro-key dialog keeps it (tagQ9_MACROINFO as 32 bits)
    int type;    // MACRO_ITEM_RELEASE, MACRO_ITEM_PRESS or MACRO_ITEM_DELAY
};

class CListBoxEx : public CListBox {
public:
    CListBoxEx();
    ~CListBoxEx() override;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

    // Appends an entry of `type`, makes its text from `data` and selects it.
    void AddItem(int type, DWORD data);
    void ResetItems();
    // The entries that are key presses or releases.
    int GetKeyItemCount() const;

    CFont font;
    CString folderPath;  // the program's folder, with a trailing backslash
    CList<tag_ListBoxExITEM, tag_ListBoxExITEM &> items{10};  // each entry's item data is its POSITION here
    std::int16_t itemHeight = 20;
    COLORREF selTextColor = 0;
    COLORREF textColor = 0;
    COLORREF selBackColor = 0;
    int iconWidth = 16;
    int iconHeight = 16;
    CBrush backBrush;

protected:
    HBRUSH CtlColor(CDC *dc, UINT ctlColor);
    void OnSelChange();
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKillFocus(CWnd *newWindow);

    DECLARE_MESSAGE_MAP()
};
