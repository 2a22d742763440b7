/*
 * Owns one HMENU and destroys it along with the object. Attach and the Create calls replace the
 * menu held, and Detach gives it up. While the menu is shown, TrackPopupMenu records this object
 * in a per-thread slot so that FromTrackedHandle can find it from owner-draw messages. Afterwards
 * it restores the slot's earlier value, so nested tracking unwinds in order.
 */
#include "menu.h"

#include <utility>
#include "wnd.h"

namespace {
// One slot per thread, because a menu is tracked inside the calling thread's own loop.
thread_local CMenu *t_trackedMenu = nullptr;
}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    const BOOL destroyed = ::DestroyMenu(m_hMenu);
    // Cleared even when destruction fails, so the handle is never destroyed twice.
    m_hMenu = nullptr;
    return destroyed;
}

BOOL CMenu::Attach(HMENU menu)
{
    // The menu held before is destroyed even when `menu` is null, which leaves the object empty.
    DestroyMenu();
    m_hMenu = menu;
    return menu != nullptr;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const wchar_t *item) { return ::AppendMenuW(m_hMenu, flags, id, item); }

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }

UINT CMenu::EnableMenuItem(UINT id, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd *owner, const RECT *excludeRect)
{
    (void)excludeRect;  // the platform ignores it
    // Keeps the slot's earlier value so it can be restored once this menu closes.
    CMenu *previous = std::exchange(t_trackedMenu, this);
    const BOOL result = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, nullptr);
    t_trackedMenu = previous;
    return result;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

CMenu *CMenu::FromTrackedHandle(HMENU menu)
{
    if (!t_trackedMenu) return nullptr;
    // A null `menu` matches whatever menu is tracked; any other handle must be the tracked menu's
    // own.
    if (menu && menu != t_trackedMenu->m_hMenu) return nullptr;
    return t_trackedMenu;
}
