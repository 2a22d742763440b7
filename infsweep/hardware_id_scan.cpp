#include "hardware_id_scan.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The id's characters as single bytes: "USB\VID_04D9&PID_0508".
constexpr unsigned char kIdBytes[HardwareIdScan::kIdLength + 1] = "USB\\VID_04D9&PID_0508";
constexpr unsigned char kSecond = kIdBytes[1];
constexpr unsigned char kThird = kIdBytes[2];

#if defined(__SSE2__)
// Whether the second character at `at` is matched as one, the scan being at one at
// `known`: a second character that follows a matched one breaks that match and is taken
// as a first character instead, so in a run of them every other one counts, from the
// first.
bool CountsAsSecond(const unsigned char *known, const unsigned char *at)
{
    const unsigned char *runStart = at;
    while (runStart != known && runStart[-1] == kSecond) --runStart;
    return (at - runStart) % 2 == 0;
}

// Where the second and third characters stand together in the 16 bytes at `block`, one
// bit a place; the byte after the block is read too, as its last byte pairs with it.
unsigned PairsAt(const unsigned char *block)
{
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 1));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpeq_epi8(here, _mm_set1_epi8(static_cast<char>(kSecond))),
        _mm_cmpeq_epi8(after, _mm_set1_epi8(static_cast<char>(kThird))))));
}

// With only the first character behind it, the scan starts over at every byte but the
// second character, and a second character followed by anything but the third costs it
// two bytes and leaves it at one again: nothing but the second and third characters
// together can begin a match. Pairs are looked for 32 bytes at a time (every x86-64
// processor has SSE2), and a match that a pair begins is followed sixteen characters at
// a time; this is where nearly all of a file's bytes go. The scan is at one at `next`.
// Returns where the scan goes on one byte at a time: after a pair whose match may still
// run to the end (`matched` 3), or where the bytes left are too few for a block (at most
// 16; `matched` 1 or 2).
const unsigned char *SkipToPair(const unsigned char *next, const unsigned char *end, size_t &matched)
{
    const unsigned char *const start = next;
    // The scan is at one here, with nothing before it to look back at.
    const unsigned char *known = next;
    const __m128i idFromFourth = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kIdBytes + 3));
    for (;;) {
        const unsigned char *block = next;
        unsigned pairs;
        if (end - next >= 33) {
            pairs = PairsAt(block) | PairsAt(block + 16) << 16;
            next += 32;
        } else if (end - next >= 17) {
            pairs = PairsAt(block);
            next += 16;
        } else if (end - next >= 2 && end - start >= 17) {
            // The last block ends with the last byte but one, overlapping bytes already
            // looked at, whose bits are dropped.
            block = end - 17;
            pairs = PairsAt(block) & ~((1u << (next - block)) - 1);
            next = end - 1;
        } else {
            break;
        }
        for (; pairs != 0; pairs &= pairs - 1) {
            const unsigned char *at = block + __builtin_ctz(pairs);
            if (at < known || !CountsAsSecond(known, at)) continue;
            const unsigned char *fourth = at + 2;
            if (end - fourth < 16) {
                matched = 3;
                return fourth;
            }
            const unsigned differing = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(fourth)), idFromFourth))) &
                                       0xFFFFu;
            if (differing == 0) {
                matched = 3;
                return fourth;
            }
            // The byte that broke the match is taken as a first character: the scan is
            // at one after it, whatever came before.
            known = fourth + __builtin_ctz(differing) + 1;
        }
    }
    if (next < known) next = known;
    // No pair counted, so a second character that counts just before here is followed
    // by something else, which the scan compares next.
    matched = next != known && next[-1] == kSecond && CountsAsSecond(known, next - 1) ? 2 : 1;
    return next;
}
#else
// The first byte equal to the second character in [next, end), or end, eight bytes at a
// time: a byte of `word ^ pattern` is zero exactly where the text holds it, and the test
// below is non-zero when any byte is. (The C library's memchr is a plain byte loop under
// some run-times.)
const unsigned char *FindSecond(const unsigned char *next, const unsigned char *end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr std::uint64_t kPattern = kOnes * kSecond;
    for (; end - next >= 8; next += 8) {
        std::uint64_t word;
        std::memcpy(&word, next, sizeof word);
        const std::uint64_t x = word ^ kPattern;
        if ((x - kOnes) & ~x & kHighs) break;
    }
    while (next != end && *next != kSecond) ++next;
    return next;
}
#endif

}  // namespace

bool HardwareIdScan::Feed(const unsigned char *bytes, size_t count)
{
    const unsigned char *next = bytes;
    const unsigned char *const end = bytes + count;
    if (Found()) return true;
    if (matched_ == 0) {
        if (next == end) return false;
        // The file's first byte counts as the first character, whatever it is.
        matched_ = 1;
        ++next;
    }
    for (;;) {
        if (matched_ == 1) {
#if defined(__SSE2__)
            next = SkipToPair(next, end, matched_);
            if (matched_ != 3) {
                // The last bytes one at a time.
                for (; next != end; ++next) {
                    matched_ = matched_ > 1 && *next == kIdBytes[matched_] ? matched_ + 1
                               : matched_ == 1 && *next == kSecond      ? 2
                                                                        : 1;
                    if (matched_ == kIdLength) return true;
                }
                return false;
            }
#else
            next = FindSecond(next, end);
            if (next == end) return false;
            ++next;
            matched_ = 2;
#endif
        }
        while (next != end && *next == kIdBytes[matched_]) {
            ++next;
            if (++matched_ == kIdLength) return true;
        }
        if (next == end) return false;
        // The byte that broke the match is taken as a new first character.
        ++next;
        matched_ = 1;
    }
}
