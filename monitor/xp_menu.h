// The tray icon's owner-drawn popup menu: an icon column and a text area per item.
#pragma once
#include <windows.h>
#include <string>
#include "menu.h"

// One item as the menu draws it; the owner-drawn item's data points to it.
struct tagTRAYMENUITEM {
    int iconId;          // drawn while the item is not selected
    int selectedIconId;  // drawn while it is
    std::wstring text;
};

class CXPMenu : public CMenu {
public:
    static constexpr int ITEM_WIDTH = 90;
    static constexpr int ITEM_HEIGHT = 22;
    static constexpr int ICON_COLUMN_WIDTH = 25;
    static constexpr int ICON_SIZE = 16;
    static constexpr int TEXT_INDENT = 8;  // into the text area
    static constexpr COLORREF ICON_COLUMN_COLOR = 0xD1D8DB;
    static constexpr COLORREF TEXT_AREA_COLOR = 0xF7F8F9;
    static constexpr COLORREF SELECTED_COLOR = 0xCFB9B1;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

    void PaintItemBack(bool selected, RECT rect, HDC dc);
    void PaintItemText(HDC dc, RECT rect, const std::wstring &text);
};
