#include "file_system_link.h"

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
    if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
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
    folder.reset();
    if (!made || !IsReparsePoint(link)) {
        ::RemoveDirectoryW(link.c_str());
        return false;
    }
    return true;
}

bool MakeHostSymbolicLink(const std::wstring &link, const std::wstring &target)
{
    const std::string hostTarget = testsupport::UnixPath(target);
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostTarget.empty() || hostLink.empty()) return false;
    using testsupport::ShellQuoted;
    return testsupport::RunHostCommand("ln -s " + ShellQuoted(hostTarget) + " " + ShellQuoted(hostLink));
}

// The path the file system resolves `path` to; empty when it cannot be opened.
std::wstring FinalPath(const std::wstring &path)
{
    classlib::UniqueHandle entry(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return {};
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::GetFinalPathNameByHandleW(entry.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    return length == 0 || length >= buffer.size() ? std::wstring() : std::wstring(buffer.data(), length);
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
    if (MakeMountPoint(link, target)) return "mount point";
    if (MakeHostSymbolicLink(link, target) && IsReparsePoint(link)) return "host symbolic link";
    return {};
}

std::string MakeFileLink(const std::wstring &link, const std::wstring &target)
{
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), 0) && IsReparsePoint(link)) return "symbolic link";
    const std::wstring targetPath = FinalPath(target);
    if (MakeHostSymbolicLink(link, target) && !targetPath.empty() && FinalPath(link) == targetPath)
        return "host symbolic link";
    return {};
}

void RemoveLink(const std::wstring &link)
{
    // Under Wine the link is a host symbolic link: remove it on the host, so that
    // nothing can reach through it to what it leads to.
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostLink.empty()) {
        if (!IsReparsePoint(link)) return;
        const DWORD attributes = ::GetFileAttributesW(link.c_str());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            ::RemoveDirectoryW(link.c_str());
        } else {
            ::DeleteFileW(link.c_str());
        }
        return;
    }
    const std::string quoted = testsupport::ShellQuoted(hostLink);
    testsupport::RunHostCommand("if [ -L " + quoted + " ]; then rm -f " + quoted + "; fi");
}

}  // namespace infsweeptest
