/*
 * Keeps the one application object in a global that its constructor sets and its destructor
 * clears, and runs that object from the entry point. AfxWinMain stores the instance handle and
 * calls InitInstance, then either Run's message loop or ExitInstance alone. When no application
 * object exists, the accessors fall back to an empty name and the executable's module handle.
 */
#include "win_app.h"

#include "app_name.h"

namespace {
// The one application object of the program; the class library keeps it, as the
// program entry point needs it.
CWinApp *g_application = nullptr;
}  // namespace

CWinApp::CWinApp()
    : m_strAppName(classlib::ApplicationName())
{
    // Points into m_strAppName's buffer, so it stays valid only while that string is left
    // unchanged.
    m_pszAppName = m_strAppName.c_str();
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this) g_application = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_exitCode; }

int CWinApp::Run()
{
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on error, and both end the loop, but only WM_QUIT
    // sets the exit code. For example, PostQuitMessage(3) makes Run return 3 through ExitInstance.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (msg.message == WM_QUIT) m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

CWinApp *AfxGetApp() { return g_application; }

const wchar_t *AfxGetAppName() { return g_application ? g_application->m_pszAppName : L""; }

HINSTANCE AfxGetInstanceHandle() { return g_application ? g_application->m_hInstance : ::GetModuleHandleW(nullptr); }

int AfxWinMain(HINSTANCE instance)
{
    CWinApp *app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
