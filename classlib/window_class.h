// Window classes registered by the library for the windows it creates.
#pragma once
#include <windows.h>
#include "cstring.h"

// The name of a window class with these properties, registered on first use. Its
// procedure is the system's default one; the library routes messages to objects.
CString AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
