// Profile files (".Q9"): exactly one raw profile record, nothing before or after it.
#pragma once
#include "q9_records.h"

// Writes the record; on any failure the file is removed again, so no partial profile
// file is left behind. FALSE when the file could not be made or written.
bool WriteProfileFile(const wchar_t *path, const tagQ9_PROFILEINFO &profile);

// Reads one record into `profile`. A file that cannot be opened or read, or that holds
// fewer bytes than a whole record, leaves `profile` untouched and gives FALSE: a cut
// file would otherwise splice its bytes into the old record. Bytes after the record
// are not read. Every text field of the taken record ends within its 260 characters.
bool ReadProfileFile(const wchar_t *path, tagQ9_PROFILEINFO &profile);
