// Walking the tree by element names and taking element texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "named_entity_table.h"
#include "xml_document.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;

std::u16string TextOfOnlyChild(const std::u16string &document)
{
    CXmlDocument doc;
    doc.text = document;
    doc.Parse();
    if (!doc.SeekChildElement(u"k")) return u"(no k)";
    return doc.GetChildText();
}

struct TextCase {
    const char16_t *document;
    std::u16string text;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << Narrow(c.document); }

class ElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ElementText, DecodesOrSkipsAsWritten)
{
    EXPECT_EQ(TextOfOnlyChild(GetParam().document), GetParam().text);
}

const TextCase kTextCases[] = {
    {u"<r><k>&amp;&lt;&gt;&#x41;&#66;&quot;&apos;</k></r>", u"&<>AB\"'"},
    {u"<r><k>&#x1F600;</k></r>", u"\xD83D\xDE00"},
    {u"<r><k>&nosuch; &#0; & x &amp</k></r>", u"&nosuch; &#0; & x &amp"},
    // Ten or more characters before the ';' are not a reference; nine are.
    {u"<r><k>&#0000000065;</k></r>", u"&#0000000065;"},
    {u"<r><k>&#00000065;</k></r>", u"A"},
    // Names fold to lower case; the capital variant is stored first.
    {u"<r><k>&aacute;&Aacute;&dagger;&rarr;&AMP;</k></r>", u"\u00C1\u00C1\u2021\u21D2&"},
    {u"<r><k>&#xe9;&#XE9;&eacute;&nbsp;&euro;&thetasym;</k></r>", u"\u00E9\u00E9\u00C9\u00A0\u20AC\u03D1"},
    // A non-ASCII unit stops a name.
    {u"<r><k>&am\u00E9;</k></r>", u"&am\u00E9;"},
    {u"<r><k><![CDATA[a &amp; <b>]]></k></r>", u"a &amp; <b>"},
    {u"<r><k>  lead and trail  </k></r>", u"  lead and trail  "},
    {u"<r><k>one<!-- note -->two</k></r>", u"onetwo"},
    {u"<r><k><!-- a -->  \n  <!-- b --></k></r>", u""},
    {u"<r><k>x<?pi y?>&lt;<![CDATA[&]]>z</k></r>", u"x<&z"},
    {u"<r><k><c>inner</c></k></r>", u""},
    {u"<r><k></k></r>", u""},
    {u"<r><k/></r>", u""},
    {u"<r><k a=\"1\">attr</k></r>", u"attr"},
};

INSTANTIATE_TEST_SUITE_P(Texts, ElementText, ::testing::ValuesIn(kTextCases));

class Navigation : public ::testing::Test {
protected:
    void Load(const char16_t *text)
    {
        doc.text = text;
        doc.resultText.clear();  // as a load leaves it
        doc.Parse();
    }
    CXmlDocument doc;
};

