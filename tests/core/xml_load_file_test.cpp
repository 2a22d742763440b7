// Loading real files: byte-order marks, declared and detected encodings, zero units,
// big-endian UTF-16, empty and missing files.
#include <gtest/gtest.h>

#include <string>

#include "xml_document.h"
#include "xml_test_files.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;
using xmltest::TempFolder;
using xmltest::Utf16LeBytes;

// Gathers what one load leaves: the result, the document text, the result text narrowed, and the
// flag word.
struct Loaded {
    bool ok;
    std::u16string text;
    std::string result;
    uint32_t flags;
};

class LoadFile : public ::testing::Test {
protected:
    // Each call writes a new numbered file (doc1.xml, doc2.xml and so on). startFlags seeds the
    // flag word, so the test can see what LoadFileText sets in it.
    Loaded Load(const std::string &bytes, uint32_t startFlags = 0)
    {
        const std::wstring path = folder.Write(L"doc" + std::to_wstring(++count) + L".xml", bytes);
        CXmlDocument doc;
        std::u16string result;
        uint32_t flags = startFlags;
        const bool ok = doc.LoadFileText(path, &result, &flags);
        return {ok, doc.text, Narrow(result), flags};
    }
    TempFolder folder;
    int count = 0;
};

TEST_F(LoadFile, Utf16LittleEndianWithMarkIsTakenAsItIs)
{
    const std::string body = Utf16LeBytes("<r>x</r>") + std::string("\xAC\x20", 2);  // U+20AC
    const Loaded l = Load("\xFF\xFE" + body);
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.text, u"<r>x</r>\u20AC");
    // The length counts UTF-16 units after the mark: 8 ASCII units plus the one two-byte character
    // makes 9.
    EXPECT_EQ(l.result, "UTF-16LE BOM + length 9 ");
    EXPECT_EQ(l.flags, XMLF_UTF16LE);
}

TEST_F(LoadFile, Utf16BigEndianIsSwapped)
{
    std::string body;
    for (char c : std::string("<r>\xE9</r>")) {
        body += '\0';
        body += c;
    }
    const Loaded l = Load("\xFE\xFF" + body);
    EXPECT_EQ(l.text, u"<r>\u00E9</r>");
    // The 16 bytes after the mark give 8 units, which are byte-swapped into the little-endian
    // text.
    EXPECT_EQ(l.result, "UTF-16BE BOM + length 8 endian swap ");
    EXPECT_EQ(l.flags, XMLF_UTF16BE);
}

TEST_F(LoadFile, OddLastByteOfUtf16FileIsDropped)
{
    // Nine bytes follow the mark. The 8 even bytes make 4 units, and the odd last byte is dropped.
    const Loaded l = Load("\xFF\xFE" + Utf16LeBytes("<r/>") + "\x41");
    EXPECT_EQ(l.text, u"<r/>");
    EXPECT_EQ(l.result, "UTF-16LE BOM + length 4 ");
}

// Long enough that the text lives outside the string's own small buffer, and short
// enough that the 1% slack is no room at all: the odd byte must not be written past
// the room made for the text.
TEST_F(LoadFile, OddSizedLongUtf16FileKeepsItsWholeText)
{
    std::string ascii;
    // Nine elements of the form <kN/>, 5 units each, make 45 units.
    for (int i = 0; i < 9; ++i) ascii += "<k" + std::to_string(i) + "/>";  // 45 units
    const Loaded l = Load("\xFF\xFE" + Utf16LeBytes(ascii) + "\x7A");
    EXPECT_TRUE(l.ok);
    std::u16string expected(ascii.begin(), ascii.end());
    EXPECT_EQ(l.text, expected);
    EXPECT_EQ(l.result, "UTF-16LE BOM + length 45 ");
}

// A pipe has no size: the load fails rather than reading with a size of -1.
TEST_F(LoadFile, FileThatCannotBeSizedFails)
{
    // The process id in the name keeps concurrently running test processes from sharing one pipe.
    const std::wstring name = L"\\\\.\\pipe\\q9xml-unsized-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE pipe = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    CXmlDocument doc;
    doc.text = u"<old/>";
    std::u16string result;
    uint32_t flags = 0x1234;
    // The failed load empties the document's text but leaves the caller's flag word untouched.
    EXPECT_FALSE(doc.LoadFileText(name, &result, &flags));
    EXPECT_TRUE(doc.text.empty());
    EXPECT_EQ(flags, 0x1234u) << "the flag word is left as it was";
    ::CloseHandle(pipe);
}

TEST_F(LoadFile, Utf8MarkIsNotPartOfTheText)
{
    const Loaded l = Load("\xEF\xBB\xBF<r>caf\xC3\xA9</r>");
    EXPECT_EQ(l.text, u"<r>caf\u00E9</r>");
    // The 12 bytes after the mark are six ASCII bytes, two bytes for é and four for </r>. They
    // give 11 units, because é becomes one unit.
    EXPECT_EQ(l.result, "UTF-8 BOM + length 12 to 11 wide chars ");
    EXPECT_EQ(l.flags, XMLF_UTF8BOM);
}

