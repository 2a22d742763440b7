/*
 * Paints the tray menu's owner-drawn items. Every item measures a fixed 90 by 22 pixels. DrawItem
 * reads the tagTRAYMENUITEM behind the item's data, then paints the background, the 16-pixel icon
 * and the text, in that order. An unselected item gets an icon column and a text area in two
 * colours. A selected one gets a black frame filled inside.
 */
#include "xp_menu.h"

#include "win_app.h"

namespace {

void FillColor(HDC dc, const RECT &rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void DrawResourceIcon(HDC dc, int iconId, int x, int y)
{
    // The icon is loaded at each paint and destroyed after drawing. A missing resource simply
    // leaves the icon out.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                 CXPMenu::ICON_SIZE, CXPMenu::ICON_SIZE, 0));
    if (!icon) return;
    ::DrawIconEx(dc, x, y, icon, CXPMenu::ICON_SIZE, CXPMenu::ICON_SIZE, 0, nullptr, DI_NORMAL);
    ::DestroyIcon(icon);
}

}  // namespace

void CXPMenu::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemWidth = ITEM_WIDTH;
    item->itemHeight = ITEM_HEIGHT;
}

void CXPMenu::DrawItem(LPDRAWITEMSTRUCT item)
{
    HDC dc = item->hDC;
    ::SetBkMode(dc, TRANSPARENT);
    const RECT rect = item->rcItem;
    const auto *record = reinterpret_cast<const tagTRAYMENUITEM *>(item->itemData);
    // An item without data is left entirely unpainted, background included.
    if (!record) return;
    if (item->itemState & ODS_SELECTED) {
        PaintItemBack(true, rect, dc);
        // The icon moves one pixel up and left while selected.
        DrawResourceIcon(dc, record->selectedIconId, rect.left + 2, rect.top + 2);
    } else {
        PaintItemBack(false, rect, dc);
        // The 16-pixel icon in the 22-pixel row leaves 3 pixels above and below.
        DrawResourceIcon(dc, record->iconId, rect.left + 3, rect.top + 3);
    }
    // The text starts at 25 + TEXT_INDENT (8), which is 33 pixels from the item's left edge.
    PaintItemText(dc, RECT{rect.left + ICON_COLUMN_WIDTH, rect.top, rect.right, rect.bottom}, record->text);
}

void CXPMenu::PaintItemBack(bool selected, RECT rect, HDC dc)
{
    if (selected) {
        // NULL_BRUSH makes Rectangle draw only the outline.
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::InflateRect(&rect, -1, -1);
        // After the inset, a 90x22 item gets an 88x20 fill inside its frame.
        FillColor(dc, rect, SELECTED_COLOR);
        return;
    }
    FillColor(dc, RECT{rect.left, rect.top, rect.left + ICON_COLUMN_WIDTH, rect.bottom}, ICON_COLUMN_COLOR);
    FillColor(dc, RECT{rect.left + ICON_COLUMN_WIDTH, rect.top, rect.right, rect.bottom}, TEXT_AREA_COLOR);
}

void CXPMenu::PaintItemText(HDC dc, RECT rect, const std::wstring &text)
{
    rect.left += TEXT_INDENT;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER);
}
