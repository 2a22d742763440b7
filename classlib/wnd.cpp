/*
 * Links Win32 windows of this process to CWnd objects and routes their messages to them. A
 * process-wide locked table maps each HWND to its object, and AfxWndProc finds the object there. A
 * library-class window is linked on its first message to the object that CreateEx left pending on
 * this thread. Other windows are linked after creation by swapping in AfxWndProc and keeping the
 * old procedure for DefWindowProc. WindowProc passes each message to OnWndMsg, which reflects
 * WM_COMMAND and WM_NOTIFY to the sending child's map and looks other messages up in the map.
 * WM_NCDESTROY unlinks the object and ends with PostNcDestroy.
 */
#include "wnd.h"

#include <unordered_map>
#include <utility>
#include <vector>
#include "dc.h"
#include "menu.h"
#include "win_app.h"
#include "window_class.h"

namespace {

// The windows of this process that the library links to objects. Messages reach a
// window on its own thread, but FromHandle may be asked from any thread, so the table
// is shared and locked. It is a table in the process rather than a window property
// because a property lookup is a round trip to the window server on some systems, and
// every message of every window needs the lookup.
class WindowTable {
public:
    // Runs under a shared lock, so lookups from many threads proceed together; a handle with no
    // entry gives nullptr. Callers still check that the object holds this very handle.
    CWnd *Find(HWND hWnd)
    {
        ::AcquireSRWLockShared(&lock_);
        const auto found = objects_.find(hWnd);
        CWnd *window = found == objects_.end() ? nullptr : found->second;
        ::ReleaseSRWLockShared(&lock_);
        return window;
    }
    // Overwrites any earlier entry for the handle, so the last object linked wins.
    void Link(HWND hWnd, CWnd *window)
    {
        ::AcquireSRWLockExclusive(&lock_);
        objects_[hWnd] = window;
        ::ReleaseSRWLockExclusive(&lock_);
    }
    // Erases only an entry that still names this object, so a late unlink cannot remove a link
    // another object has since made for the same handle.
    void Unlink(HWND hWnd, const CWnd *window)
    {
        ::AcquireSRWLockExclusive(&lock_);
        const auto found = objects_.find(hWnd);
        if (found != objects_.end() && found->second == window) objects_.erase(found);
        ::ReleaseSRWLockExclusive(&lock_);
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd *> objects_;
};

// Never destroyed: objects with static storage (a program's hidden windows) unlink
// themselves while the process ends, in no particular order with other statics.
WindowTable &LinkedWindows()
{
    static WindowTable *const table = new WindowTable;
    return *table;
}

// The message being handled on this thread, for Default().
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_currentMessage;

// The object waiting for the window that is being created on this thread.
thread_local CWnd *t_pendingWindow = nullptr;

// Compares the whole name with "IME" ignoring case; a null name or a class given as an atom never
// matches.
bool IsImeWindowClass(const wchar_t *className)
{
    if (!className || IS_INTRESOURCE(className)) return false;
    return ::CompareStringOrdinal(className, -1, L"IME", -1, TRUE) == CSTR_EQUAL;
}

// Whether windows of the class run AfxWndProc from their first message (the library's
// own classes), so that no creation hook is needed to link them.
bool IsLibraryClass(const wchar_t *className, HINSTANCE instance)
{
    // Looks the class up under `instance`. A null name, a class unknown there, or a class whose
    // procedure is not AfxWndProc gives false; classes from AfxRegisterWndClass pass.
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return className && ::GetClassInfoExW(instance, className, &info) && info.lpfnWndProc == &AfxWndProc;
}

// The child of `parent` that asks for the height of its items. The request names the
// control only by its id, which skinned windows give to many controls at once (0), so a
// list box or combo box is looked for among the children of its own kind.
CWnd *MeasuringChild(HWND parent, const MEASUREITEMSTRUCT &item)
{
    // Only list boxes and combo boxes are matched by class; every other kind goes to the first
    // child with the id.
    const wchar_t *kind = item.CtlType == ODT_LISTBOX ? L"ListBox" : item.CtlType == ODT_COMBOBOX ? L"ComboBox" : nullptr;
    if (kind) {
        // Walks the direct children in z-order, and the first one with the id, the right class and
        // a linked object answers. For example, with two list boxes of id 0 where only the second
        // is linked, FromHandle passes over the first and the second is returned.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (static_cast<UINT>(::GetDlgCtrlID(child)) != item.CtlID) continue;
            // Sixteen characters hold "ListBox" and "ComboBox" with their terminators; a longer
            // class name comes back cut short and does not match.
            wchar_t className[16] = {};
            ::GetClassNameW(child, className, 16);
            if (::CompareStringOrdinal(className, -1, kind, -1, TRUE) != CSTR_EQUAL) continue;
            if (CWnd *window = CWnd::FromHandle(child)) return window;
        }
        return nullptr;
    }
    return CWnd::FromHandle(::GetDlgItem(parent, static_cast<int>(item.CtlID)));
}

}  // namespace

