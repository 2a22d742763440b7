// The language texts from real files: lookups by section and key, and the table
// the settings program fills at start.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "language_texts.h"
#include "message_box_texts.h"
#include "message_texts.h"
#include "test_process.h"
#include "xml_test_files.h"

namespace {

using xmltest::TempFolder;

// Each test writes its own Strings.xml into a temporary folder and loads it. TearDown loads a path
// that is never written, and the missing-file test shows this empties every LanguageTexts entry,
// so no test sees the texts of the one before.
class LanguageTexts_ : public ::testing::Test {
protected:
    // The content is written under the same name on every call, and the returned path goes
    // straight to LoadLanguageStrings, so a test may call this more than once to reload.
    void LoadFile(const std::string &content) { LoadLanguageStrings(folder.Write(L"Strings.xml", content)); }
    void TearDown() override { LoadLanguageStrings(folder.Path(L"none.xml")); }
    TempFolder folder;
};

// The root's own name is never checked: sections are looked up under whatever root element the
// file has. A key missing from a present section, and a section missing from the file, both give
// an empty string. The load also fills the table entry for MAIN/WINDOWTEXT.
TEST_F(LanguageTexts_, KeyOfASectionUnderAnyRoot)
{
    LoadFile("<?xml version=\"1.0\"?>\n<Anything><MAIN><WINDOWTEXT>Keyboard</WINDOWTEXT></MAIN></Anything>");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"WINDOWTEXT"), L"Keyboard");
    EXPECT_EQ(LanguageTexts[TEXT_MAIN_WINDOWTEXT], L"Keyboard");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"");
    EXPECT_EQ(GetLanguageText(L"NOSECTION", L"WINDOWTEXT"), L"");
}

TEST_F(LanguageTexts_, NestedSectionOfTheSameNameIsSearched)
{
    // The first MAIN holds OK and a nested MAIN holding CANCEL, and a second top-level MAIN holds
    // APPLY. OK and CANCEL are found and APPLY is not, so the nested section is searched but the
    // sibling section is not.
    LoadFile("<r><MAIN><OK>ok</OK><MAIN><CANCEL>nested</CANCEL></MAIN></MAIN>"
             "<MAIN><APPLY>second</APPLY></MAIN></r>");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"ok");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"CANCEL"), L"nested");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"APPLY"), L"") << "a second MAIN beside the first is never read";
}

TEST_F(LanguageTexts_, NamesCompareWithTheirLetterCase)
{
    // A lowercase "main" section does not stand in for MAIN, and a key spelled "Ok" is found only
    // under that spelling, so every name must match letter for letter.
    LoadFile("<r><MAIN><Ok>wrong case</Ok></MAIN><main><OK>x</OK></main></r>");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"Ok"), L"wrong case");
}

TEST_F(LanguageTexts_, TextIsDecodedAndKeepsItsWhiteSpace)
{
    // The text shows three rules at once. Entity and character references are decoded, and leading
    // and trailing spaces survive. CDATA content comes back exactly as written. A key whose
    // content is an element gives no text at all.
    LoadFile("<r><config><restore>  Fish &amp; chips &#x263A;  </restore>"
             "<info><b>bold</b></info><support><![CDATA[<a> & b]]></support></config></r>");
    EXPECT_EQ(GetLanguageText(L"config", L"restore"), L"  Fish & chips \u263A  ");
    EXPECT_EQ(GetLanguageText(L"config", L"info"), L"") << "a key holding an element has no text";
    EXPECT_EQ(GetLanguageText(L"config", L"support"), L"<a> & b");
}

TEST_F(LanguageTexts_, MalformedFileStillGivesTheTextsItCouldBuild)
{
    // CANCEL is closed by a tag of another name, yet the keys before and after it are still read;
    // CANCEL's own value is not checked.
    LoadFile("<r><MAIN><OK>before</OK><CANCEL>broken</CANCEL2><APPLY>after</APPLY></MAIN></r>");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"before");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"APPLY"), L"after");
}

// A system literal whose closing quote is missing ends at the declaration's first '>',
// so the texts after it are still found.
TEST_F(LanguageTexts_, DoctypeWithAQuoteLeftOpenKeepsTheTexts)
{
    LoadFile("<!DOCTYPE Strings SYSTEM \"strings.dtd><Strings><MAIN><OK>OK</OK></MAIN></Strings>");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"OK");
}

TEST_F(LanguageTexts_, Utf16FileWithDeclaredEncodingIsRead)
{
    // The byte-order mark comes first. The character after "Monitor " is appended as raw
    // little-endian bytes, so the table entry must hold the decoded character.
    std::string bytes = "\xFF\xFE";
    bytes += xmltest::Utf16LeBytes("<r><Q9MON><NAME>Monitor ");
    bytes += std::string("\xAC\x20", 2);
    bytes += xmltest::Utf16LeBytes("</NAME></Q9MON></r>");
    LoadFile(bytes);
    EXPECT_EQ(LanguageTexts[TEXT_Q9MON_NAME], L"Monitor \u20AC");
}

TEST_F(LanguageTexts_, MissingOrEmptyFileLeavesEveryTextEmpty)
{
    // Proving first that a text was loaded makes the empty results below come from the reload, not
    // from a fresh state.
    LoadFile("<r><MAIN><OK>x</OK></MAIN></r>");
    ASSERT_EQ(LanguageTexts[TEXT_MAIN_OK], L"x");
    LoadLanguageStrings(folder.Path(L"missing.xml"));
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"");
    // After loading a missing file, every one of the table's entries is empty, not just the one
    // looked up.
    for (const std::wstring &text : LanguageTexts) EXPECT_TRUE(text.empty());
    LoadFile("");
    EXPECT_EQ(GetLanguageText(L"MAIN", L"OK"), L"");
}

