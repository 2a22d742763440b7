/*
 * Opens an existing file for exclusive reading, with delete access as an option, and reads from
 * it; Read reports a failure by throwing CFileException with the system error code.
 */
#include "file.h"

BOOL CFile::Open(const wchar_t *path, UINT openFlags)
{
    Close();
    constexpr UINT accessMask = 0x0003;
    constexpr UINT shareMask = 0x0070;
    // Only modeRead with shareExclusive, optionally plus modeDelete, passes these checks; any
    // other flag bit makes Open fail.
    if ((openFlags & accessMask) != modeRead) return FALSE;
    if ((openFlags & shareMask) != shareExclusive) return FALSE;
    if ((openFlags & ~(accessMask | shareMask | modeDelete)) != 0) return FALSE;

    const DWORD access = GENERIC_READ | ((openFlags & modeDelete) ? DELETE : 0);
    file_.reset(::CreateFileW(path, access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_ ? TRUE : FALSE;
}

BOOL CFile::DeleteOnClose()
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return file_ && ::SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

UINT CFile::Read(void *buffer, UINT count)
{
    if (count == 0) return 0;
    DWORD read = 0;
    if (!::ReadFile(file_.get(), buffer, count, &read, nullptr)) throw CFileException(::GetLastError());
    return read;
}
