// The cleaner's test for the keyboard's hardware id in a file's bytes, fed one read at a
// time. Any byte stands for the id's first character; the other twenty are compared
// exactly, and a mismatching byte is taken as a new first character without looking
// back at the bytes before it.
#pragma once
#include <cstddef>

class HardwareIdScan {
public:
    static constexpr size_t kIdLength = 21;

    // Takes the next `count` bytes of the file; true once the id has been seen.
    bool Feed(const unsigned char *bytes, size_t count);
    bool Found() const { return matched_ == kIdLength; }

private:
    size_t matched_ = 0;  // id characters matched so far; carries over between reads
};
