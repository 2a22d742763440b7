// Files for the reader's tests in a fresh temporary folder, removed afterwards.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace xmltest {

class TempFolder {
public:
    TempFolder()
    {
        wchar_t base[MAX_PATH];
        ::GetTempPathW(MAX_PATH, base);
        folder = std::wstring(base) + L"q9xml-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(::GetTickCount64()) + L"\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    ~TempFolder()
    {
        for (const std::wstring &file : files) ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // Writes `bytes` to a file of that name in the folder; returns its full path.
    std::wstring Write(const std::wstring &name, const std::string &bytes)
    {
        const std::wstring path = folder + name;
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        if (file != INVALID_HANDLE_VALUE) {
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            ::CloseHandle(file);
        }
        files.push_back(path);
        return path;
    }
    std::wstring Path(const std::wstring &name) const { return folder + name; }

private:
    std::wstring folder;
    std::vector<std::wstring> files;
};

// The bytes of an ASCII text as UTF-16 little-endian.
inline std::string Utf16LeBytes(const std::string &ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace xmltest