TEST_F(LanguageTexts_, SettingsTableHoldsAllTextsInLoadOrder)
{
    // The table's indices are its load order. TEXT_AIDCOMMAND_Run being 118 makes it the last of
    // the 119 entries, and TEXT_MACRO_new sits at position 74.
    static_assert(LANGUAGE_TEXT_COUNT == 119, "the settings program loads 119 texts");
    EXPECT_STREQ(LanguageTextKeys[0].key, L"WINDOWTEXT");
    EXPECT_STREQ(LanguageTextKeys[2].key, L"WARNINGDEVICE");
    EXPECT_STREQ(LanguageTextKeys[TEXT_config_restore].section, L"config");
    EXPECT_STREQ(LanguageTextKeys[TEXT_config_restore].key, L"restore");
    EXPECT_EQ(TEXT_AIDCOMMAND_Run, 118u);
    EXPECT_EQ(TEXT_MACRO_new, 74u);

    // Every text of the shipped file is there and is what a lookup gives.
    LoadLanguageStrings(testsupport::DistFolder() + L"Strings.xml");
    // For the shipped file each entry must be non-empty and equal to a direct lookup of its own
    // section and key, so the table and GetLanguageText cannot disagree.
    for (size_t i = 0; i < LANGUAGE_TEXT_COUNT; ++i) {
        EXPECT_FALSE(LanguageTexts[i].empty()) << "no text for " << i;
        EXPECT_EQ(LanguageTexts[i], GetLanguageText(LanguageTextKeys[i].section, LanguageTextKeys[i].key));
    }
    EXPECT_NE(LanguageTexts[TEXT_MAIN_WARNING].find(L"monitor"), std::wstring::npos);
    EXPECT_EQ(LanguageTexts[TEXT_PFROFILESELECTPAGE_PSDPROFILENAME2], L"Profile 2");
    EXPECT_EQ(LanguageTexts[TEXT_AIDCOMMAND_SelectAll], L"Select All");
    EXPECT_EQ(LanguageTexts[TEXT_config_copyright].substr(0, 11), L"Copyright \u00A9");

    // DestroyLanguageTexts leaves every entry empty, and after ConstructLanguageTexts the entries
    // are still empty until the next LoadLanguageStrings.
    DestroyLanguageTexts();
    for (const std::wstring &text : LanguageTexts) EXPECT_TRUE(text.empty());
    ConstructLanguageTexts();
    EXPECT_TRUE(LanguageTexts[TEXT_MAIN_OK].empty());
}

// A message box never shows empty: every text a box shows is the language file's when
// the file has it, else our shipped wording, for a file without the text, one that is
// cut short and rejected whole, and none at all.
TEST_F(LanguageTexts_, MessageTextsFallBackToTheShippedWording)
{
    // The label names the case in failure output. An empty file string stands for loading a path
    // that does not exist rather than writing a file.
    struct Case {
        const char *what;
        std::string file;  // empty: no file
    };
    std::string shipped;
    {
        const std::wstring path = testsupport::DistFolder() + L"Strings.xml";
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // The whole shipped file is read in one ReadFile call. The test stops unless the byte
        // count read equals the size asked for.
        shipped.resize(::GetFileSize(file, nullptr));
        DWORD read = 0;
        ::ReadFile(file, shipped.data(), static_cast<DWORD>(shipped.size()), &read, nullptr);
        ::CloseHandle(file);
        ASSERT_EQ(read, shipped.size());
    }
    // Four inputs are tried. One is the full shipped file. One holds other texts, with WARNING
    // present but empty and KEYBOARDWRITE an empty section. One is the first 2000 bytes of the
    // shipped file. The last is no file at all.
    const Case cases[] = {
        {"shipped file", shipped},
        {"file of other texts", "<r><MAIN><OK>OK</OK><WARNING></WARNING></MAIN><KEYBOARDWRITE/></r>"},
        {"shipped file cut to 2000 bytes", shipped.substr(0, 2000)},
        {"no file", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.empty()) LoadLanguageStrings(folder.Path(L"missing.xml"));
        else LoadFile(c.file);
        // Every entry of fixture::kMessageTexts must give its expected wording in each case. The
        // wide section and key are copied unit by unit into narrow strings only for the failure
        // message.
        for (const fixture::MessageText &m : fixture::kMessageTexts)
            EXPECT_EQ(GetMessageText(m.section, m.key), m.text)
                << std::string(m.section, m.section + wcslen(m.section)) << "/"
                << std::string(m.key, m.key + wcslen(m.key));
    }
    // The table's other texts keep to the file.
    EXPECT_EQ(LanguageTexts[TEXT_MAIN_WARNING], L"");
    // The loop's last case loaded no file, so the table is empty. A key that is not a message
    // text, such as MAIN/WINDOWTEXT, gets no fallback and comes back empty.
    EXPECT_EQ(GetMessageText(L"MAIN", L"WINDOWTEXT"), L"");

    // A file's own wording wins.
    LoadFile("<r><KEYBOARDWRITE><REFUSED>Nein.</REFUSED></KEYBOARDWRITE><PROGRAMFILE><PATHTOOLONG>Zu lang."
             "</PATHTOOLONG></PROGRAMFILE></r>");
    // Texts present in the file win. PARTIAL is absent from this file, so it still falls back to
    // the shipped wording.
    EXPECT_EQ(GetMessageText(L"KEYBOARDWRITE", L"REFUSED"), L"Nein.");
    EXPECT_EQ(GetMessageText(L"PROGRAMFILE", L"PATHTOOLONG"), L"Zu lang.");
    EXPECT_EQ(GetMessageText(L"KEYBOARDWRITE", L"PARTIAL"), fixture::kKeyboardPartial.text);
}

}  // namespace
