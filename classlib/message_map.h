// Message maps: each class that handles messages keeps a static table of
// {message, handler adaptor} entries and names its base class's table, so a lookup
// walks from the most derived class to the root and the first entry found wins.
//
//   class CMyWnd : public CWnd {
//       int OnCreate(LPCREATESTRUCT cs);
//       LRESULT OnMyMessage(WPARAM, LPARAM);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_CREATE()
//       ON_MESSAGE(WM_APP + 1, OnMyMessage)
//       ON_COMMAND(ID_SOMETHING, OnSomething)
//   END_MESSAGE_MAP()
//
// Handlers are named by their bare member name; they may be private. The handler
// signatures are the ones declared beside each macro below.
#pragma once
#include <windows.h>
#include "geometry.h"

class CCmdTarget;
class CWnd;
class CDC;

using AfxMsgThunk = LRESULT (*)(CCmdTarget *target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT message;      // window message; WM_COMMAND for commands; WM_REFLECT_BASE + n for reflected ones
    UINT code;         // notification code of command entries
    UINT firstId;      // command or control ids of command entries
    UINT lastId;
    AfxMsgThunk thunk; // nullptr ends a table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP *(*pfnGetBaseMap)();  // nullptr at the root
    const AFX_MSGMAP_ENTRY *lpEntries;
};

// Messages a parent hands back to the child control that caused them (owner drawing,
// colours, notifications) are looked up in the child's map under this offset.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The notification code of menu and accelerator commands.
constexpr UINT CN_COMMAND = 0;

#define DECLARE_MESSAGE_MAP()                                 \
protected:                                                    \
    static const AFX_MSGMAP *GetThisMessageMap();             \
    const AFX_MSGMAP *GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP *theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP *theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                \
            {0, 0, 0, 0, nullptr}                                                       \
        };                                                                               \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
        return &messageMap;                                                              \
    }

// The adaptor from (target, wParam, lParam) to one handler call; `self` is the object.
#define CLASSLIB_MSG_THUNK(body)                                                     \
    [](CCmdTarget *target_, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
        [[maybe_unused]] ThisClass *self = static_cast<ThisClass *>(target_);       \
        body                                                                         \
    }

#define CLASSLIB_MSG_ENTRY(message, body) {(message), 0, 0, 0, CLASSLIB_MSG_THUNK(body)},

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) CLASSLIB_MSG_ENTRY(message, return self->memberFxn(wParam, lParam);)

// void fn() for command id `id` (menus, accelerators, BN_CLICKED of a button with that id)
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), CLASSLIB_MSG_THUNK(self->memberFxn(); return 0;)},
// void fn(UINT id) for command ids firstId..lastId
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn)                               \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(firstId), static_cast<UINT>(lastId), \
     CLASSLIB_MSG_THUNK(self->memberFxn(static_cast<UINT>(wParam)); return 0;)},
// void fn() for notification `code` of control `id`
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), CLASSLIB_MSG_THUNK(self->memberFxn(); return 0;)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// void fn() in the control itself, for its own notification `code` sent to its parent
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, CLASSLIB_MSG_THUNK(self->memberFxn(); return TRUE;)},

// int OnCreate(LPCREATESTRUCT)
#define ON_WM_CREATE() CLASSLIB_MSG_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
// void OnDestroy()
#define ON_WM_DESTROY() CLASSLIB_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0;)
// void OnClose()
#define ON_WM_CLOSE() CLASSLIB_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0;)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() CLASSLIB_MSG_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
// void OnPaint()
#define ON_WM_PAINT() CLASSLIB_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0;)
// BOOL OnEraseBkgnd(CDC *pDC)
#define ON_WM_ERASEBKGND() \
    CLASSLIB_MSG_ENTRY(WM_ERASEBKGND, CDC dc_(reinterpret_cast<HDC>(wParam)); return self->OnEraseBkgnd(&dc_);)
// void OnXxx(UINT nFlags, CPoint point) for the mouse messages
#define CLASSLIB_MOUSE_ENTRY(message, memberFxn) \
    CLASSLIB_MSG_ENTRY(message, self->memberFxn(static_cast<UINT>(wParam), CPoint::FromLParam(lParam)); return 0;)
