// A file opened by path, read in raw bytes; closed when the object goes.
#pragma once
#include <windows.h>
#include "unique_handle.h"

// Raised by CFile when reading an open file fails; carries the system's error code.
class CFileException {
public:
    explicit CFileException(DWORD osError) : m_lOsError(osError) {}
    DWORD m_lOsError;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        shareExclusive = 0x0010,
        // The open may also remove the file (DeleteOnClose).
        modeDelete = 0x00100000,
    };

    CFile() = default;
    ~CFile() = default;
    CFile(const CFile &) = delete;
    CFile &operator=(const CFile &) = delete;

    // Opens an existing file; FALSE when it cannot be opened (missing, held by another
    // program, no rights) or the flags ask for something this class does not offer.
    BOOL Open(const wchar_t *path, UINT openFlags);
    // Reads up to `count` bytes; returns how many were read, 0 at the end of the file.
    // Throws CFileException when the read fails.
    UINT Read(void *buffer, UINT count);
    // Marks the open file to be removed when it is closed: the file this object has open,
    // whatever its name leads to by then. Needs modeDelete; FALSE when refused.
    BOOL DeleteOnClose();
    void Close() { file_.reset(); }
    // The open file's handle; NULL while none is open.
    operator HANDLE() const { return file_.get(); }

private:
    classlib::UniqueHandle file_;
};
