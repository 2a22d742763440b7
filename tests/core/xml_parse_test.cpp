// Building the element tree: trees, problem texts and well-formedness of documents.
#include <gtest/gtest.h>

#include <string>

#include "xml_document.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;
using xmltest::TreeOf;

struct ParseCase {
    const char16_t *document;
    const char *tree;
    const char *problem;
    bool wellFormed;
};

void PrintTo(const ParseCase &c, std::ostream *os) { *os << Narrow(c.document); }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, BuildsTreeAndKeepsFirstProblem)
{
    const ParseCase &c = GetParam();
    CXmlDocument doc;
    doc.text = c.document;
    doc.resultText.clear();
    EXPECT_EQ(doc.Parse(), c.wellFormed);
    EXPECT_EQ(TreeOf(doc), c.tree);
    EXPECT_EQ(Narrow(doc.resultText), c.problem);
    EXPECT_EQ(doc.currentNode, 0);
    EXPECT_EQ(doc.childNode, 0);
}

// Offsets in the problem texts are those of the tags' '<'.
const ParseCase kParseCases[] = {
    {u"", "", "Empty document", false},
    {u"<!-- only a comment --><?xml version=\"1.0\"?>\n", "", "No root element", false},
    {u"  plain text  ", "", "No root element", false},
    {u"<a/><b></b>", "a b", "Root element has sibling", false},
    {u"<r><a/><b x=\"1\" y='2'>t</b><c /></r>", "r(a b c)", "", true},
    // Empty-element tags: directly after the name, after a space, after a quoted value.
    {u"<r><a/><a /><a x=\"1\"/><a x='1'/></r>", "r(a a a a)", "", true},
    // After an unquoted value the slash belongs to the value: an end tag is expected.
    {u"<r><a b=1/></a></r>", "r(a)", "", true},
    {u"<r><a b=1/></r>", "r(a~)", "End tag 'r' at offset 11 does not match start tag 'a' at offset 3", false},
    // A quoted '>' does not end the tag; a stray quotation mark is an ordinary character.
    {u"<r t=\"a>b\" u='>'><a b\"c>x</a></r>", "r(a)", "", true},
    {u"<r>text<!-- <x> --><?p <y>?><![CDATA[<z>]]><!DOCTYPE q></r>", "r", "", true},
    {u"<!DOCTYPE r [ <!ENTITY e \"a>b\"> <!-- > --> <!ELEMENT r ANY> ]><r/>", "r", "", true},
    {u"<r><a><b>x</r>", "r(a~ b~)", "End tag 'r' at offset 10 does not match start tag 'b' at offset 6", false},
    {u"<r><a></b></a></r>", "r(a)", "No start tag for end tag 'b' at offset 6", false},
    {u"</x><r/>", "r", "No start tag for end tag 'x' at offset 0", false},
    {u"<r>", "r~", "Element 'r' at offset 0 not ended", false},
    // Children of unended elements moved to the top level make siblings of the root.
    {u"<r><a><b/>", "r~ a~ b", "Root element has sibling", false},
    {u"<r>< a></r>", "r", "Incorrect tag name character at offset 3", false},
    {u"<r><<a/></r>", "r(a)", "Incorrect tag name character at offset 3", false},
    {u"<r><!x></r>", "r", "Incorrect ! tag at offset 3", false},
    {u"<r><!-x></r>", "r", "Incorrect comment tag at offset 3", false},
    {u"<r><![x></r>", "r", "Incorrect tag at offset 3", false},
    {u"<!DOCTYPE r [<!ELEMENT r ANY><!X>]><r/>", "r", "Incorrect ! tag at offset 28", false},
    // Quotes at a DOCTYPE's top level hide '>' too, so a quoted literal holding one
    // keeps the declaration whole.
    {u"<!DOCTYPE r SYSTEM \"q><x>.dtd\"><r/>", "r", "", true},
    {u"<!DOCTYPE r PUBLIC '-//x>//EN' \"a>b\" [<!ELEMENT r ANY>]><r><k/></r>", "r(k)", "", true},
    // A quote at the top level that is not closed before the end of the text is an
    // ordinary character: the whole declaration is read again without quotes there,
    // so it ends at its first '>' outside nested markup, and the document after it
    // stays.
    {u"<r/><!DOCTYPE r SYSTEM \"q.dtd><x/>", "r x", "Root element has sibling", false},
    {u"<!DOCTYPE Strings SYSTEM \"strings.dtd><Strings><MAIN><OK>OK</OK></MAIN></Strings>",
     "Strings(MAIN(OK))", "", true},
    {u"<!DOCTYPE r PUBLIC 'x><r>t</r>", "r", "", true},
    {u"<!DOCTYPE r PUBLIC \"a><x/>b\" 'c><r/>", "x r", "Root element has sibling", false},
    {u"<!DOCTYPE r 'x [<!ENTITY e \"<y/>>\"> <!-- > -->]><r/>", "r", "", true},
    {u"<!DOCTYPE r [<!X>] \"q><r/>", "r", "Incorrect ! tag at offset 0", false},
    {u"<r/><!DOCTYPE r SYSTEM \"q.dtd", "r", "Doctype at offset 4 unterminated", false},
    {u"<r/><!DOCTYPE r SYSTEM \"q.dtd [<!ENTITY e 'x'", "r", "Doctype at offset 4 unterminated", false},
    {u"<r><a", "r~", "Element tag at offset 3 unterminated", false},
    {u"<r></r", "r~", "Element end tag at offset 3 unterminated", false},
    {u"<r><![CDATA[x]]", "r~", "CDATA Section at offset 3 unterminated", false},
    {u"<r><?pi x?", "r~", "Processing instruction at offset 3 unterminated", false},
    {u"<r><!-- x --", "r~", "Comment at offset 3 unterminated", false},
    {u"<r/><!DOCTYPE r [ <!ENTITY e 'x'> ", "r", "Doctype at offset 4 unterminated", false},
    {u"<r><", "r~", "tag at offset 3 unterminated", false},
    // The first problem wins over later ones.
    {u"<r></x><!x></r>", "r", "No start tag for end tag 'x' at offset 3", false},
    // An end tag whose name only begins or only goes on like the open element's name
    // does not close it; white space may follow the name.
    {u"<r><ab></a></ab></r>", "r(ab)", "No start tag for end tag 'a' at offset 7", false},
    {u"<r><a></ab></a></r>", "r(a)", "No start tag for end tag 'ab' at offset 6", false},
    {u"<r><a></a ></r>", "r(a)", "", true},
    // Long names (compared in blocks of units), also where the text ends right after
    // them, and names that differ only in their last unit.
    {u"<averyveryverylongname_over_16>t</averyveryverylongname_over_16>", "averyveryverylongname_over_16", "", true},
    {u"<r><averyveryverylongname_over_16 x='1'>t</averyveryverylongname_over_16></r>",
     "r(averyveryverylongname_over_16)", "", true},
    {u"<r><averyveryverylongname_over_16></averyveryverylongname_over_17></r>", "r(averyveryverylongname_over_16~)",
     "No start tag for end tag 'averyveryverylongname_over_17' at offset 34", false},
    // A long quoted value holding '>' before "/>".
    {u"<r><a t=\"0123456789abcdef>ghijk\"/></r>", "r(a)", "", true},
};

