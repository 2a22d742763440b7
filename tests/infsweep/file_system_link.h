// File-system links for tests: a name in one folder that leads to a folder or a file
// somewhere else. The Wine prefix's drive is a folder of the host, so the links are
// made there, as the host's symbolic links, by a host command: Wine shows one to a
// folder as a reparse point and one to a file as a plain file.
#pragma once
#include <string>

namespace infsweeptest {

// `windowsPath` as one word for the host's sh: its host path, quoted; empty outside
// Wine or when it has no host counterpart.
std::string HostWord(const std::wstring &windowsPath);

// Makes `link` a host symbolic link to the existing file or folder `target`; true when
// the link leads there afterwards.
bool MakeHostLink(const std::wstring &link, const std::wstring &target);

// Removes the link itself, never what it leads to; nothing when there is no link.
void RemoveLink(const std::wstring &link);

bool IsReparsePoint(const std::wstring &path);

}  // namespace infsweeptest
