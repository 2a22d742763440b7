// Character entity names of HTML 4.01 plus "apos", for decoding element texts.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int32_t kNamedEntityBuckets = 130;

// Bucket i holds the entries whose lower-case name's UTF-16 units sum to i modulo 130,
// each packed as one digit (name length), four digits (code point) and the name. Names
// that HTML has in two letter cases appear twice, the capital variant's first.
extern const char16_t *const NamedEntityTable[kNamedEntityBuckets];

// The code point of an entity name folded to lower case; 0 when it is not in the
// table. Of a name that HTML has in two letter cases, the capital variant's, unless
// the reference was written all in lower case: "&eacute;" is e with acute, not E.
uint32_t LookupNamedEntity(std::u16string_view lowerCaseName, bool writtenInLowerCase = false);
