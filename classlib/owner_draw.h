// What the owner-drawn controls share: the parent hands WM_DRAWITEM and WM_MEASUREITEM
// back to the control, which answers them in its own DrawItem and MeasureItem; and the
// list and combo boxes read an entry's text with a length query first.
#pragma once
#include <windows.h>
#include <vector>
#include "cstring.h"

namespace classlib {

template <typename Control>
bool ReflectOwnerDraw(Control &control, UINT message, LPARAM lParam, LRESULT *pResult)
{
    if (message == WM_DRAWITEM)
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return false;
    *pResult = TRUE;
    return true;
}

// The text of entry `index`: `lengthMessage` gives its length, `textMessage` copies it.
inline CString EntryText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = ::SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length <= 0) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const LRESULT copied =
        ::SendMessageW(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return copied > 0 ? CString(buffer.data(), static_cast<int>(copied)) : CString();
}

}  // namespace classlib