// The procedure of every window the library links, whether a library-class window or a subclassed
// one.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd *window = LinkedWindows().Find(hWnd);
    // A window with no entry, while this thread has an object pending, is taken to be the one
    // CreateEx is making. It is linked before this message is handled, so even the creation
    // messages reach the object.
    if (!window && t_pendingWindow) {
        // The first message of a library-class window being created on this thread.
        window = std::exchange(t_pendingWindow, nullptr);
        window->AttachHandle(hWnd);
        window->PreSubclassWindow();
    }
    // An unlinked window, or an entry whose object now holds another handle, gets the system
    // default.
    if (!window || window->m_hWnd != hWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);

    // The current message is saved and restored around the call because a handler that sends a
    // message to a window on this thread re-enters here. Without the restore, a Default() call
    // after that send would replay the inner message.
    const CurrentMessage saved = t_currentMessage;
    t_currentMessage = {message, wParam, lParam};
    const LRESULT result = window->WindowProc(message, wParam, lParam);
    t_currentMessage = saved;
    // Detaching only after WindowProc returns lets the WM_NCDESTROY handler still see m_hWnd;
    // nothing here uses `window` after the detach.
    if (message == WM_NCDESTROY) window->DetachAfterNcDestroy();
    return result;
}

// ---- creation hook ----

CWnd::CreationHook::CreationHook(CWnd *window) : previous_(t_pendingWindow)
{
    // The earlier pending object is kept so that the destructor can restore it. The CBT hook
    // watches this thread only, and if installing it fails hook_ stays null and Filter never runs.
    t_pendingWindow = window;
    hook_ = ::SetWindowsHookExW(WH_CBT, &Filter, nullptr, ::GetCurrentThreadId());
}

CWnd::CreationHook::~CreationHook()
{
    // Restores the earlier pending object whether or not a window took this one, so a failed
    // creation leaves no stale object pending.
    if (hook_) ::UnhookWindowsHookEx(hook_);
    t_pendingWindow = previous_;
}

LRESULT CALLBACK CWnd::CreationHook::Filter(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND comes before the new window gets any message, so attaching and subclassing
    // here lets the object see its creation messages. Only the first window created while an
    // object is pending takes it; an IME window created in between is passed over, and the object
    // stays pending.
    if (code == HCBT_CREATEWND && t_pendingWindow) {
        auto *create = reinterpret_cast<CBT_CREATEWNDW *>(lParam);
        if (!IsImeWindowClass(create->lpcs->lpszClass)) {
            CWnd *window = std::exchange(t_pendingWindow, nullptr);
            HWND hWnd = reinterpret_cast<HWND>(wParam);
            window->AttachHandle(hWnd);
            window->PreSubclassWindow();
            window->Subclass();
        }
    }
    // Called for every hook code, so the other hooks in the chain still run.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---- attaching ----

CWnd::~CWnd()
{
    // On this thread, DestroyWindow leads through WM_NCDESTROY to a detach that clears m_hWnd
    // before the check below. Inside a destructor, virtual calls resolve to CWnd's own.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    // A window that outlived destruction (another thread's) must not reach us any more.
    if (m_hWnd) {
        LinkedWindows().Unlink(m_hWnd, this);
        m_hWnd = nullptr;
    }
}

// Returns only an object that still holds exactly this handle; null and unlinked handles give
// nullptr. No temporary object is made, so a window the library never linked has no CWnd.
CWnd *CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return nullptr;
    CWnd *window = LinkedWindows().Find(hWnd);
    return window && window->m_hWnd == hWnd ? window : nullptr;
}

