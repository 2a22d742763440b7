// Changes made from the host side at a known point of a sweep: while InfSweep.exe is
// inside its read of one file. The file is a sparse one of a terabyte, so that the sweep
// stays in that read until the host side ends it; the host side sees the read begin in
// the descriptors of the reading process, and nothing in the sweep is made for tests.
#pragma once
#include <memory>
#include <string>
#include "host_command.h"

namespace infsweeptest {

// Makes `path` (Windows path) an empty sparse file of a terabyte: all zero bytes, which
// the sweep reads for hours unless it is cut short.
bool MakeEndlessFile(const std::wstring &path);

class WhileSweepReads {
public:
    // Starts the host side: it waits until a process other than the Wine server holds
    // `endlessFile` open, then runs `change` and, whatever its outcome, `release`, which
    // must let the read end. Both are sh commands; $pid and $fd name the reading process
    // and its descriptor of the file (/proc/$pid/fd/$fd).
    WhileSweepReads(const std::wstring &endlessFile, const std::string &change, const std::string &release);
    // Waits for the host side; true when it saw the read and both commands succeeded.
    bool succeeded();

private:
    std::unique_ptr<testsupport::HostCommand> command_;
};

// A `release` for WhileSweepReads: the file ends where the read stands, so the read
// meets its end with nothing found.
std::string EndTheRead();
// A `release` for WhileSweepReads: `text` is written ahead of the place the read has
// reached, and the file ends after it, so the read finds it next.
std::string WriteAheadOfTheRead(const std::string &text);

}  // namespace infsweeptest
