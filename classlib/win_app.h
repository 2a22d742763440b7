// The application object: one per program, constructed as a global, driven by the
// library's program entry point (InitInstance, then Run or ExitInstance).
#pragma once
#include <windows.h>
#include <string>
#include "cmd_target.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp &) = delete;
    CWinApp &operator=(const CWinApp &) = delete;

    // FALSE ends the program at once (after ExitInstance); TRUE runs the message loop.
    virtual BOOL InitInstance();
    // The program's exit code.
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's result once WM_QUIT arrives.
    virtual int Run();

    // Kept for programs that host controls; our layer has nothing more to switch on.
    void EnableControlContainer() {}

    HINSTANCE m_hInstance = nullptr;
    CWnd *m_pMainWnd = nullptr;
    std::wstring m_strAppName;  // the executable's file name without extension
    const wchar_t *m_pszAppName = nullptr;

    int m_exitCode = 0;
};

// Same as CWinApp; the extended base some programs derive from.
class CWinAppEx : public CWinApp {};

CWinApp *AfxGetApp();
const wchar_t *AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();

// The library's entry point, called from wWinMain.
int AfxWinMain(HINSTANCE instance);
