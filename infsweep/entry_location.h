// Where a folder entry really is. A link can make an entry of the INF folder stand for
// a file anywhere else; Wine shows a host symbolic link to a file as a plain file, with
// no reparse-point attribute, so only the file system's own name for the opened file
// tells it apart.
#pragma once
#include <windows.h>
#include <string>

// The path the file system resolves `path` to, links followed; empty when the entry
// cannot be opened.
std::wstring FinalPathOf(const std::wstring &path);

// Whether `opened`, opened by the path of entry `name` of a folder whose final path is
// `folderFinalPath`, is that very entry rather than something elsewhere.
bool ResolvesInPlace(const std::wstring &folderFinalPath, const std::wstring &name, HANDLE opened);
