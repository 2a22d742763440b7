#include "hardware_id_scan.h"

#include <cstdint>
#include <cstring>

namespace {

// The id's characters as single bytes: "USB\VID_04D9&PID_0508".
constexpr unsigned char kIdBytes[HardwareIdScan::kIdLength + 1] = "USB\\VID_04D9&PID_0508";


// The first byte equal to `wanted` in [next, end), or end. Eight bytes are tested at a
// time: a byte of `word ^ pattern` is zero exactly where the text holds `wanted`, and
// the test below is non-zero when any byte is. (The C library's memchr is a plain byte
// loop under some run-times, and this is where the sweep spends its time.)
const unsigned char *FindByte(const unsigned char *next, const unsigned char *end, unsigned char wanted)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t pattern = kOnes * wanted;
    for (; end - next >= 8; next += 8) {
        std::uint64_t word;
        std::memcpy(&word, next, sizeof word);
        const std::uint64_t x = word ^ pattern;
        if ((x - kOnes) & ~x & kHighs) break;
    }
    while (next != end && *next != wanted) ++next;
    return next;
}

}  // namespace

bool HardwareIdScan::Feed(const unsigned char *bytes, size_t count)
{
    const unsigned char *next = bytes;
    const unsigned char *const end = bytes + count;
    while (next != end && !Found()) {
        if (matched_ == 0) {
            // The file's first byte counts as the first character, whatever it is.
            matched_ = 1;
            ++next;
        } else if (matched_ == 1) {
            // With only the first character behind it, every byte but the second
            // character starts over at one: skip straight to the next candidate. This
            // is where nearly all of a file's bytes go, so it searches a word at a time.
            next = FindByte(next, end, kIdBytes[1]);
            if (next == end) return false;
            ++next;
            matched_ = 2;
        } else {
            matched_ = *next == kIdBytes[matched_] ? matched_ + 1 : 1;
            ++next;
        }
    }
    return Found();
}
