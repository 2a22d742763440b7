// The settings program's application object: platform services, the single-instance
// rule, the language texts, then the main window run as a modal dialog.
#pragma once
#include <windows.h>
#include "unique_handle.h"
#include "win_app.h"

class CQ9SettingApp : public CWinAppEx {
public:
    CQ9SettingApp() = default;
    ~CQ9SettingApp() override = default;

    // Always FALSE: the program ends when the main window does.
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    ULONG_PTR m_gdiplusToken = 0;
    classlib::UniqueHandle m_hMutex;  // empty when this instance holds no mutex

    DECLARE_MESSAGE_MAP()
};
