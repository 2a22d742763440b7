#include "hardware_id_scan.h"

#include <cstring>

namespace {

// The id's characters as single bytes: "USB\VID_04D9&PID_0508".
constexpr unsigned char kIdBytes[HardwareIdScan::kIdLength + 1] = "USB\\VID_04D9&PID_0508";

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
            // is where nearly all of a file's bytes go, so it uses the library's fast
            // search instead of a comparison per byte.
            const void *second = std::memchr(next, kIdBytes[1], static_cast<size_t>(end - next));
            if (!second) return false;
            next = static_cast<const unsigned char *>(second) + 1;
            matched_ = 2;
        } else {
            matched_ = *next == kIdBytes[matched_] ? matched_ + 1 : 1;
            ++next;
        }
    }
    return Found();
}
