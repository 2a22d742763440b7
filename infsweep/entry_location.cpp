#include "entry_location.h"

#include <vector>
#include "unique_handle.h"

namespace {

std::wstring FinalPathOfHandle(HANDLE opened)
{
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(opened, path.data(), static_cast<DWORD>(path.size()), kFlags);
    // Too small a buffer: the answer is the size needed, its terminating zero included.
    if (length >= path.size()) {
        path.assign(length, L'\0');
        length = ::GetFinalPathNameByHandleW(opened, path.data(), static_cast<DWORD>(path.size()), kFlags);
        if (length >= path.size()) return {};
    }
    path.resize(length);
    return path;
}

// The handle's path on its volume, links followed, and the volume's serial number.
bool PlaceOnVolume(HANDLE opened, std::wstring &pathOnVolume, DWORD &volumeSerial)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(opened, &information)) return false;
    // A path holds at most 32,767 characters.
    constexpr size_t kLongestPath = 32768;
    std::vector<BYTE> buffer(sizeof(FILE_NAME_INFO) + kLongestPath * sizeof(wchar_t));
    if (!::GetFileInformationByHandleEx(opened, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size())))
        return false;
    const auto *name = reinterpret_cast<const FILE_NAME_INFO *>(buffer.data());
    pathOnVolume.assign(name->FileName, name->FileNameLength / sizeof(wchar_t));
    volumeSerial = information.dwVolumeSerialNumber;
    return !pathOnVolume.empty();
}

std::wstring Joined(const std::wstring &folder, const std::wstring &name)
{
    if (folder.empty()) return {};
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

bool SameName(const std::wstring &a, const std::wstring &b)
{
    return !a.empty() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

classlib::UniqueHandle OpenFolder(const std::wstring &path)
{
    return classlib::UniqueHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

EntryLocation EntryLocation::Entry(const std::wstring &name) const
{
    EntryLocation entry;
    entry.finalPath = Joined(finalPath, name);
    entry.pathOnVolume = Joined(pathOnVolume, name);
    entry.volumeSerial = volumeSerial;
    return entry;
}

EntryLocation LocationOfFolder(const std::wstring &path)
{
    EntryLocation location;
    const classlib::UniqueHandle folder = OpenFolder(path);
    if (!folder) return location;
    location.finalPath = FinalPathOfHandle(folder.get());
    if (!PlaceOnVolume(folder.get(), location.pathOnVolume, location.volumeSerial)) location.pathOnVolume.clear();
    return location;
}

bool LiesAt(HANDLE opened, const EntryLocation &expected)
{
    if (!expected.finalPath.empty()) {
        const std::wstring actual = FinalPathOfHandle(opened);
        if (!actual.empty()) return SameName(actual, expected.finalPath);
    }
    if (expected.pathOnVolume.empty()) return false;
    std::wstring pathOnVolume;
    DWORD volumeSerial = 0;
    return PlaceOnVolume(opened, pathOnVolume, volumeSerial) && volumeSerial == expected.volumeSerial &&
           SameName(pathOnVolume, expected.pathOnVolume);
}

bool FolderLiesAt(const std::wstring &path, const EntryLocation &expected)
{
    const classlib::UniqueHandle folder = OpenFolder(path);
    return folder && LiesAt(folder.get(), expected);
}
