// Where a folder entry really is. A link can make an entry of the INF folder stand for
// a file or folder anywhere else, and an entry can be swapped for one after the folder
// was listed; Wine shows a host symbolic link to a file as a plain file, with no
// reparse-point attribute, so only the file system's own name for the opened file or
// folder tells it apart.
#pragma once
#include <windows.h>
#include <string>

// A place in the file system, in the two forms the system can name an open file by.
struct EntryLocation {
    // The final path (\\?\C:\...); empty where the system gives none for the place.
    std::wstring finalPath;
    // The path on its volume (\windows\inf\...) and the volume's serial number.
    std::wstring pathOnVolume;
    DWORD volumeSerial = 0;

    bool IsKnown() const { return !finalPath.empty() || !pathOnVolume.empty(); }
    // Where entry `name` of the folder at this place lies if it is the folder's own.
    EntryLocation Entry(const std::wstring &name) const;
};

// Where the folder `path` lies, links followed; not known when it cannot be opened.
EntryLocation LocationOfFolder(const std::wstring &path);

// Whether `opened` lies at `expected`. The final paths are compared when the system
// gives one for the handle; where it gives none (Wine gives none from 268 characters
// on), the paths on the volume and the volume serial numbers are.
bool LiesAt(HANDLE opened, const EntryLocation &expected);

// Whether the folder `path`, opened now, lies at `expected`.
bool FolderLiesAt(const std::wstring &path, const EntryLocation &expected);