TEST_F(LoadFile, DeclaredCodePageConverts)
{
    // "zhong wen" in GB2312.
    const Loaded l = Load("<?xml version=\"1.0\" encoding=\"gb2312\"?><r>\xD6\xD0\xCE\xC4</r>");
    EXPECT_EQ(l.text, u"<?xml version=\"1.0\" encoding=\"gb2312\"?><r>\u4E2D\u6587</r>");
    // The 50 bytes are 46 single-byte ones plus two 2-byte characters, and each of those becomes
    // one unit, giving 48.
    EXPECT_EQ(l.result, "gb2312 length 50 to 48 wide chars ");
}

TEST_F(LoadFile, HtmlMetaCharsetConverts)
{
    const Loaded l = Load("<HTML><HEAD><META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=big5\"></HEAD>"
                          "<r>\xA4\xA4\xA4\xE5</r></HTML>");
    EXPECT_NE(l.text.find(u"<r>\u4E2D\u6587</r>"), std::u16string::npos);
    EXPECT_EQ(l.result.substr(0, 5), "big5 ");
}

TEST_F(LoadFile, DeclarationWithoutEncodingMeansUtf8)
{
    const Loaded l = Load("<?xml version=\"1.0\"?><r>\xE2\x82\xAC</r>");
    EXPECT_EQ(l.text, u"<?xml version=\"1.0\"?><r>\u20AC</r>");
    // With no encoding named, the bytes are read as UTF-8: the three-byte character becomes one
    // unit, so 31 bytes give 29 units.
    EXPECT_EQ(l.result, "UTF-8 length 31 to 29 wide chars ");
}

TEST_F(LoadFile, WithoutAnyHintUtf8IsDetected)
{
    // With no hint at all, bytes that pass the UTF-8 check are read as UTF-8. A lone 0xE9 fails
    // it, so the bytes are read as ANSI at one unit per byte, and 10 bytes give 10 units.
    const Loaded utf8 = Load("\r\n<r>\xC3\xA9</r>");
    EXPECT_EQ(utf8.text, u"\r\n<r>\u00E9</r>");
    EXPECT_EQ(utf8.result, "UTF-8 length 11 (used UTF-8 detection) to 10 wide chars ");

    const Loaded ansi = Load("\r\n<r>\xE9</r>");
    EXPECT_EQ(ansi.result, "ANSI length 10 (used UTF-8 detection) to 10 wide chars ");
    EXPECT_EQ(ansi.text.size(), 10u);
    EXPECT_EQ(ansi.text.substr(0, 5), u"\r\n<r>");
}

TEST_F(LoadFile, Utf16WithoutMarkLosesItsZeroBytes)
{
    const Loaded l = Load(Utf16LeBytes("<r>ok</r>"));
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.text, u"<r>ok</r>");
    // The 18 bytes lose their 9 zero bytes, and the rest is read as UTF-8, giving 9 units.
    EXPECT_EQ(l.result, "UTF-8 length 18 (9 nulls removed) to 9 wide chars ");
}

TEST_F(LoadFile, DeclaredUtf16WithoutMarkGivesNoText)
{
    // A declared UTF-16 with no byte-order mark still counts as a successful load, but all 43
    // bytes give no text.
    const Loaded l = Load("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>");
    EXPECT_TRUE(l.ok);
    EXPECT_TRUE(l.text.empty());
    EXPECT_EQ(l.result, "UTF-16 length 43 to 0 wide chars ");
}

TEST_F(LoadFile, EmptyFileOpensWithNoText)
{
    // An empty file is a successful load with no text, reported as ANSI.
    const Loaded l = Load("", XMLF_UTF16LE);
    EXPECT_TRUE(l.ok);
    EXPECT_TRUE(l.text.empty());
    EXPECT_EQ(l.result, "ANSI 0 length ");
}

TEST_F(LoadFile, MissingFileFailsWithTheSystemMessage)
{
    CXmlDocument doc;
    doc.text = u"<old/>";
    std::u16string result;
    uint32_t flags = 0x1234;
    // For a missing file the result holds the system's message, with no CR or LF in it.
    EXPECT_FALSE(doc.LoadFileText(folder.Path(L"missing.xml"), &result, &flags));
    EXPECT_TRUE(doc.text.empty());
    EXPECT_FALSE(result.empty());
    EXPECT_EQ(result.find_first_of(u"\r\n"), std::u16string::npos);
    EXPECT_EQ(flags, 0x1234u) << "the flag word is left as it was";
}

TEST_F(LoadFile, LoadedDocumentParses)
{
    const std::wstring path = folder.Write(L"parsed.xml", "\xEF\xBB\xBF<r><k>a &amp; b</k></r>");
    CXmlDocument doc;
    // The document's own result text and flag fields receive the load, and Parse then works on the
    // loaded text. GetChildText decodes the entity in k.
    ASSERT_TRUE(doc.LoadFileText(path, &doc.resultText, &doc.flags));
    EXPECT_TRUE(doc.Parse());
    EXPECT_EQ(Narrow(doc.resultText), "UTF-8 BOM + length 23 to 23 wide chars ");
    ASSERT_TRUE(doc.SeekChildElement(u"k"));
    EXPECT_EQ(doc.GetChildText(), u"a & b");
}

}  // namespace
