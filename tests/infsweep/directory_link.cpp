/*
 * Makes and removes directory links for tests, trying three ways in turn: a symbolic link through
 * the Win32 call, a mount point set from a reparse buffer built by hand, and a symbolic link made
 * by a host shell command. A way counts only when IsReparsePoint then sees the reparse attribute
 * on the link, so a call that reports success without making one falls through to the next way.
 * RemoveDirectoryLink acts only on a reparse point, and removes it on the host when the path has a
 * host counterpart.
 */
#include "directory_link.h"

#include <windows.h>
#include <winioctl.h>
#include <cstring>
#include <vector>
#include "host_command.h"
#include "host_path.h"
#include "unique_handle.h"

namespace infsweeptest {

namespace {

// The mount-point form of REPARSE_DATA_BUFFER.
struct MountPointReparseHeader {
    // The fixed part of the buffer is 16 bytes, and the path buffer starts right after it; the
    // name offsets and lengths count bytes within that path buffer.
    DWORD reparseTag;
    WORD reparseDataLength;
    WORD reserved;
    WORD substituteNameOffset;
    WORD substituteNameLength;
    WORD printNameOffset;
    WORD printNameLength;
};

bool MakeMountPoint(const std::wstring &link, const std::wstring &target)
{
    // The reparse point is set on an empty folder made here, so the call fails when anything
    // already exists at link.
    if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
    // Backup semantics are needed to open a folder, and FILE_FLAG_OPEN_REPARSE_POINT opens the
    // folder itself rather than what it would lead to.
    classlib::UniqueHandle folder(::CreateFileW(link.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    bool made = false;
    if (folder) {
        const std::wstring substitute = L"\\??\\" + target;
        const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
        const size_t printBytes = target.size() * sizeof(wchar_t);
        const size_t pathBytes = substituteBytes + sizeof(wchar_t) + printBytes + sizeof(wchar_t);
        std::vector<BYTE> buffer(sizeof(MountPointReparseHeader) + pathBytes);
        MountPointReparseHeader header{};
        header.reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
        // The 8 counts the four name offset and length fields; with the example, 8+28 = 36.
        // substituteNameOffset stays 0 from the value-initialized header.
        header.reparseDataLength = static_cast<WORD>(8 + pathBytes);
        header.substituteNameLength = static_cast<WORD>(substituteBytes);
        header.printNameOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
        header.printNameLength = static_cast<WORD>(printBytes);
        std::memcpy(buffer.data(), &header, sizeof header);
        BYTE *paths = buffer.data() + sizeof header;
        std::memcpy(paths, substitute.c_str(), substituteBytes);
        std::memcpy(paths + header.printNameOffset, target.c_str(), printBytes);
        DWORD returned = 0;
        made = ::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr) != FALSE;
    }
    // The handle was opened with no sharing, so it is closed before the attribute check and before
    // RemoveDirectoryW.
    folder.reset();
    // Any failure removes the folder made above, so a false return leaves nothing at link.
    if (!made || !IsReparsePoint(link)) {
        ::RemoveDirectoryW(link.c_str());
        return false;
    }
    return true;
}

bool MakeHostSymbolicLink(const std::wstring &link, const std::wstring &target)
{
    // An empty host path means the path has no host counterpart, and no command is run then.
    const std::string hostTarget = testsupport::UnixPath(target);
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostTarget.empty() || hostLink.empty()) return false;
    using testsupport::ShellQuoted;
    return testsupport::RunHostCommand("ln -s " + ShellQuoted(hostTarget) + " " + ShellQuoted(hostLink)) &&
           IsReparsePoint(link);
}

}  // namespace

bool IsReparsePoint(const std::wstring &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string MakeDirectoryLink(const std::wstring &link, const std::wstring &target)
{
    // Wine 8 answers TRUE here without making anything, hence the check of the result.
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && IsReparsePoint(link))
        return "symbolic link";
    // Reached only when the symbolic link call failed or left no reparse point.
    if (MakeMountPoint(link, target)) return "mount point";
    if (MakeHostSymbolicLink(link, target)) return "host symbolic link";
    return {};
}

void RemoveDirectoryLink(const std::wstring &link)
{
    // A plain folder or a missing path is left as it is.
    if (!IsReparsePoint(link)) return;
    // Under Wine the link is a host symbolic link: remove it on the host, so that
    // nothing can reach through it to the folder it leads to.
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostLink.empty()) {
        ::RemoveDirectoryW(link.c_str());
        return;
    }
    // rm -f without -r removes the symbolic link itself and does not go into the folder it leads
    // to.
    testsupport::RunHostCommand("rm -f " + testsupport::ShellQuoted(hostLink));
}

}  // namespace infsweeptest
