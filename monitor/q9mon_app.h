// The monitor's application object: one instance, language texts, the hidden window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "win_app.h"

class CTavroMon;

class CQ9MonApp : public CWinAppEx {
public:
    ~CQ9MonApp() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    ULONG_PTR m_gdiplusToken = 0;
    HANDLE m_hMutex = nullptr;
    CTavroMon *m_pMonWnd = nullptr;
};