// m_hWnd is set before the link, so a lookup that finds the entry also passes the m_hWnd check.
void CWnd::AttachHandle(HWND hWnd)
{
    m_hWnd = hWnd;
    LinkedWindows().Link(hWnd, this);
}

// For a library-class window the previous procedure is AfxWndProc itself. Keeping it as m_pfnSuper
// would send DefWindowProc back into AfxWndProc again and again, so m_pfnSuper is left alone and
// DefWindowProc uses DefWindowProcW.
void CWnd::Subclass()
{
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc) m_pfnSuper = previous;
}

void CWnd::DetachAfterNcDestroy()
{
    // The end of the application's main window ends its message loop.
    CWinApp *app = AfxGetApp();
    // The PostQuitMessage(0) call makes CWinApp::Run leave its loop with exit code 0.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    if (m_hWnd) LinkedWindows().Unlink(m_hWnd, this);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    // Runs last, after the object is unlinked and its handle fields are cleared; nothing here uses
    // the object once it returns.
    PostNcDestroy();
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Refuses when the object already has a window, when the handle is null or dead, or when any
    // object is already linked to the handle. It also refuses windows of other processes, whose
    // procedure cannot be replaced from here.
    if (m_hWnd || !hWnd || !::IsWindow(hWnd) || LinkedWindows().Find(hWnd)) return FALSE;
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    if (process != ::GetCurrentProcessId()) return FALSE;
    // Link first, then PreSubclassWindow, then swap the procedure: every message that arrives
    // after the swap already finds the object.
    AttachHandle(hWnd);
    PreSubclassWindow();
    Subclass();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd *parent)
{
    // An unknown id gives a null handle, which SubclassWindow refuses.
    if (!parent || !parent->m_hWnd) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd) return nullptr;
    // Puts back the procedure saved by Subclass. A library-class window has none saved and keeps
    // AfxWndProc, where, now unlinked, its messages fall through to DefWindowProcW.
    if (m_pfnSuper) ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    LinkedWindows().Unlink(hWnd, this);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

// ---- creation ----

