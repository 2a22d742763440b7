// The floor of the INF sweep's speed: walks the Windows INF folder as the sweep does,
// opens every file it would examine with the same access, reads it to its end in
// 512-byte pieces and closes it; nothing is matched and nothing deleted. Prints how
// many files and bytes it read, so the benchmark can check it saw the same tree.
#include <windows.h>
#include <cstdio>
#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kReadUnit = 512;

struct Totals {
    unsigned long long files = 0, bytes = 0;
};

bool IsExamined(const wchar_t *fileName)
{
    const wchar_t *dot = std::wcsrchr(fileName, L'.');
    return dot && ::CompareStringOrdinal(dot, std::min<int>(4, static_cast<int>(std::wcslen(dot))), L".inf", 4, TRUE) ==
                      CSTR_EQUAL;
}

void ReadWhole(const std::wstring &path, Totals &totals)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    BYTE buffer[kReadUnit];
    DWORD count = 0;
    while (::ReadFile(file, buffer, kReadUnit, &count, nullptr) && count != 0) totals.bytes += count;
    ::CloseHandle(file);
    ++totals.files;
}

void ReadFolder(const std::wstring &folder, Totals &totals)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW((folder + L"\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ReadFolder(folder + L"\\" + name, totals);
        } else if (IsExamined(entry.cFileName)) {
            ReadWhole(folder + L"\\" + name, totals);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

}  // namespace

int wmain()
{
    wchar_t windowsFolder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windowsFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    Totals totals;
    ReadFolder(std::wstring(windowsFolder, length) + L"\\inf", totals);
    std::printf("%llu %llu\n", totals.files, totals.bytes);
    return 0;
}
