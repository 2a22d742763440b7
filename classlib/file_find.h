// File search over one folder: the entries that match a pattern, one at a time, in the
// order the file system returns them.
#pragma once
#include <windows.h>
#include <string>
#include "unique_handle.h"

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() = default;
    CFileFind(const CFileFind &) = delete;
    CFileFind &operator=(const CFileFind &) = delete;

    // Starts a search for `pattern` ("C:\folder\*.*"; nullptr means "*.*" in the current
    // folder). FALSE when nothing matches or the folder cannot be searched. Call
    // FindNextFile before looking at the first entry.
    BOOL FindFile(const wchar_t *pattern = nullptr);
    // Makes the next entry the current one. Returns FALSE when that entry is the last
    // one; the entry itself is still valid until the next call.
    BOOL FindNextFile();
    void Close();

    // The current entry.
    std::wstring GetFileName() const;
    std::wstring GetFilePath() const;  // the searched folder followed by the name
    std::wstring GetRoot() const { return root_; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsDots() const;               // "." or ".."
    BOOL MatchesMask(DWORD attributes) const;

private:
    classlib::UniqueFindHandle search_;
    std::wstring root_;                // the searched folder, without a trailing backslash
    WIN32_FIND_DATAW next_{};
    WIN32_FIND_DATAW found_{};
    bool hasNext_ = false;
    bool hasFound_ = false;
};
