// Walking the tree by element names and taking element texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "named_entity_table.h"
#include "xml_document.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;

// Parses with the document's default flags, searches the root's children for the first element
// named "k" and returns its text; "(no k)" is returned when there is none, so a failed search
// shows up as a distinct text rather than as an empty one.
std::u16string TextOfOnlyChild(const std::u16string &document)
{
    CXmlDocument doc;
    doc.text = document;
    doc.Parse();
    if (!doc.SeekChildElement(u"k")) return u"(no k)";
    return doc.GetChildText();
}

// A document holding one "k" element, and the text GetChildText must give for it.
struct TextCase {
    const char16_t *document;
    std::u16string text;
};

// These documents are short, so gtest is given the whole one, narrowed.
void PrintTo(const TextCase &c, std::ostream *os) { *os << Narrow(c.document); }

class ElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ElementText, DecodesOrSkipsAsWritten)
{
    // References that are not recognized stay in the text exactly as written, so each row compares
    // the whole decoded text.
    EXPECT_EQ(TextOfOnlyChild(GetParam().document), GetParam().text);
}

// "&#x1F600;" lies above the 16-bit range and comes out as a UTF-16 surrogate pair of two units;
// "&#0;", a bare '&' and "&amp" without ';' are all kept as written.
const TextCase kTextCases[] = {
    {u"<r><k>&amp;&lt;&gt;&#x41;&#66;&quot;&apos;</k></r>", u"&<>AB\"'"},
    {u"<r><k>&#x1F600;</k></r>", u"\xD83D\xDE00"},
    {u"<r><k>&nosuch; &#0; & x &amp</k></r>", u"&nosuch; &#0; & x &amp"},
    // Ten or more characters before the ';' are not a reference; nine are.
    {u"<r><k>&#0000000065;</k></r>", u"&#0000000065;"},
    {u"<r><k>&#00000065;</k></r>", u"A"},
    // Names fold to lower case, except that of a name HTML has in two letter cases
    // the variant written is taken (a reference written otherwise gets the capital
    // one, as folding gives it).
    {u"<r><k>&aacute;&Aacute;&dagger;&Dagger;&rarr;&rArr;&AMP;</k></r>",
     u"\u00E1\u00C1\u2020\u2021\u2192\u21D2&"},
    {u"<r><k>&AACUTE;&RARR;&DAGGER;&Rarr;</k></r>", u"\u00C1\u21D2\u2021\u21D2"},
    {u"<r><k>&#xe9;&#XE9;&eacute;&nbsp;&euro;&thetasym;</k></r>", u"\u00E9\u00E9\u00E9\u00A0\u20AC\u03D1"},
    // A non-ASCII unit stops a name.
    {u"<r><k>&am\u00E9;</k></r>", u"&am\u00E9;"},
    {u"<r><k><![CDATA[a &amp; <b>]]></k></r>", u"a &amp; <b>"},
    // CDATA sections too short to hold their own brackets give nothing.
    {u"<r><k><![C]]></k></r>", u""},
    {u"<r><k>a<![CDATA]]>b<![CDATA[]]>c</k></r>", u"abc"},
    {u"<r><k>  lead and trail  </k></r>", u"  lead and trail  "},
    {u"<r><k>one<!-- note -->two</k></r>", u"onetwo"},
    {u"<r><k><!-- a -->  \n  <!-- b --></k></r>", u""},
    {u"<r><k>x<?pi y?>&lt;<![CDATA[&]]>z</k></r>", u"x<&z"},
    {u"<r><k><c>inner</c></k></r>", u""},
    {u"<r><k></k></r>", u""},
    {u"<r><k/></r>", u""},
    {u"<r><k a=\"1\">attr</k></r>", u"attr"},
};

// One test instance per row of kTextCases.
INSTANTIATE_TEST_SUITE_P(Texts, ElementText, ::testing::ValuesIn(kTextCases));

// A single CXmlDocument per test, reused across Load calls, so a later Load parses over the
// earlier tree.
class Navigation : public ::testing::Test {
protected:
    // Replaces the text, empties resultText and parses; the Parse result is ignored because some
    // tests load malformed or empty text on purpose.
    void Load(const char16_t *text)
    {
        doc.text = text;
        doc.resultText.clear();  // as a load leaves it
        doc.Parse();
    }
    CXmlDocument doc;
};

// Nodes are numbered in document order: 0 is the document, 1 the root, 2 MAIN, 3 OK. A child
// search from node 0 first makes the root current and then finds MAIN as its child node 2;
// EnterChild then makes node 2 current, node 1 its parent, and leaves no child selected.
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