TEST_F(Navigation, ChildSearchFirstTakesTheRootAsCurrent)
{
    Load(u"<root><MAIN><OK>Yes</OK></MAIN></root>");
    EXPECT_EQ(doc.currentNode, 0);
    ASSERT_TRUE(doc.SeekChildElement(u"MAIN"));
    EXPECT_EQ(doc.currentNode, 1);
    EXPECT_EQ(doc.parentNode, 0);
    EXPECT_EQ(doc.childNode, 2);
    EXPECT_EQ(doc.currentKind, XMLNODE_ELEMENT);
    ASSERT_TRUE(doc.EnterChild());
    EXPECT_EQ(doc.parentNode, 1);
    EXPECT_EQ(doc.currentNode, 2);
    EXPECT_EQ(doc.childNode, 0);
    ASSERT_TRUE(doc.SeekChildElement(u"OK"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "Yes");
}

TEST_F(Navigation, NamesCompareExactly)
{
    Load(u"<r><Main/><MAIN2/><Ma/><MAIN>found</MAIN></r>");
    ASSERT_TRUE(doc.SeekChildElement(u"MAIN"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "found");
    doc.RewindPosition();
    EXPECT_FALSE(doc.SeekChildElement(u"main"));
    EXPECT_FALSE(doc.SeekChildElement(u"MAI"));
    Load(u"<r><MAIN/></r>");
    EXPECT_FALSE(doc.SeekChildElement(u"Ma"));
}

TEST_F(Navigation, SameSearchAgainFindsTheNextOfThatName)
{
    Load(u"<r><a>1</a><b/><a>2</a></r>");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
    const int32_t child = doc.childNode;
    EXPECT_FALSE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(doc.childNode, child) << "a failed search leaves the position";
    doc.RewindPosition();
    ASSERT_TRUE(doc.SeekChildElement(u"")) << "no name: the first candidate";
    EXPECT_EQ(doc.childNode, 2);
}

TEST_F(Navigation, SeekElementMovesAlongTheCurrentLevel)
{
    Load(u"<r><a/><b/><a/></r>");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    ASSERT_TRUE(doc.EnterChild());
    const int32_t first = doc.currentNode;
    ASSERT_TRUE(doc.SeekElement(u"a"));
    EXPECT_NE(doc.currentNode, first);
    EXPECT_EQ(doc.parentNode, 1);
    EXPECT_FALSE(doc.SeekElement(u"a"));
    EXPECT_FALSE(doc.SeekChildElement(u"x"));
}

TEST_F(Navigation, EmptyDocumentFindsNothing)
{
    Load(u"");
    EXPECT_FALSE(doc.SeekElement());
    EXPECT_FALSE(doc.SeekChildElement(u"MAIN"));
    EXPECT_FALSE(doc.EnterChild());
    EXPECT_EQ(doc.currentNode, 0);
    Load(u"<!-- nothing -->");
    EXPECT_FALSE(doc.SeekChildElement(u"MAIN"));
}

TEST_F(Navigation, ElementsBeforeAndAfterAProblemStayReachable)
{
    Load(u"<r><a>1</a><b><!x></b><c>3</c></r>");
    EXPECT_EQ(Narrow(doc.resultText), "Incorrect ! tag at offset 14");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
    ASSERT_TRUE(doc.SeekChildElement(u"c"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "3");
}

TEST(NamedEntityTable, HoldsTheHtmlEntitiesInTheirBuckets)
{
    int entries = 0, emptyBuckets = 0;
    std::set<std::u16string> names;
    for (int32_t bucket = 0; bucket < kNamedEntityBuckets; ++bucket) {
        const char16_t *entry = NamedEntityTable[bucket];
        if (!*entry) ++emptyBuckets;
        while (*entry) {
            const int length = entry[0] - u'0';
            const std::u16string name(entry + 5, length);
            uint32_t sum = 0;
            for (char16_t c : name) sum += c;
            EXPECT_EQ(static_cast<int32_t>(sum % kNamedEntityBuckets), bucket) << Narrow(name);
            names.insert(name);
            ++entries;
            entry += 5 + length;
        }
    }
    EXPECT_EQ(entries, 253);
    EXPECT_EQ(names.size(), 253u - 64u) << "64 names are there in two letter cases";
    EXPECT_EQ(emptyBuckets, 37);
    EXPECT_EQ(LookupNamedEntity(u"nbsp"), 160u);
    EXPECT_EQ(LookupNamedEntity(u"yuml"), 376u) << "Yuml first";
    EXPECT_EQ(LookupNamedEntity(u"diams"), 9830u);
    EXPECT_EQ(LookupNamedEntity(u"oelig"), 338u) << "OElig first";
    EXPECT_EQ(LookupNamedEntity(u"apos"), 39u);
    EXPECT_EQ(LookupNamedEntity(u"zwnj"), 8204u);
    EXPECT_EQ(LookupNamedEntity(u"hellip"), 8230u);
    EXPECT_EQ(LookupNamedEntity(u"bogus"), 0u);
}

}  // namespace
