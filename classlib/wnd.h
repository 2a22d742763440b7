// A window owned by a C++ object: the object's message map sees every message of the
// window, and anything the map does not take goes to the window's default processing
// (its class's own window procedure).
#pragma once
#include <windows.h>
#include "cmd_target.h"
#include "cstring.h"
#include "geometry.h"

class CDC;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys a window the object still holds.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    operator HWND() const noexcept { return m_hWnd; }

    // The object behind one of this process's windows made or subclassed through the
    // library; nullptr for any other window.
    static CWnd *FromHandle(HWND hWnd);
    static CWnd *FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

    // Creates the window. A window of a library class (AfxRegisterWndClass; a null
    // class name takes the library's plain one) reaches the object from its first
    // message on (WM_NCCREATE, WM_CREATE ...); a window of a system class (a button, a
    // tooltip) is created by that class alone and reaches the object from the moment
    // it exists.
    BOOL CreateEx(DWORD exStyle, const wchar_t *className, const wchar_t *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, void *param = nullptr);
    BOOL CreateEx(DWORD exStyle, const wchar_t *className, const wchar_t *windowName, DWORD style, const RECT &rect,
                  CWnd *parent, UINT id, void *param = nullptr);
    // A child window (or a top-level one without parent) with control id `id`.
    BOOL Create(const wchar_t *className, const wchar_t *windowName, DWORD style, const RECT &rect, CWnd *parent,
                UINT id);

    // Routes an existing window of this thread through this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd *parent);
    HWND UnsubclassWindow();

    virtual BOOL DestroyWindow();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Sees a message of the thread's queue before it is translated and dispatched;
    // TRUE swallows it. Modal loops of the library offer every message to the target
    // window's object and then its parents' and owners'.
    virtual BOOL PreTranslateMessage(MSG *pMsg);
    // WM_COMMAND: reflection to the sending control, then the command entries of the
    // map. TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    // A message the parent reflected back to this control; TRUE when taken.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual BOOL PreCreateWindow(CREATESTRUCTW &cs);
    // Runs right after the object is attached and before it sees messages.
    virtual void PreSubclassWindow();
    // The last thing after WM_NCDESTROY; the object no longer holds a window.
    virtual void PostNcDestroy();

    // The walk PreTranslateMessage runs on: the message's window, then each parent or
    // owner. TRUE when one of them swallowed the message.
    static BOOL WalkPreTranslateTree(MSG *pMsg);

    // Window operations.
    void SetWindowText(const wchar_t *text);
    CString GetWindowText() const;
    void GetWindowText(CString &text) const { text = GetWindowText(); }
    void GetClientRect(RECT *rect) const;
    void GetWindowRect(RECT *rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT &rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT *rect, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT *rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes then adds style bits; a non-zero `flags` also runs SetWindowPos with them
    // (SWP_FRAMECHANGED ...). TRUE when the style changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    int SetWindowRgn(HRGN region, BOOL redraw);
    CWnd *GetParent() const;
    HWND GetParentHwnd() const;
    // The child with control id `id` when it is one of ours, else nullptr.
    CWnd *GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND *child) const;
    int GetDlgCtrlID() const;
    CWnd *SetFocus();
    CWnd *SetCapture();
    void ScreenToClient(POINT *point) const;
    void ScreenToClient(RECT *rect) const;
    void ClientToScreen(POINT *point) const;
    void ClientToScreen(RECT *rect) const;
    int MessageBox(const wchar_t *text, const wchar_t *caption = nullptr, UINT type = MB_OK);
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // Default handlers: each does the window's default processing of its message.
    // Derived handlers call them for "default processing".
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC *dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
    HCURSOR OnQueryDragIcon();
    void OnCaptureChanged(CWnd *window);
    void OnSetFocus(CWnd *oldWindow);
    void OnKillFocus(CWnd *newWindow);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    BOOL OnSetCursor(CWnd *window, UINT hitTest, UINT message);
    LRESULT OnNcHitTest(CPoint point);
    void OnShowWindow(BOOL show, UINT status);
    void OnSessionChange(UINT state, UINT sessionId);
    // These reflect owner drawing and colour requests to the control that asked (or to
    // the menu being tracked) before falling back to default processing.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC *dc, CWnd *window, UINT ctlColor);

    // Default processing of the message being handled.
    LRESULT Default();

    // The window procedure and its dispatch; exposed for the library's own classes.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);

    // Internal: attaching objects to windows while they are created.
    class CreationHook;

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window's own procedure, run for default processing

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CreationHook;
    void AttachHandle(HWND hWnd);
    void Subclass();
    void DetachAfterNcDestroy();
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Installs itself for the lifetime of one dialog creation on this thread: the first
// window created (ignoring IME windows) gets `window` attached and subclassed before
// its first message.
class CWnd::CreationHook {
public:
    explicit CreationHook(CWnd *window);
    ~CreationHook();
    CreationHook(const CreationHook &) = delete;
    CreationHook &operator=(const CreationHook &) = delete;

private:
    static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    CWnd *previous_ = nullptr;
};
