// Display names of key identifiers, as every window shows them to the user.
#pragma once
#include <cstdint>
#include <string>

struct KeyNameEntry {
    std::uint32_t keyId;
    const wchar_t *name;
};

// Keys whose names the keyboard layout cannot give or gives badly.
constexpr int KEYNAME_TABLE_SIZE = 79;
extern const KeyNameEntry KeyNameTable[KEYNAME_TABLE_SIZE];

// The fixed name, or else the character the key types with no key held on the calling
// thread's keyboard layout (letters in upper case); empty when there is neither.
std::wstring GetKeyName(std::uint32_t keyId);
