// The markup searches, at every start and length around the block size, against a
// plain search; the host runs them both in blocks and unit by unit (as the 32-bit
// release build does).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "xml_find.h"

namespace {

TEST(XmlFind, BuildTakesTheScanPathItWasAskedFor)
{
#if defined(Q9_XML_SCALAR_SCAN) || !defined(__SSE2__)
    EXPECT_FALSE(kXmlScanInBlocks);
#else
    EXPECT_TRUE(kXmlScanInBlocks);
#endif
}

// A text of `length` units of 'x' with `unit` at `at` (none when at is past the end).
std::u16string TextWith(size_t length, size_t at, char16_t unit)
{
    std::u16string text(length, u'x');
    if (at < length) text[at] = unit;
    return text;
}

TEST(XmlFind, SearchesFindTheFirstUnitAtEveryPosition)
{
    for (size_t length = 0; length <= 40; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (char16_t unit : {u'<', u'>', u'=', u' ', u'\t', u'\n', u'\r', u'/', u'\xFF3C', u'\x3C00'}) {
                const std::u16string text = TextWith(length, at, unit);
                const char16_t *begin = text.data(), *end = begin + length;
                const size_t expectAnyOf = (unit == u'<' || unit == u'>' || unit == u'=') ? at : length;
                const size_t expectTagNameEnd =
                    std::u16string_view(u" \t\n\r/>").find(unit) != std::u16string_view::npos ? at : length;
                SCOPED_TRACE(::testing::Message() << "length " << length << " at " << at << " unit " << int(unit));
                EXPECT_EQ(FindAnyOf(begin, end, u'<', u'>', u'=') - begin, static_cast<ptrdiff_t>(expectAnyOf));
                EXPECT_EQ(FindAnyOfNearby(begin, end, u'<', u'>', u'=') - begin, static_cast<ptrdiff_t>(expectAnyOf));
                EXPECT_EQ(Find(begin, end, unit) - begin, static_cast<ptrdiff_t>(at));
                EXPECT_EQ(FindTagNameEnd(begin, end) - begin, static_cast<ptrdiff_t>(expectTagNameEnd));
            }
        }
    }
}

TEST(XmlFind, GreaterThanAfterTwoUnitsNeedsBoth)
{
    const std::u16string text = u"ab-->x]>]]-->--]]>";
    const char16_t *begin = text.data(), *end = begin + text.size();
    EXPECT_EQ(FindGreaterThanAfter(begin + 2, end, u'-', u'-') - begin, 4);
    EXPECT_EQ(FindGreaterThanAfter(begin + 5, end, u'-', u'-') - begin, 12);
    EXPECT_EQ(FindGreaterThanAfter(begin + 2, end, u']', u']') - begin, 17);
    EXPECT_EQ(FindGreaterThanAfter(begin + 2, end, u'?', u'?') - begin, static_cast<ptrdiff_t>(text.size()));
}

TEST(XmlFind, SameUnitsComparesExactlyTheCountGiven)
{
    // Names up to 20 units differing at each position, with and without room to
    // read a whole block beyond the count.
    for (size_t count = 0; count <= 20; ++count) {
        const std::u16string a = std::u16string(count, u'n') + u"tail-of-the-text";
        for (size_t differ = 0; differ <= count; ++differ) {
            std::u16string b = a;
            if (differ < count) b[differ] = u'm';
            b[count] = u'#';  // beyond the count: never compared
            const bool same = differ == count;
            EXPECT_EQ(SameUnits(a.data(), b.data(), count, a.data() + a.size()), same) << count << " " << differ;
            EXPECT_EQ(SameUnits(a.data(), b.data(), count, a.data() + count), same) << count << " " << differ;
        }
    }
}

TEST(XmlFind, PeriodEndStopsAtTheFirstUnitThatBreaksTheRepeat)
{
    // A tag of `period` units written over and over, broken at `breakAt` (or not at
    // all), searched from just after its first copy: in blocks, across a block's
    // edge and in the unit loop after the last whole block.
    const std::u16string tag = u"</abc>";
    for (size_t period = 1; period <= tag.size(); ++period) {
        for (size_t length = period; length <= 40; ++length) {
            for (size_t breakAt = period; breakAt <= length; ++breakAt) {
                std::u16string text;
                while (text.size() < length) text += tag.substr(0, period);
                text.resize(length);
                if (breakAt < length) text[breakAt] = u'#';
                const char16_t *begin = text.data();
                SCOPED_TRACE(::testing::Message() << "period " << period << " length " << length << " break " << breakAt);
                EXPECT_EQ(FindPeriodEnd(begin + period, begin + length, period) - begin, static_cast<ptrdiff_t>(breakAt));
            }
        }
    }
}

}  // namespace
