// The driver-package cleaner: removes the keyboard's setup-information files from the
// Windows INF folder. It runs once, without a window, and ends.
#pragma once
#include <string>
#include "entry_location.h"
#include "file.h"
#include "win_app.h"

class CInfSweepApp : public CWinAppEx {
public:
    CInfSweepApp() = default;
    ~CInfSweepApp() override = default;

    BOOL InitInstance() override;

    void SweepInfFolder();
    // Sweeps `folder`, which lies at `location`, and every folder below it that lies
    // where its name in its parent says, depth first.
    void SweepFolder(const std::wstring &folder, const EntryLocation &location);
    // Whether the bytes of `file`, open at its start, name the keyboard's hardware id in
    // single-byte characters.
    BOOL IsDeviceInf(CFile &file);

private:
    // Deletes the file `path`, entry `name` of the folder at `folderLocation`, when it
    // names the id and is that folder's own entry.
    void SweepFile(const std::wstring &path, const std::wstring &name, const EntryLocation &folderLocation);
};

extern CInfSweepApp theApp;