INSTANTIATE_TEST_SUITE_P(Documents, ParseTable, ::testing::ValuesIn(kParseCases));

TEST(XmlParse, ElementRecordsSpanTheirTags)
{
    CXmlDocument doc;
    doc.text = u"<r a='1'><k>text</k><e/></r>";
    ASSERT_TRUE(doc.Parse());
    const CXmlNode &root = doc.Node(1);
    EXPECT_EQ(root.start, 0);
    EXPECT_EQ(root.length, 28);
    EXPECT_EQ(root.StartTagLength(), 9);
    EXPECT_EQ(root.EndTagLength(), 4);
    EXPECT_EQ(root.flags & XMLNODEF_LEVEL_MASK, 0u);
    const CXmlNode &key = doc.Node(2);
    EXPECT_EQ(key.start, 9);
    EXPECT_EQ(key.length, 11);
    EXPECT_EQ(key.flags & XMLNODEF_LEVEL_MASK, 1u);
    EXPECT_TRUE(key.flags & XMLNODEF_FIRST);
    const CXmlNode &empty = doc.Node(3);
    EXPECT_EQ(empty.length, 4);
    EXPECT_EQ(empty.EndTagLength(), 0);
    EXPECT_EQ(root.firstChild, 2);
    EXPECT_EQ(doc.Node(2).prevSibling, 3) << "the first child keeps the last child";
    EXPECT_EQ(doc.Node(3).prevSibling, 2);
    EXPECT_EQ(doc.Node(0).length, 28);
}

