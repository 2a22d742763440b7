#include "file.h"

BOOL CFile::Open(const wchar_t *path, UINT openFlags)
{
    Close();
    constexpr UINT accessMask = 0x0003;
    constexpr UINT shareMask = 0x0070;
    if ((openFlags & accessMask) != modeRead) return FALSE;
    if ((openFlags & shareMask) != shareExclusive) return FALSE;

    file_.reset(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_ ? TRUE : FALSE;
}

UINT CFile::Read(void *buffer, UINT count)
{
    if (count == 0) return 0;
    DWORD read = 0;
    if (!::ReadFile(file_.get(), buffer, count, &read, nullptr)) throw CFileException(::GetLastError());
    return read;
}
