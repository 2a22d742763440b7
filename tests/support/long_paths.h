// Files whose full paths run past MAX_PATH, in folders of 44-character names.
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

// The system's file functions take paths past MAX_PATH in the extended form only.
inline std::wstring Extended(const std::wstring &path) { return L"\\\\?\\" + path; }

// A path of exactly `length` characters under C:\ whose folders exist, the last part
// being a file name ending in `extension`: as many 44-character folders as leave the
// name 20 to 64 characters long.
inline std::wstring LongFilePath(size_t length, const std::wstring &extension)
{
    std::wstring path = L"C:\\";
    for (wchar_t folder = L'a'; path.size() + 45 + 20 <= length; ++folder) {
        path += std::wstring(44, folder) + L"\\";
        ::CreateDirectoryW(Extended(path).c_str(), nullptr);
    }
    return path + std::wstring(length - path.size() - extension.size(), L'p') + extension;
}

}  // namespace testsupport