// An element record keeps its start tag's length in 22 bits: the longest start tag
// that fits makes an element; one unit more is unreadable markup, reported and passed
// over as other bad tags are, rather than an element whose text begins inside its tag.
TEST(XmlParse, StartTagLongerThanItsRecordHoldsIsAProblem)
{
    constexpr int32_t kLongestStartTag = (1 << 22) - 1;
    struct Case {
        int32_t startTagLength;
        const char *tree;
        const char *problem;
    };
    const Case cases[] = {
        {kLongestStartTag, "r(k)", ""},
        {kLongestStartTag + 1, "r", "Incorrect tag at offset 3"},
        {kLongestStartTag + 9, "r", "Incorrect tag at offset 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startTagLength);
        // <k a=" and "> are 8 units of the start tag.
        std::u16string text = u"<r><k a=\"";
        text.append(static_cast<size_t>(c.startTagLength - 8), u'x');
        text += u"\">T</k></r>";
        CXmlDocument doc;
        doc.text = text;
        doc.resultText.clear();
        const bool wellFormed = doc.Parse();
        EXPECT_EQ(TreeOf(doc), c.tree);
        EXPECT_EQ(Narrow(doc.resultText), c.problem);
        const bool fits = c.startTagLength <= kLongestStartTag;
        EXPECT_EQ(wellFormed, fits);
        const bool found = doc.SeekChildElement(u"k");
        EXPECT_EQ(found, fits);
        if (!found) continue;
        EXPECT_EQ(doc.Node(doc.childNode).StartTagLength(), c.startTagLength);
        // Only the start of a wrong text: it would be millions of units long.
        EXPECT_EQ(Narrow(doc.GetChildText().substr(0, 40)), "T");
    }
}

TEST(XmlParse, UnendedElementsChildrenMoveUpBesideIt)
{
    CXmlDocument doc;
    doc.text = u"<r><a><b/><c/></r>";
    doc.resultText.clear();
    EXPECT_FALSE(doc.Parse());
    EXPECT_EQ(TreeOf(doc), "r(a~ b c)");
    EXPECT_TRUE(doc.Node(0).flags & XMLNODEF_ILLFORMED);
    EXPECT_EQ(doc.Node(2).length, 3) << "an unended element spans its start tag";
    EXPECT_EQ(Narrow(doc.resultText), "End tag 'r' at offset 14 does not match start tag 'a' at offset 3");
    EXPECT_EQ(doc.Node(4).prevSibling, 3);
    EXPECT_EQ(doc.Node(doc.Node(1).firstChild).prevSibling, 4) << "r's last child is c";
}

TEST(XmlParse, StrayEndTagMarksInnermostOpenElement)
{
    CXmlDocument doc;
    doc.text = u"<r><a></x></a></r>";
    doc.Parse();
    EXPECT_TRUE(doc.Node(2).flags & XMLNODEF_ERROR);
    EXPECT_FALSE(doc.Node(1).flags & XMLNODEF_ERROR);
    EXPECT_FALSE(doc.Node(1).flags & XMLNODEF_NOTENDED);
}

TEST(XmlParse, LoadTextStaysInFrontOfTheParseResult)
{
    CXmlDocument doc;
    doc.text = u"<a/><b/>";
    doc.resultText = u"UTF-8 length 8 to 8 wide chars ";
    doc.Parse();
    EXPECT_EQ(Narrow(doc.resultText), "UTF-8 length 8 to 8 wide chars  Root element has sibling");
    doc.text = u"<a/>";
    doc.resultText = u"UTF-8 ";
    EXPECT_TRUE(doc.Parse());
    EXPECT_EQ(Narrow(doc.resultText), "UTF-8 ");
}

TEST(XmlParse, NewDocumentHoldsTheParseOfTheEmptyText)
{
    CXmlDocument doc;
    EXPECT_EQ(Narrow(doc.resultText), "Empty document");
    EXPECT_EQ(doc.flags, 0u);
    EXPECT_EQ(doc.usedNodes, 1);
    EXPECT_FALSE(doc.SeekChildElement(u"MAIN"));
}

// A document of many elements spreads its records over several pages and stays
// addressable; the table is reused by the next parse.
TEST(XmlParse, MoreThan65536ElementsStayNavigable)
{
    constexpr int kKeys = 70000;
    CXmlDocument doc;
    std::u16string text = u"<r>";
    for (int i = 0; i < kKeys; ++i) {
        text += u"<k>";
        text += CXmlDocument::FormatInt(i);
        text += u"</k>";
    }
    text += u"<last>end</last></r>";
    doc.text = text;
    ASSERT_TRUE(doc.Parse());
    EXPECT_EQ(doc.usedNodes, kKeys + 3);
    EXPECT_GT(doc.NodeCapacity(), 65536);

    int found = 0;
    std::u16string lastText;
    while (doc.SeekChildElement(u"k")) {
        lastText = doc.GetChildText();
        ++found;
    }
    EXPECT_EQ(found, kKeys);
    EXPECT_EQ(Narrow(lastText), std::to_string(kKeys - 1));
    doc.RewindPosition();
    ASSERT_TRUE(doc.SeekChildElement(u"last"));
    EXPECT_GT(doc.childNode, 65535) << "an index on the second page";
    EXPECT_EQ(Narrow(doc.GetChildText()), "end");
    EXPECT_EQ(doc.Node(doc.childNode).parent, 1);

    doc.text = u"<m><k>small</k></m>";
    ASSERT_TRUE(doc.Parse());
    EXPECT_EQ(TreeOf(doc), "m(k)");
    ASSERT_TRUE(doc.SeekChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "small");
}

TEST(XmlParse, DeepNestingAndUnendedRunsStayConsistent)
{
    constexpr int kDepth = 5000;
    CXmlDocument doc;
    std::u16string text = u"<top>";
    for (int i = 0; i < kDepth; ++i) text += u"<d>";
    text += u"x</top>";
    doc.text = text;
    doc.resultText.clear();
    EXPECT_FALSE(doc.Parse());
    EXPECT_EQ(doc.usedNodes, kDepth + 2);
    EXPECT_EQ(Narrow(doc.resultText), "End tag 'top' at offset " + std::to_string(5 + 3 * kDepth + 1) +
                                          " does not match start tag 'd' at offset " +
                                          std::to_string(5 + 3 * (kDepth - 1)));
    // Every unended element hands its children up, so all end up inside top.
    int children = 0;
    for (int32_t n = doc.Node(1).firstChild; n != 0; n = doc.Node(n).nextSibling) {
        EXPECT_EQ(doc.Node(n).parent, 1);
        EXPECT_TRUE(doc.Node(n).flags & XMLNODEF_NOTENDED);
        ++children;
    }
    EXPECT_EQ(children, kDepth);
    EXPECT_EQ(doc.Node(1).length, static_cast<int32_t>(text.size()));
}

}  // namespace
