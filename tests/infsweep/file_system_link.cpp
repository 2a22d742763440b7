#include "file_system_link.h"

#include <windows.h>
#include "host_command.h"
#include "host_path.h"

namespace infsweeptest {

std::string HostWord(const std::wstring &windowsPath)
{
    const std::string hostPath = testsupport::UnixPath(windowsPath);
    return hostPath.empty() ? std::string() : testsupport::ShellQuoted(hostPath);
}

bool MakeHostLink(const std::wstring &link, const std::wstring &target)
{
    const std::string hostTarget = HostWord(target);
    const std::string hostLink = HostWord(link);
    if (hostTarget.empty() || hostLink.empty()) return false;
    // The target's own host path, links resolved, so that the link leads there whatever
    // the prefix's drive mapping goes through.
    return testsupport::RunHostCommand("ln -s \"$(realpath -e -- " + hostTarget + ")\" " + hostLink +
                                       " && [ -L " + hostLink + " ] && [ -e " + hostLink + " ]");
}

void RemoveLink(const std::wstring &link)
{
    // Removed on the host, so that nothing can reach through it to what it leads to.
    const std::string hostLink = HostWord(link);
    if (hostLink.empty()) return;
    testsupport::RunHostCommand("if [ -L " + hostLink + " ]; then rm -f " + hostLink + "; fi");
}

bool IsReparsePoint(const std::wstring &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace infsweeptest
