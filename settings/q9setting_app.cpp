/*
 * Runs the settings program. It starts OLE, the common controls and GDI+, and refuses to run
 * beside another instance through a named mutex. It then loads the texts from Strings.xml beside
 * the executable and shows the main window modally. ExitInstance releases the mutex and shuts the
 * services down.
 */
#include "q9setting_app.h"

#include <objidl.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <ole2.h>
#include <cstdlib>
#include "language_texts.h"
#include "main_window.h"
#include "shared_names.h"
#include "text_lists.h"

CQ9SettingApp theApp;

BEGIN_MESSAGE_MAP(CQ9SettingApp, CWinAppEx)
END_MESSAGE_MAP()

namespace {
// "Strings.xml" in the executable's folder, whatever the working folder is.
std::wstring LanguageFilePath()
{
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    wchar_t drive[_MAX_DRIVE] = {}, folder[_MAX_DIR] = {};
    // The executable's path is split into drive and folder, and Strings.xml is put in place of its
    // file name.
    _wsplitpath_s(module, drive, _MAX_DRIVE, folder, _MAX_DIR, nullptr, 0, nullptr, 0);
    wchar_t path[MAX_PATH] = {};
    _wmakepath_s(path, MAX_PATH, drive, folder, L"Strings", L"xml");
    return path;
}
}  // namespace

BOOL CQ9SettingApp::InitInstance()
{
    ::OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

    CWinAppEx::InitInstance();
    EnableControlContainer();

    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, SETTING_MUTEX_NAME);
    // The error code must be read right after CreateMutexW, before another call can overwrite it.
    const bool otherInstanceRuns = ::GetLastError() == ERROR_ALREADY_EXISTS;
    m_hMutex.reset(mutex);
    if (otherInstanceRuns) {
        m_hMutex.reset();  // another instance runs; leave it alone
        return FALSE;
    }

    LoadLanguageStrings(LanguageFilePath());
    FillTextLists();

    {
        // Every window of the program, the system's file dialogs and message boxes included.
        CHeldKeyFilter heldKeys;
        CQ9SettingDlg mainWindow;
        // m_pMainWnd points at the dialog only while it runs, and it is cleared before the dialog
        // goes out of scope.
        m_pMainWnd = &mainWindow;
        mainWindow.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}

int CQ9SettingApp::ExitInstance()
{
    if (m_hMutex) {
        ::ReleaseMutex(m_hMutex.get());
        m_hMutex.reset();
    }
    ::OleUninitialize();
    // GDI+ is shut down here, after the main window has ended in InitInstance.
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return CWinAppEx::ExitInstance();
}
