/*
 * Reads the running executable's path from the system and cuts it into a folder or a bare name;
 * each public call asks the system for the path again.
 */
#include "app_name.h"

#include <windows.h>

namespace classlib {
namespace {
std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path comes back with a length equal to the buffer size, so the loop doubles
        // the buffer until the length falls short of it.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
}  // namespace

std::wstring ApplicationName()
{
    std::wstring path = ExecutablePath();
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    auto dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring ExecutableFolder()
{
    std::wstring path = ExecutablePath();
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}
}  // namespace classlib
