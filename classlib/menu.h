// A menu owned by the object. Owner-drawn items reach the object's MeasureItem and
// DrawItem while it is shown with TrackPopupMenu: the owner window's default handlers
// of WM_MEASUREITEM and WM_DRAWITEM hand them to the menu being tracked.
#pragma once
#include <windows.h>

class CWnd;

class CMenu {
public:
    CMenu() = default;
    virtual ~CMenu();
    CMenu(const CMenu &) = delete;
    CMenu &operator=(const CMenu &) = delete;

    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const noexcept { return m_hMenu; }
    operator HMENU() const noexcept { return m_hMenu; }

    BOOL CreatePopupMenu();
    BOOL CreateMenu();
    BOOL DestroyMenu();
    // Takes ownership of `menu`.
    BOOL Attach(HMENU menu);
    HMENU Detach();

    // For MF_OWNERDRAW items `item` is the item data, passed through as it is.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const wchar_t *item = nullptr);
    UINT GetMenuItemCount() const;
    UINT EnableMenuItem(UINT id, UINT enable);

    // Shows the menu and waits until it closes. With TPM_RETURNCMD the chosen id (0 for
    // none), otherwise TRUE and the choice arrives at `owner` as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd *owner, const RECT *excludeRect = nullptr);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

    // The menu being tracked on this thread when its handle is `menu` (any handle
    // when null); nullptr otherwise.
    static CMenu *FromTrackedHandle(HMENU menu);
};
