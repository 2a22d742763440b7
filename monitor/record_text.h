// Text fields of the settings block as read back from the registry, where nothing
// guarantees the terminating zero.
#pragma once
#include <cwchar>
#include <string_view>
#include "q9_records.h"

// The field's text, never reading past the field's own end.
inline std::wstring_view FieldText(const wchar_t (&field)[TEXT_FIELD_CHARS])
{
    return std::wstring_view(field, ::wcsnlen(field, TEXT_FIELD_CHARS));
}
