// File-system links for tests: a name in one folder that leads to a folder or a file
// somewhere else.
#pragma once
#include <string>

namespace infsweeptest {

// Makes `link` a directory link (a reparse point) to the existing folder `target`.
// Tries a symbolic link, then a mount point, then, under Wine, whose file system shows
// host symbolic links as reparse points, a host symbolic link. Returns how it was made
// ("symbolic link", "mount point", "host symbolic link"), or an empty text when no way
// gave a reparse point.
std::string MakeDirectoryLink(const std::wstring &link, const std::wstring &target);

// Makes `link` a file link to the existing file `target`: a symbolic link (a reparse
// point), or under Wine a host symbolic link, which Wine 8 shows as a plain file.
// Returns how it was made ("symbolic link", "host symbolic link"), or an empty text when
// no way gave a link that leads to `target`.
std::string MakeFileLink(const std::wstring &link, const std::wstring &target);

// Removes the link itself, never what it leads to; nothing when there is no link.
void RemoveLink(const std::wstring &link);

bool IsReparsePoint(const std::wstring &path);

}  // namespace infsweeptest
