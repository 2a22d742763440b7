#pragma once
#include <string>

namespace classlib {
// The application's name as the class library gives it by default: the executable's
// file name without folder and extension.
std::wstring ApplicationName();
// The folder of the running executable, with a trailing backslash.
std::wstring ExecutableFolder();
}  // namespace classlib