BOOL CWnd::PreCreateWindow(CREATESTRUCTW &) { return TRUE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t *className, const wchar_t *windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, void *param)
{
    // One window per object: an object that already holds a handle is refused. With no class name
    // given, the window gets the plain library class from AfxRegisterWndClass(0).
    if (m_hWnd) return FALSE;
    CString defaultClass;
    if (!className) {
        defaultClass = AfxRegisterWndClass(0);
        // defaultClass lives until CreateEx returns, so the pointer taken from it stays valid
        // through CreateWindowExW.
        className = defaultClass;
    }
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // PreCreateWindow may rewrite any field of cs, including the class; the branch below tests the
    // class it leaves behind.
    if (!PreCreateWindow(cs)) return FALSE;

    // A library-class window links itself from its first message. A window of a system
    // class (a button, a tooltip) is created by that class's own procedure and linked
    // right after it exists: watching its creation would take a hook call per window,
    // which costs as much as the creation itself on some systems.
    HWND created = nullptr;
    if (IsLibraryClass(cs.lpszClass, cs.hInstance)) {
        // The object is pending only for this call and the previous one is restored afterwards, so
        // a creation nested inside another leaves the outer pending state as it was.
        CWnd *const previous = std::exchange(t_pendingWindow, this);
        created = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                    cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        t_pendingWindow = previous;
    } else {
        created = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                    cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    if (!created) {
        // A library-class window can be linked by its early messages and still fail to be created;
        // the detach clears the object for another try.
        if (m_hWnd) DetachAfterNcDestroy();
        return FALSE;
    }
    // A system-class window is linked only here, after creation, so it misses its creation
    // messages. The result is FALSE if SubclassWindow refused.
    if (!m_hWnd) SubclassWindow(created);
    return m_hWnd == created;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t *className, const wchar_t *windowName, DWORD style, const RECT &rect,
                    CWnd *parent, UINT id, void *param)
{
    // The rect gives corners, and width and height are taken as differences: {10, 20, 110, 70}
    // becomes x 10, y 20, width 100, height 50. The id travels in the HMENU argument.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(const wchar_t *className, const wchar_t *windowName, DWORD style, const RECT &rect, CWnd *parent,
                  UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::DestroyWindow()
{
    // The object is detached later, when WM_NCDESTROY passes through AfxWndProc.
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// ---- dispatch ----

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed system control goes to the procedure it had before; any other window goes to
    // the system default.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Replays the innermost message AfxWndProc is handling on this thread, so a handler can call
    // it without passing its arguments back.
    return DefWindowProc(t_currentMessage.message, t_currentMessage.wParam, t_currentMessage.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message the map does not handle goes to DefWindowProc with its own arguments.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // A handled command always returns 0 to its sender.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    // WM_NOTIFY reaches only the reflected entries of the sending child, and the result they store
    // is what the sender gets.
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, pResult);
    // Any other message is looked up in the message map, and the entry found produces the result
    // through its thunk.
    const AFX_MSGMAP_ENTRY *entry = FindMessageEntry(message);
    if (!entry) return FALSE;
    *pResult = entry->thunk(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For example, an accelerator sends wParam = MAKEWPARAM(id, 1) with lParam 0. The code becomes
    // CN_COMMAND, so it reaches the same ON_COMMAND entry as the menu item with that id.
    const UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) {
        code = CN_COMMAND;  // menus and accelerators alike
    } else if (CWnd *child = FromHandle(control)) {
        LRESULT ignored = 0;
        // A linked child that handles the notification in its own reflected entries ends it there,
        // and the parent's map is not consulted.
        if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    }
    return OnCmdMsg(id, code);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT *pResult)
{
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    // A null header is left unhandled, and so is a sender without a linked object.
    if (!header) return FALSE;
    CWnd *child = FromHandle(header->hwndFrom);
    return child && child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // Only WM_COMMAND carries a notification code, in its high word; other reflected messages are
    // matched with code 0. For example, a button's BN_CLICKED is looked up under WM_REFLECT_BASE +
    // WM_COMMAND with code BN_CLICKED, where ON_CONTROL_REFLECT entries sit.
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY *entry = FindMessageEntry(WM_REFLECT_BASE + message, code);
    if (!entry) return FALSE;
    const LRESULT result = entry->thunk(this, wParam, lParam);
    // A reflected colour request that brings no brush is left to the parent.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && result == 0) return FALSE;
    *pResult = result;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG *) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(MSG *pMsg)
{
    // Starts at the window the message was sent to and climbs through GetParent. Windows without
    // objects are skipped while the climb goes on, and the first PreTranslateMessage that returns
    // TRUE stops it.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd *window = FromHandle(hWnd); window && window->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

// ---- default handlers ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC *) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnCaptureChanged(CWnd *) { Default(); }
void CWnd::OnSetFocus(CWnd *) { Default(); }
void CWnd::OnKillFocus(CWnd *) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
BOOL CWnd::OnSetCursor(CWnd *, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSessionChange(UINT, UINT) { Default(); }

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    // For menus, hwndItem holds the menu handle. A menu without a tracked object, or a control
    // whose reflected entries do not answer, falls back to Default().
    if (item->CtlType == ODT_MENU) {
        if (CMenu *menu = CMenu::FromTrackedHandle(reinterpret_cast<HMENU>(item->hwndItem))) {
            menu->DrawItem(item);
            return;
        }
    } else if (CWnd *child = FromHandle(item->hwndItem)) {
        LRESULT ignored = 0;
        if (child->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item), &ignored))
            return;
    }
    Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (item->CtlType == ODT_MENU) {
        // The measure request names no menu, so the tracked menu is asked for with nullptr.
        if (CMenu *menu = CMenu::FromTrackedHandle(nullptr)) {
            menu->MeasureItem(item);
            return;
        }
    } else if (CWnd *child = MeasuringChild(m_hWnd, *item)) {
        LRESULT ignored = 0;
        if (child->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item), &ignored))
            return;
    }
    // Also the way of a control that asks before its object holds it (a combo box asks
    // while it is being created): the control keeps the height it proposed.
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC *dc, CWnd *window, UINT ctlColor)
{
    // A window asking colours for itself is not reflected. The reflected message is rebuilt from
    // ctlColor, the inverse of the map's subtraction: CTLCOLOR_EDIT (1) gives WM_CTLCOLORMSGBOX +
    // 1, which is WM_CTLCOLOREDIT.
    if (window && window != this) {
        LRESULT brush = 0;
        if (window->OnChildNotify(WM_CTLCOLORMSGBOX + ctlColor, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                  reinterpret_cast<LPARAM>(window->m_hWnd), &brush))
            return reinterpret_cast<HBRUSH>(brush);
    }
    // Also reached when the child's CtlColor returns a null brush, since OnChildNotify reports
    // that as unhandled.
    return reinterpret_cast<HBRUSH>(Default());
}

