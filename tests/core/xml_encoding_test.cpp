// Encoding names: what a text declares, code-page names and the UTF-8 check.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "code_page_name_table.h"
#include "xml_document.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;

// Each case pairs a UTF-16 text with the encoding name it should yield; an empty name means none
// is found.
struct SniffCase {
    const char16_t *text;
    const char *encoding;
};

// gtest uses this to print a parameter, here as the text narrowed.
void PrintTo(const SniffCase &c, std::ostream *os) { *os << Narrow(c.text); }

class Sniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, FindsTheNamedEncoding)
{
    EXPECT_EQ(Narrow(CXmlDocument::SniffEncodingName(GetParam().text)), GetParam().encoding);
}

// The declaration must come first, with only white space before it. Its name and attribute names
// are matched in any letter case, and the value may be double-quoted, single-quoted or bare. A
// declaration after other markup or inside an element gives nothing. For HTML, the charset is
// taken only from one meta element holding both http-equiv Content-Type and a content with a
// charset, within html and before </head>.
const SniffCase kSniffCases[] = {
    {u"<?xml version=\"1.0\" encoding=\"gb2312\"?><r/>", "gb2312"},
    {u"<?XML version='1.0' ENCODING='Big5'?>", "Big5"},
    {u"\r\n<?xml version=\"1.0\" standalone=\"yes\" encoding=koi8-r ?>", "koi8-r"},
    {u"<?xml version=\"1.0\"?><r/>", ""},
    // The first attribute after the target is passed over.
    {u"<?xml encoding=\"gb2312\"?>", ""},
    {u"<!-- c --><?xml-stylesheet href=\"a\"?><?xml version=\"1.0\" encoding=\"x\"?>", ""},
    {u"<?other x?><r/>", ""},
    {u"<r><?xml version=\"1.0\" encoding=\"gb2312\"?></r>", ""},
    {u"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=big5\"></head></html>", "big5"},
    {u"<HTML><Meta Name=x><META HTTP-EQUIV='Content-Type' CONTENT='text/html;charset = euc-kr'>", "euc-kr"},
    {u"<html><meta http-equiv=\"Content-Type\"><meta content=\"charset=big5\">", ""},
    {u"<html><meta http-equiv=\"Content-Type\" content=\"text/html\">", ""},
    {u"<html></head><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", ""},
    {u"<body><html><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", ""},
    {u"<html <", ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, Sniff, ::testing::ValuesIn(kSniffCases));

TEST(CodePages, NamesMapToCodePages)
{
    // An empty name gives 0 and an unknown name gives -1. Matching is exact: "UTF-32" is found but
    // "utf-32" is not, and a trailing space or a 100-unit name also gives -1.
    EXPECT_EQ(CXmlDocument::LookupCodePage(u""), 0);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"gb2312"), 936);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"Big5"), 950);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"UTF-8"), 65001);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"ISO-8859-1"), 28591);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"Shift_JIS"), 932);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"windows-1252"), 1252);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"_iso-2022-jp$sio"), 50222);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"UTF-16"), 1200);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"UTF-32"), 65005);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"UTF-32BE"), 65005);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"UTF-32LE"), 65005);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"utf-32"), -1);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"no-such-charset"), -1);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"utf-8 "), -1);
    const std::u16string longName(100, u'a');
    EXPECT_EQ(CXmlDocument::LookupCodePage(longName), -1);
    EXPECT_EQ(CXmlDocument::LookupCodePage(u"extended_unix_code_packed_format_for_japanese"), 51932);
}

