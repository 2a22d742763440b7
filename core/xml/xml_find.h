// Searching UTF-16 text for markup characters.
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first unit in [p, end) equal to a, b or c; end when there is none. Texts and
// attribute values are long runs without markup, so they are searched 8 units at once.
inline const char16_t *FindAnyOf(const char16_t *p, const char16_t *end, char16_t a, char16_t b, char16_t c)
{
#if defined(__SSE2__)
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
