// Encoding names (as in declarations and HTML charsets) and their Windows code pages.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int32_t kCodePageNameBuckets = 150;

// Bucket i holds the lower-case names whose UTF-16 units sum to i modulo 150, each
// packed as two digits (name length), five digits (code page) and the name.
extern const char16_t *const CodePageNameTable[kCodePageNameBuckets];

// The code page of a lower-case name; -1 when it is not in the table.
int32_t LookupCodePageName(std::u16string_view lowerCaseName);
