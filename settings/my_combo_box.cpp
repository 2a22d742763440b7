#include "my_combo_box.h"

BEGIN_MESSAGE_MAP(CMyComboBox, CComboBox)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kTextColor = RGB(82, 82, 82);
constexpr COLORREF kSelectedTextColor = RGB(35, 131, 21);
constexpr COLORREF kSelectedBackColor = RGB(6, 26, 1);
constexpr int kTextIndent = 5;
constexpr int kTabStop = 50;
}  // namespace

CMyComboBox::~CMyComboBox()
{
    if (IsWindow()) DestroyWindow();
}

void CMyComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    RECT rect = item->rcItem;
    CDC dc;
    if (!dc.Attach(item->hDC)) return;

    dc.SetTextColor(kTextColor);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.FillSolidRect(rect, RGB(0, 0, 0));
    if (item->itemState & ODS_SELECTED) {
        dc.SetTextColor(kSelectedTextColor);
        dc.FillSolidRect(rect, kSelectedBackColor);
    }
    if (item->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &rect);

    rect.left += kTextIndent;
    if (static_cast<int>(item->itemID) != -1) {
        CString text;
        GetLBText(static_cast<int>(item->itemID), text);
        dc.SetBkMode(TRANSPARENT);
        // The tab stop is counted from the context's origin, the item's left edge in the
        // opened list, not from where the text starts five pixels in.
        const int tabStops[1] = {kTabStop};
        ::TabbedTextOutW(dc, rect.left, rect.top, text.GetString(), text.GetLength(), 1, tabStops, 0);
    }
    dc.Detach();  // the context stays the system's
}