// Letter case counts, and a name that is a prefix of the searched one, or the other way round,
// does not match.
TEST_F(Navigation, NamesCompareExactly)
{
    Load(u"<r><Main/><MAIN2/><Ma/><MAIN>found</MAIN></r>");
    ASSERT_TRUE(doc.SeekChildElement(u"MAIN"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "found");
    // Resets the position, so the next failing searches start again from the root's first child.
    doc.RewindPosition();
    EXPECT_FALSE(doc.SeekChildElement(u"main"));
    EXPECT_FALSE(doc.SeekChildElement(u"MAI"));
    Load(u"<r><MAIN/></r>");
    EXPECT_FALSE(doc.SeekChildElement(u"Ma"));
}

// A repeated search continues after the child it last found, here node 2 and then node 4.
TEST_F(Navigation, SameSearchAgainFindsTheNextOfThatName)
{
    Load(u"<r><a>1</a><b/><a>2</a></r>");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
    const int32_t child = doc.childNode;
    EXPECT_FALSE(doc.SeekChildElement(u"a"));
    // After the last "a", the search fails and childNode still points at it, so a further search
    // does not wrap around.
    EXPECT_EQ(doc.childNode, child) << "a failed search leaves the position";
    doc.RewindPosition();
    // An empty name matches any element, so the first child, node 2, is found.
    ASSERT_TRUE(doc.SeekChildElement(u"")) << "no name: the first candidate";
    EXPECT_EQ(doc.childNode, 2);
}

// SeekElement moves currentNode along the siblings at the current level, keeping parentNode at the
// root; it fails after the last "a", and the empty "a" has no child "x" to find.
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

// Neither the empty text nor a comment-only document has an element, so every search and
// EnterChild fails and currentNode stays 0.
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

// The problem's offset 14 is that of the '<' of "<!x>", after "<r><a>1</a><b>", which is 3 + 3 + 1
// + 4 + 3 units; a's text before it and c's after it are still found.
TEST_F(Navigation, ElementsBeforeAndAfterAProblemStayReachable)
{
    Load(u"<r><a>1</a><b><!x></b><c>3</c></r>");
    EXPECT_EQ(Narrow(doc.resultText), "Incorrect ! tag at offset 14");
    ASSERT_TRUE(doc.SeekChildElement(u"a"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
    ASSERT_TRUE(doc.SeekChildElement(u"c"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "3");
}

// The 64 names of HTML 4.01 that come in two letter cases, with both code points.
struct EntityPair {
    // Spelling with the capital letter (in lArr and the other arrows, the second letter; in ETH
    // and THORN, all letters).
    const char16_t *capital;
    // Each value fits in one UTF-16 unit, so every pair decodes to exactly two units.
    char16_t capitalValue;
    const char16_t *small;
    char16_t smallValue;
};

const EntityPair kEntityPairs[] = {
    {u"Agrave", 0xC0, u"agrave", 0xE0}, {u"Aacute", 0xC1, u"aacute", 0xE1}, {u"Acirc", 0xC2, u"acirc", 0xE2},
    {u"Atilde", 0xC3, u"atilde", 0xE3}, {u"Auml", 0xC4, u"auml", 0xE4}, {u"Aring", 0xC5, u"aring", 0xE5},
    {u"AElig", 0xC6, u"aelig", 0xE6}, {u"Ccedil", 0xC7, u"ccedil", 0xE7}, {u"Egrave", 0xC8, u"egrave", 0xE8},
    {u"Eacute", 0xC9, u"eacute", 0xE9}, {u"Ecirc", 0xCA, u"ecirc", 0xEA}, {u"Euml", 0xCB, u"euml", 0xEB},
    {u"Igrave", 0xCC, u"igrave", 0xEC}, {u"Iacute", 0xCD, u"iacute", 0xED}, {u"Icirc", 0xCE, u"icirc", 0xEE},
    {u"Iuml", 0xCF, u"iuml", 0xEF}, {u"ETH", 0xD0, u"eth", 0xF0}, {u"Ntilde", 0xD1, u"ntilde", 0xF1},
    {u"Ograve", 0xD2, u"ograve", 0xF2}, {u"Oacute", 0xD3, u"oacute", 0xF3}, {u"Ocirc", 0xD4, u"ocirc", 0xF4},
    {u"Otilde", 0xD5, u"otilde", 0xF5}, {u"Ouml", 0xD6, u"ouml", 0xF6}, {u"Oslash", 0xD8, u"oslash", 0xF8},
    {u"Ugrave", 0xD9, u"ugrave", 0xF9}, {u"Uacute", 0xDA, u"uacute", 0xFA}, {u"Ucirc", 0xDB, u"ucirc", 0xFB},
    {u"Uuml", 0xDC, u"uuml", 0xFC}, {u"Yacute", 0xDD, u"yacute", 0xFD}, {u"THORN", 0xDE, u"thorn", 0xFE},
    {u"Alpha", 0x391, u"alpha", 0x3B1}, {u"Beta", 0x392, u"beta", 0x3B2}, {u"Gamma", 0x393, u"gamma", 0x3B3},
    {u"Delta", 0x394, u"delta", 0x3B4}, {u"Epsilon", 0x395, u"epsilon", 0x3B5}, {u"Zeta", 0x396, u"zeta", 0x3B6},
    {u"Eta", 0x397, u"eta", 0x3B7}, {u"Theta", 0x398, u"theta", 0x3B8}, {u"Iota", 0x399, u"iota", 0x3B9},
    {u"Kappa", 0x39A, u"kappa", 0x3BA}, {u"Lambda", 0x39B, u"lambda", 0x3BB}, {u"Mu", 0x39C, u"mu", 0x3BC},
    {u"Nu", 0x39D, u"nu", 0x3BD}, {u"Xi", 0x39E, u"xi", 0x3BE}, {u"Omicron", 0x39F, u"omicron", 0x3BF},
    {u"Pi", 0x3A0, u"pi", 0x3C0}, {u"Rho", 0x3A1, u"rho", 0x3C1}, {u"Sigma", 0x3A3, u"sigma", 0x3C3},
    {u"Tau", 0x3A4, u"tau", 0x3C4}, {u"Upsilon", 0x3A5, u"upsilon", 0x3C5}, {u"Phi", 0x3A6, u"phi", 0x3C6},
    {u"Chi", 0x3A7, u"chi", 0x3C7}, {u"Psi", 0x3A8, u"psi", 0x3C8}, {u"Omega", 0x3A9, u"omega", 0x3C9},
    {u"OElig", 0x152, u"oelig", 0x153}, {u"Scaron", 0x160, u"scaron", 0x161}, {u"Yuml", 0x178, u"yuml", 0xFF},
    {u"Dagger", 0x2021, u"dagger", 0x2020}, {u"Prime", 0x2033, u"prime", 0x2032}, {u"lArr", 0x21D0, u"larr", 0x2190},
    {u"uArr", 0x21D1, u"uarr", 0x2191}, {u"rArr", 0x21D2, u"rarr", 0x2192}, {u"dArr", 0x21D3, u"darr", 0x2193},
    {u"hArr", 0x21D4, u"harr", 0x2194},
};

// Decodes "&Capital;&small;" in one call and expects the capital's unit followed by the small
// one's, so the two spellings never fold to the same character.
TEST(ElementTextEntities, EachLetterCaseVariantGivesItsOwnCharacter)
{
    static_assert(sizeof(kEntityPairs) / sizeof(kEntityPairs[0]) == 64, "HTML 4.01 has 64 such pairs");
    for (const EntityPair &pair : kEntityPairs) {
        const std::u16string capital = u"&" + std::u16string(pair.capital) + u";";
        const std::u16string small = u"&" + std::u16string(pair.small) + u";";
        const std::u16string text = capital + small;
        // DecodeEntities is static and takes a pointer and a unit count, so no document or parse
        // is needed.
        EXPECT_EQ(CXmlDocument::DecodeEntities(text.data(), static_cast<int32_t>(text.size())),
                  std::u16string({pair.capitalValue, pair.smallValue}))
            << Narrow(text);
    }
}

// Walks every bucket as the loop reads it: entry[0] is a digit giving the name's length, the name
// starts 5 units in, the next entry follows the name, and a zero unit ends the bucket. Each name
// must sit in the bucket given by the sum of its units modulo kNamedEntityBuckets; for "nbsp" that
// sum is 110 + 98 + 115 + 112 = 435.
TEST(NamedEntityTable, HoldsTheHtmlEntitiesInTheirBuckets)
{
    int entries = 0, emptyBuckets = 0;
    std::set<std::u16string> names;
    for (int32_t bucket = 0; bucket < kNamedEntityBuckets; ++bucket) {
        const char16_t *entry = NamedEntityTable[bucket];
        // A bucket whose first unit is zero holds no entry at all.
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
    // 253 entries but only 189 distinct names, since the set folds nothing and the 64 two-case
    // names are stored once under each spelling; 37 buckets stay empty.
    EXPECT_EQ(entries, 253);
    EXPECT_EQ(names.size(), 253u - 64u) << "64 names are there in two letter cases";
    EXPECT_EQ(emptyBuckets, 37);
    // LookupNamedEntity returns a name's code point, or 0 for an unknown name. For "yuml" and
    // "oelig" it returns the capital's value (0x178 is 376, 0x152 is 338), unlike the
    // DecodeEntities results checked above.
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
