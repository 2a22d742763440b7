/*
 * Registers a window class once per process, named after its style, cursor, brush and icon, so
 * calls with equal arguments share one class. Its procedure is AfxWndProc, so CreateEx treats
 * windows of these classes as library-class windows and links them from their first message.
 */
#include "window_class.h"

#include "win_app.h"
#include "wnd.h"

CString AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    CString name;
    name.Format(L"Classlib:%x:%p:%p:%p", classStyle, static_cast<void *>(cursor), static_cast<void *>(background),
                static_cast<void *>(icon));
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // An already registered class of that name is reused as is.
    if (::GetClassInfoExW(instance, name, &existing)) return name;

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &AfxWndProc;  // objects are linked from the first message
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
    return name;
}
