/*
 * Looks up Wine's wine_get_unix_file_name in kernel32 at run time, so the binary also runs where
 * that export is absent, and copies the returned host path before freeing it from the process
 * heap.
 */
#include "host_path.h"

#include <windows.h>

namespace testsupport {

std::string UnixPath(const std::wstring &windowsPath)
{
    // Wine's own export; absent on Windows.
    using ToUnix = char *(CDECL *)(const wchar_t *);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char *unixPath = toUnix(windowsPath.c_str());
    if (!unixPath) return {};
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

}  // namespace testsupport
