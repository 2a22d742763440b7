// Directory links for tests: a name in one folder that leads to another folder.
#pragma once
#include <string>

namespace infsweeptest {

// Makes `link` a directory link (a reparse point) to the existing folder `target`.
// Tries a symbolic link, then a mount point, then, under Wine, whose file system shows
// host symbolic links as reparse points, a host symbolic link. Returns how it was made
// ("symbolic link", "mount point", "host symbolic link"), or an empty text when no way
// gave a reparse point.
std::string MakeDirectoryLink(const std::wstring &link, const std::wstring &target);

// Removes the link itself, never what it leads to.
void RemoveDirectoryLink(const std::wstring &link);

bool IsReparsePoint(const std::wstring &path);

}  // namespace infsweeptest
