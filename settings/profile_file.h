// Profile files (".Q9"): exactly one raw profile record, nothing before or after it.
#pragma once
#include "q9_records.h"

// How a transfer of a profile file ended; every outcome but Done is reported to the user.
enum class ProfileFileResult {
    Done,
    CreateFailed,  // the file could not be made (read-only, locked, no such folder...)
    WriteFailed,   // it was made but the record could not be written out
    OpenFailed,    // the file could not be opened for reading (gone, locked...)
    ReadFailed,    // it was opened but reading it failed
    TooShort,      // it holds fewer bytes than one record
};

// Writes the record; on any failure the file is removed again, so no partial profile
// file is left behind.
ProfileFileResult WriteProfileFile(const wchar_t *path, const tagQ9_PROFILEINFO &profile);

// Reads one record into `profile`. Unless the result is Done `profile` is untouched: a
// cut file would otherwise splice its bytes into the old record. Bytes after the record
// are not read. Every text field of the taken record ends within its 260 characters.
ProfileFileResult ReadProfileFile(const wchar_t *path, tagQ9_PROFILEINFO &profile);
