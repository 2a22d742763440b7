// Paths as the host system outside Wine sees them, for tests that run host programs.
#pragma once
#include <string>

namespace testsupport {

// The host's path of `windowsPath`, by Wine's own mapping; empty outside Wine or when
// the path has no host counterpart.
std::string UnixPath(const std::wstring &windowsPath);

}  // namespace testsupport
