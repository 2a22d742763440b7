/*
 * Checks that CString::Format reads %s as a wide string and copes with long output, that Left,
 * Right, Mid and Find keep within the string, and that CStringArray::Add returns each new index.
 */
#include <gtest/gtest.h>
#include "cstring.h"
#include "string_array.h"

TEST(CString, FormatTakesWideStringsForPercentS)
{
    CString text;
    text.Format(L"%sSkins\\%s:%d", L"C:\\app\\", L"bk_n.png", 7);
    EXPECT_EQ(text, L"C:\\app\\Skins\\bk_n.png:7");
    CString longText;
    longText.Format(L"%s", std::wstring(1000, L'x').c_str());
    EXPECT_EQ(longText.GetLength(), 1000);
}

TEST(CString, PiecesStayInsideTheString)
{
    const CString text(L"Profile");
    EXPECT_EQ(text.Left(3), L"Pro");
    // A count past the end gives the whole string, and Mid(9) starting past the end gives an empty
    // one.
    EXPECT_EQ(text.Left(20), L"Profile");
    EXPECT_EQ(text.Right(4), L"file");
    EXPECT_EQ(text.Mid(3), L"file");
    EXPECT_EQ(text.Mid(3, 2), L"fi");
    EXPECT_EQ(text.Mid(9), L"");
    EXPECT_EQ(text.Find(L"file"), 3);
    EXPECT_EQ(text.Find(L'x'), -1);
    // A null pointer builds an empty string rather than failing.
    EXPECT_EQ(CString(nullptr).GetLength(), 0);
    EXPECT_EQ(CString(L"Notepad.EXE").MakeLower(), L"notepad.exe");
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABC"), 0);
}

TEST(CStringArray, AddReturnsTheNewIndex)
{
    CStringArray names;
    EXPECT_EQ(names.Add(L"one"), 0);
    EXPECT_EQ(names.Add(L""), 1);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names.GetAt(0), L"one");
    EXPECT_TRUE(names[1].IsEmpty());
}