#define ON_WM_LBUTTONDOWN() CLASSLIB_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() CLASSLIB_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() CLASSLIB_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() CLASSLIB_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() CLASSLIB_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() CLASSLIB_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags), likewise OnKeyUp and OnChar
#define CLASSLIB_KEY_ENTRY(message, memberFxn)                                                       \
    CLASSLIB_MSG_ENTRY(message, self->memberFxn(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
                       return 0;)
#define ON_WM_KEYDOWN() CLASSLIB_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() CLASSLIB_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() CLASSLIB_KEY_ENTRY(WM_CHAR, OnChar)
// BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
#define ON_WM_DEVICECHANGE() \
    CLASSLIB_MSG_ENTRY(WM_DEVICECHANGE, return self->OnDeviceChange(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));)
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    CLASSLIB_MSG_ENTRY(WM_QUERYDRAGICON, return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)
// void OnCaptureChanged(CWnd *pWnd)
#define ON_WM_CAPTURECHANGED() \
    CLASSLIB_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))); return 0;)
// void OnSetFocus(CWnd *pOldWnd) / void OnKillFocus(CWnd *pNewWnd)
#define ON_WM_SETFOCUS() \
    CLASSLIB_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_KILLFOCUS() \
    CLASSLIB_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() CLASSLIB_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() \
    CLASSLIB_MSG_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;)
// void OnMove(int x, int y)
#define ON_WM_MOVE() \
    CLASSLIB_MSG_ENTRY(WM_MOVE, self->OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;)
// BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                                        \
    CLASSLIB_MSG_ENTRY(WM_SETCURSOR, return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                              LOWORD(lParam), HIWORD(lParam));)
// LRESULT OnNcHitTest(CPoint screenPoint)
#define ON_WM_NCHITTEST() CLASSLIB_MSG_ENTRY(WM_NCHITTEST, return self->OnNcHitTest(CPoint::FromLParam(lParam));)
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW() \
    CLASSLIB_MSG_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;)
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT) / void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM() \
    CLASSLIB_MSG_ENTRY(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;)
#define ON_WM_MEASUREITEM()                                                                                         \
    CLASSLIB_MSG_ENTRY(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
                       return TRUE;)
// void OnSessionChange(UINT nSessionState, UINT nId)
#define ON_WM_WTSSESSION_CHANGE() \
    CLASSLIB_MSG_ENTRY(WM_WTSSESSION_CHANGE, self->OnSessionChange(static_cast<UINT>(wParam), static_cast<UINT>(lParam)); return 0;)

// HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor), nCtlColor one of CTLCOLOR_*
#define CLASSLIB_CTLCOLOR_ENTRY(message)                                                              \
    CLASSLIB_MSG_ENTRY(message, CDC dc_(reinterpret_cast<HDC>(wParam));                               \
                       return reinterpret_cast<LRESULT>(self->OnCtlColor(                             \
                           &dc_, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), (message) - WM_CTLCOLORMSGBOX));)
#define ON_WM_CTLCOLOR()                         \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX)   \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)     \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX)  \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)      \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORDLG)      \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR) \
    CLASSLIB_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
// In the control: HBRUSH CtlColor(CDC *pDC, UINT nCtlColor); a null brush leaves the
// colour request to the parent.
#define CLASSLIB_CTLCOLOR_REFLECT_ENTRY(message)                                                       \
    CLASSLIB_MSG_ENTRY(WM_REFLECT_BASE + (message), CDC dc_(reinterpret_cast<HDC>(wParam));             \
                       return reinterpret_cast<LRESULT>(self->CtlColor(&dc_, (message) - WM_CTLCOLORMSGBOX));)
#define ON_WM_CTLCOLOR_REFLECT()                          \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORMSGBOX)    \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLOREDIT)      \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORLISTBOX)   \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORBTN)       \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORDLG)       \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSCROLLBAR) \
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSTATIC)
