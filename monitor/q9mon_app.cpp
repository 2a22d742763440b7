/*
 * Starts and stops the monitor process. InitInstance sets up common controls, GDI+, a named mutex
 * that lets only one instance run, the language texts and the hidden window, in that order.
 * ExitInstance deletes the window, then releases the mutex and shuts GDI+ down.
 */
#include "q9mon_app.h"

#include <objidl.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <string>
#include "language_texts.h"
#include "shared_names.h"
#include "tavro_mon.h"

CQ9MonApp theApp;

CQ9MonApp::~CQ9MonApp() = default;

namespace {
// "Strings.xml" in the monitor's own folder.
std::wstring LanguageFilePath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A truncated path (length equal to MAX_PATH) or a failed call (length 0) leaves the string
    // empty, so find_last_of gives npos, npos + 1 wraps to 0, and the result is the bare
    // "Strings.xml".
    std::wstring file(path, length < MAX_PATH ? length : 0);
    return file.substr(0, file.find_last_of(L"\\/") + 1) + L"Strings.xml";
}
}  // namespace

BOOL CQ9MonApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);
    CWinAppEx::InitInstance();
    EnableControlContainer();

    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MONITOR_MUTEX_NAME);
    // When the mutex already exists, the call still returns a handle to it; that handle is closed
    // so this process holds nothing.
    if (mutex && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return FALSE;  // a second instance ends at once and says nothing
    }
    m_hMutex = mutex;

    LoadLanguageStrings(LanguageFilePath());

    m_pMonWnd = new CTavroMon;
    if (!m_pMonWnd->CreateHiddenWindow()) return FALSE;
    m_pMainWnd = m_pMonWnd;
    return TRUE;
}

int CQ9MonApp::ExitInstance()
{
    delete m_pMonWnd;
    m_pMonWnd = nullptr;
    m_pMainWnd = nullptr;
    if (m_hMutex) {
        ::ReleaseMutex(m_hMutex);
        ::CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    // Shutdown runs only for a nonzero token, and only the startup call sets one.
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return CWinAppEx::ExitInstance();
}