TEST(CodePages, TableHoldsEveryNameInItsBucket)
{
    int names = 0, emptyBuckets = 0;
    std::set<int32_t> codePages;
    // Each bucket string holds back-to-back entries, read as two decimal digits giving the name's
    // length, 5 further units, then the name. A name belongs to the bucket equal to the sum of its
    // units modulo kCodePageNameBuckets. Each name is looked up both directly in the table and
    // through CXmlDocument, and the two must agree.
    for (int32_t bucket = 0; bucket < kCodePageNameBuckets; ++bucket) {
        const char16_t *entry = CodePageNameTable[bucket];
        if (!*entry) ++emptyBuckets;
        while (*entry) {
            const int length = (entry[0] - u'0') * 10 + (entry[1] - u'0');
            const std::u16string name(entry + 7, length);
            uint32_t sum = 0;
            for (char16_t c : name) sum += c;
            EXPECT_EQ(static_cast<int32_t>(sum % kCodePageNameBuckets), bucket) << Narrow(name);
            const int32_t codePage = LookupCodePageName(name);
            EXPECT_EQ(CXmlDocument::LookupCodePage(name), codePage);
            codePages.insert(codePage);
            ++names;
            entry += 7 + length;
        }
    }
    // There are 254 names for 116 distinct code pages, so many code pages have more than one name,
    // and 25 buckets hold no name.
    EXPECT_EQ(names, 254);
    EXPECT_EQ(codePages.size(), 116u);
    EXPECT_EQ(emptyBuckets, 25);
}

bool LooksLikeUtf8(const std::string &bytes)
{
    // The wrapper passes the string's bytes and its length, embedded zeros included.
    return CXmlDocument::LooksLikeUtf8(reinterpret_cast<const unsigned char *>(bytes.data()),
                                       static_cast<int32_t>(bytes.size()));
}

TEST(Utf8Check, AcceptsLooseUtf8AndRejectsBadSequences)
{
    // The check is loose: overlong and surrogate forms pass. A five-byte lead byte, a lone Latin-1
    // byte and a sequence cut short all fail. A zero byte ends the check, so the bad byte after it
    // is never seen.
    EXPECT_TRUE(LooksLikeUtf8("plain ascii <r/>"));
    EXPECT_TRUE(LooksLikeUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_TRUE(LooksLikeUtf8("\xC0\x80")) << "overlong forms are accepted";
    EXPECT_TRUE(LooksLikeUtf8("\xED\xA0\x80")) << "surrogate values are accepted";
    EXPECT_FALSE(LooksLikeUtf8("\xF8\x88\x80\x80\x80"));
    EXPECT_FALSE(LooksLikeUtf8("caf\xE9 latin-1"));
    EXPECT_FALSE(LooksLikeUtf8("\xE2\x82"));
    EXPECT_TRUE(LooksLikeUtf8(std::string("ok\0\xF8", 4))) << "a zero byte ends the check";
}

TEST(Utf8Check, ReadsOneCharacter)
{
    // The buffer is decoded in turn: a three-byte character, then 'A', then 0xC3 followed by 'A',
    // which is not a continuation byte.
    const unsigned char bytes[] = {0xE2, 0x82, 0xAC, 0x41, 0xC3, 0x41};
    const unsigned char *cursor = bytes;
    EXPECT_EQ(CXmlDocument::ReadUtf8Char(cursor, bytes + 6), 0x20AC);
    // The cursor is moved past the whole sequence, here three bytes.
    EXPECT_EQ(cursor, bytes + 3);
    EXPECT_EQ(CXmlDocument::ReadUtf8Char(cursor, bytes + 6), 0x41);
    EXPECT_EQ(CXmlDocument::ReadUtf8Char(cursor, bytes + 6), -1) << "continuation byte below 0x80";
    const unsigned char four[] = {0xF0, 0x9F, 0x98, 0x80};
    cursor = four;
    EXPECT_EQ(CXmlDocument::ReadUtf8Char(cursor, four + 4), 0x1F600);
    cursor = four;
    // Of the four-byte sequence only three bytes lie before the end, so it gives -1.
    EXPECT_EQ(CXmlDocument::ReadUtf8Char(cursor, four + 3), -1) << "sequence cut by the end";
}

}  // namespace
