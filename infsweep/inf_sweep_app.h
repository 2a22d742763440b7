// The driver-package cleaner: removes the keyboard's setup-information files from the
// Windows INF folder. It runs once, without a window, and ends.
#pragma once
#include <string>
#include "win_app.h"

class CInfSweepApp : public CWinAppEx {
public:
    CInfSweepApp() = default;
    ~CInfSweepApp() override = default;

    BOOL InitInstance() override;

    void SweepInfFolder();
    // Sweeps `folder` and every folder below it, depth first.
    void SweepFolder(const std::wstring &folder);
    // Whether `path`, an entry of the folder whose final path is `folderFinalPath`, is a
    // file of that folder itself (no link that leads elsewhere) whose bytes name the
    // keyboard's hardware id in single-byte characters.
    BOOL IsDeviceInf(const std::wstring &path, const std::wstring &folderFinalPath);
};

extern CInfSweepApp theApp;
