// Searching UTF-16 text for markup characters.
#pragma once
#include <cstddef>
#include <cstdint>

// The 32-bit release build targets processors without SSE2 and so runs the unit
// loops alone; Q9_XML_SCALAR_SCAN forces them in any build, so that tests run them.
#if defined(__SSE2__) && !defined(Q9_XML_SCALAR_SCAN)
#define Q9_XML_SCAN_IN_BLOCKS 1
#include <emmintrin.h>
#endif

#if defined(Q9_XML_SCAN_IN_BLOCKS)
constexpr bool kXmlScanInBlocks = true;
#else
constexpr bool kXmlScanInBlocks = false;
#endif

// The first unit in [p, end) equal to a, b or c; end when there is none. Texts are
// long runs without markup, so they are searched 8 units at once.
inline const char16_t *FindAnyOf(const char16_t *p, const char16_t *end, char16_t a, char16_t b, char16_t c)
{
#if defined(Q9_XML_SCAN_IN_BLOCKS)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                          _mm_cmpeq_epi16(v, vc));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

inline const char16_t *Find(const char16_t *p, const char16_t *end, char16_t a) { return FindAnyOf(p, end, a, a, a); }

// Units looked at one by one before a search goes 8 at a time. A unit loop lets the
// processor run ahead on predicted branches, while each block step waits for its load
// and compare; tag names, the pieces of a tag and attribute values are mostly shorter.
constexpr std::ptrdiff_t kNearbyUnits = 16;

// FindAnyOf for what is expected close to p.
inline const char16_t *FindAnyOfNearby(const char16_t *p, const char16_t *end, char16_t a, char16_t b, char16_t c)
{
    for (const char16_t *const stop = end - p > kNearbyUnits ? p + kNearbyUnits : end; p != stop; ++p)
        if (*p == a || *p == b || *p == c) return p;
    return FindAnyOf(p, end, a, b, c);
}

inline const char16_t *FindNearby(const char16_t *p, const char16_t *end, char16_t a) { return FindAnyOfNearby(p, end, a, a, a); }

// The first '>' in [p, end) that directly follows the units first and second (the
// end of "-->" or "]]>"); end when there is none. p[-2] must lie inside the text.
inline const char16_t *FindGreaterThanAfter(const char16_t *p, const char16_t *end, char16_t first, char16_t second)
{
    for (p = Find(p, end, u'>'); p != end; p = Find(p + 1, end, u'>'))
        if (p[-1] == second && p[-2] == first) break;
    return p;
}

// Space, tab, LF, CR, '/' and '>' as bits of one word: one compare and one test.
constexpr uint64_t kTagNameEnds = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\r' | 1ull << '/' | 1ull << '>';

inline bool EndsTagName(char16_t c) { return c <= u'>' && (kTagNameEnds >> c & 1); }

// The first unit in [p, end) that ends a tag name; end when there is none. Long names
// go 8 units at once as well.
inline const char16_t *FindTagNameEnd(const char16_t *p, const char16_t *end)
{
    for (const char16_t *const stop = end - p > kNearbyUnits ? p + kNearbyUnits : end; p != stop; ++p)
        if (EndsTagName(*p)) return p;
#if defined(Q9_XML_SCAN_IN_BLOCKS)
    const __m128i space = _mm_set1_epi16(u' ');
    const __m128i tab = _mm_set1_epi16(u'\t');
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i carriageReturn = _mm_set1_epi16(u'\r');
    const __m128i slash = _mm_set1_epi16(u'/');
    const __m128i greaterThan = _mm_set1_epi16(u'>');
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, space), _mm_cmpeq_epi16(v, tab)),
                                           _mm_or_si128(_mm_cmpeq_epi16(v, lineFeed), _mm_cmpeq_epi16(v, carriageReturn)));
        const __m128i hits = _mm_or_si128(blank, _mm_or_si128(_mm_cmpeq_epi16(v, slash), _mm_cmpeq_epi16(v, greaterThan)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    while (p < end && !EndsTagName(*p)) ++p;
    return p;
}

// Whether the count units at a and b agree. The units from a up to limit, and the same
// stretch from b, may be read: an end tag's name is compared with its start tag's
// name, which lies before it in the same text. Names are short, so mostly one block
// of 8 units settles it without a branch per unit.
inline bool SameUnits(const char16_t *a, const char16_t *b, size_t count, const char16_t *limit)
{
    size_t i = 0;
#if defined(Q9_XML_SCAN_IN_BLOCKS)
    for (; i + 8 <= count; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) != 0xFFFF) return false;
    }
    if (i < count && limit - (a + i) >= 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        const unsigned wanted = (1u << (2 * (count - i))) - 1;
        return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y))) & wanted) == wanted;
    }
#else
    (void)limit;
#endif
    for (; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The first unit in [p, end) that differs from the unit `period` units before it; end
// when there is none. p - period must lie inside the text. Text that repeats one tag
// over and over is passed over a block at a time rather than a tag at a time.
inline const char16_t *FindPeriodEnd(const char16_t *p, const char16_t *end, size_t period)
{
#if defined(Q9_XML_SCAN_IN_BLOCKS)
    for (; end - p >= 8; p += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p - period));
        const unsigned differ = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y))) ^ 0xFFFFu;
        if (differ != 0) return p + (__builtin_ctz(differ) >> 1);
    }
#endif
    while (p < end && *p == p[-static_cast<std::ptrdiff_t>(period)]) ++p;
    return p;
}
