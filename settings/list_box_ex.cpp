#include "list_box_ex.h"

#include <objidl.h>
#include <gdiplus.h>

#include "app_name.h"
#include "key_names.h"

BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
    ON_WM_RBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// The icon of a step type for the selected and the other entries; nullptr for a type
// that has none.
const wchar_t *IconFile(int type, bool selected)
{
    switch (type) {
    case MACRO_ITEM_RELEASE:
        return selected ? L"up2.PNG" : L"up1.PNG";
    case MACRO_ITEM_PRESS:
        return selected ? L"down2.png" : L"down1.png";
    case MACRO_ITEM_DELAY:
        return selected ? L"delay2.png" : L"delay1.png";
    default:
        return nullptr;
    }
}

}  // namespace

CListBoxEx::CListBoxEx()
{
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"MS Shell Dlg");
    folderPath = classlib::ExecutableFolder();
}

CListBoxEx::~CListBoxEx()
{
    // The window goes first: while it is destroyed it may still ask for its items and
    // colours, which must find them.
    if (IsWindow()) DestroyWindow();
    items.RemoveAll();
    backBrush.DeleteObject();
    font.DeleteObject();
}

void CListBoxEx::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    itemHeight = 20;
    selTextColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    textColor = ::GetSysColor(COLOR_WINDOWTEXT);
    selBackColor = ::GetSysColor(COLOR_HIGHLIGHT);
    iconWidth = 16;
    iconHeight = 16;
}

BOOL CListBoxEx::PreTranslateMessage(MSG *pMsg)
{
    // Keys pressed while a macro is recorded must not move the selection.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) return TRUE;
    return CListBox::PreTranslateMessage(pMsg);
}

void CListBoxEx::AddItem(int type, DWORD data)
{
    CString text;
    if (type == MACRO_ITEM_RELEASE || type == MACRO_ITEM_PRESS)
        text = GetKeyName(data & 0xFF);
    else if (type == MACRO_ITEM_DELAY)
        text.Format(L"%d ms", static_cast<int>(data >> 16) * 50);

    const int index = AddString(text);
    if (index < 0) return;  // LB_ERR, LB_ERRSPACE: the list keeps what it has
    tag_ListBoxExITEM element{data, type};
    const POSITION position = items.AddTail(element);
    SetItemData(index, reinterpret_cast<DWORD_PTR>(position));
    SetCurSel(index);
}

void CListBoxEx::ResetItems()
{
    items.RemoveAll();
    ResetContent();
}

int CListBoxEx::GetKeyItemCount() const
{
    int count = 0;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        const tag_ListBoxExITEM &element = items.GetNext(pos);
        if (element.type == MACRO_ITEM_RELEASE || element.type == MACRO_ITEM_PRESS) ++count;
    }
    return count;
}

void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = static_cast<UINT>(itemHeight); }

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT item)
{
    int type = 0;
    if (!items.IsEmpty() && item->itemData) {
        const tag_ListBoxExITEM &element = items.GetAt(reinterpret_cast<POSITION>(item->itemData));
        type = element.type;
    }

    CDC dc(item->hDC);
    const RECT &rect = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    COLORREF color = textColor;
    if (selected || (item->itemAction & ODA_SELECT)) dc.FillSolidRect(rect, selBackColor);
    if (!selected && (item->itemAction & ODA_SELECT)) {
        if (backBrush.GetSafeHandle()) dc.FillRect(rect, backBrush);
    }
    if (selected) {
        color = selTextColor;
        if ((item->itemAction & ODA_FOCUS) && !(item->itemState & ODS_FOCUS)) dc.FillSolidRect(rect, selBackColor);
    }
    if (static_cast<int>(item->itemID) == -1) return;

    CString text;
    GetText(static_cast<int>(item->itemID), text);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    const HGDIOBJ previousFont = dc.SelectObject(font.GetSafeHandle());

    if (const wchar_t *file = IconFile(type, selected)) {
        CString path;
        path.Format(L"%sskins\\macro\\%s", folderPath.GetString(), file);
        // Read at every drawing, so that a skin folder changed on disk shows at once.
        Gdiplus::Image icon(path.GetString());
        if (icon.GetLastStatus() == Gdiplus::Ok && icon.GetWidth() > 0) {
            Gdiplus::Graphics graphics(item->hDC);
            graphics.DrawImage(&icon, static_cast<INT>(rect.left + 5), static_cast<INT>(rect.top), iconWidth,
                               iconHeight);
        }
    }
    dc.TextOut(rect.left + iconWidth + 10, rect.top, text);
    dc.SelectObject(previousFont);
}

HBRUSH CListBoxEx::CtlColor(CDC *, UINT) { return backBrush.GetSafeHandle(); }

void CListBoxEx::OnSelChange()
{
    ::PostMessageW(GetParentHwnd(), WM_LISTBOXEX_SELCHANGE, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

// A right press must not select, focus or start anything: it gets no processing at all.
void CListBoxEx::OnRButtonDown(UINT, CPoint) {}

// The list keeps drawing itself as it did while it had the focus.
void CListBoxEx::OnKillFocus(CWnd *) {}