// ---- window operations ----

void CWnd::SetWindowText(const wchar_t *text) { ::SetWindowTextW(m_hWnd, text ? text : L""); }

CString CWnd::GetWindowText() const
{
    // Asks for the length first, then allocates a buffer one longer for the terminator. The copy
    // may come back shorter than the length, and only the copied characters are kept; an empty or
    // failing query gives an empty string.
    const int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
    return CString(buffer.data(), copied);
}

void CWnd::GetClientRect(RECT *rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT *rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT &rect, BOOL repaint)
{
    // The same corner-to-size conversion as CreateEx: {10, 20, 110, 70} moves to 10, 20 with size
    // 100 by 50.
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}
BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT *rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(const RECT *rect, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

namespace {
BOOL ModifyLong(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, index));
    // For example, removing WS_BORDER from a style that lacks it and adding nothing leaves the
    // value unchanged, so FALSE is returned and neither the style nor the frame is touched.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtrW(hWnd, index, static_cast<LONG_PTR>(changed));
    // Nonzero flags ask for a frame refresh through SetWindowPos, with position, size, z-order and
    // activation kept.
    if (flags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
HWND CWnd::GetParentHwnd() const { return ::GetParent(m_hWnd); }
CWnd *CWnd::GetParent() const { return FromHandle(GetParentHwnd()); }
// Only a linked child gives an object; the HWND overload below reaches any child.
CWnd *CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND *child) const { *child = ::GetDlgItem(m_hWnd, id); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// The window that had the focus before is returned only if it is linked.
CWnd *CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd *CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
void CWnd::ScreenToClient(POINT *point) const { ::ScreenToClient(m_hWnd, point); }
// MapWindowPoints takes the RECT as its two corner points, top-left and bottom-right.
void CWnd::ScreenToClient(RECT *rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT *>(rect), 2); }
void CWnd::ClientToScreen(POINT *point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(RECT *rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT *>(rect), 2); }
int CWnd::MessageBox(const wchar_t *text, const wchar_t *caption, UINT type)
{
    // Without a caption, the application name is used.
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
