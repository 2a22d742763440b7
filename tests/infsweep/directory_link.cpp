#include "directory_link.h"

#include <windows.h>
#include <winioctl.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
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

// Wine starts host programs, but the process handle it gives back cannot be waited
// on: watch for the result instead.
bool RunHostCommand(const wchar_t *program, const std::string &arguments)
{
    std::wstring commandLine = program;
    commandLine += L" ";
    commandLine += std::wstring(arguments.begin(), arguments.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return true;
}

template <typename Predicate>
bool WaitFor(Predicate done)
{
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool MakeHostSymbolicLink(const std::wstring &link, const std::wstring &target)
{
    const std::string hostTarget = testsupport::UnixPath(target);
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostTarget.empty() || hostLink.empty()) return false;
    if (!RunHostCommand(L"Z:\\bin\\ln", "-s \"" + hostTarget + "\" \"" + hostLink + "\"")) return false;
    return WaitFor([&] { return IsReparsePoint(link); });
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
    if (MakeHostSymbolicLink(link, target)) return "host symbolic link";
    return {};
}

void RemoveDirectoryLink(const std::wstring &link)
{
    if (!IsReparsePoint(link)) return;
    // Under Wine the link is a host symbolic link: remove it on the host, so that
    // nothing can reach through it to the folder it leads to.
    const std::string hostLink = testsupport::UnixPath(link);
    if (hostLink.empty()) {
        ::RemoveDirectoryW(link.c_str());
        return;
    }
    if (RunHostCommand(L"Z:\\bin\\rm", "-f \"" + hostLink + "\""))
        WaitFor([&] { return ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

}  // namespace infsweeptest
