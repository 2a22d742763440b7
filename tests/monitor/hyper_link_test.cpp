// The about box's link helpers: the failure texts, the web-page command line built
// for the fallback opening, and the registry's default values.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "hyper_link.h"

namespace {

constexpr const wchar_t *kPrefix = L"Unable to open hyperlink:\n\n";

TEST(HyperLinkErrorMessage, NamesTheFailureOfEachResultCode)
{
    struct Case {
        int code;
        const wchar_t *text;
    };
    const Case cases[] = {
        {0, L"The operating system is out\nof memory or resources."},
        {2, L"The specified file was not found."},
        {11, L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, L"A sharing violation occurred. "},
        {31, L"There is no application associated\nwith the given filename extension."},
        {32, L"The specified dynamic-link library was not found."},
        {4, L"Unknown Error (4) occurred."},
        {-7, L"Unknown Error (-7) occurred."},
        {33, L"Unknown Error (33) occurred."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(std::wstring(HyperLinkErrorMessage(c.code)), std::wstring(kPrefix) + c.text) << c.code;
}

TEST(BuildWebPageCommand, CutsTheHandlerBeforeItsArgumentAndAppendsTheAddress)
{
    struct Case {
        const wchar_t *handler;
        const wchar_t *expected;
    };
    const Case cases[] = {
        {L"\"C:\\b\\browser.exe\" -nohome \"%1\" -x", L"\"C:\\b\\browser.exe\" -nohome  https://a.example/"},
        {L"C:\\b\\browser.exe %1", L"C:\\b\\browser.exe  https://a.example/"},
        {L"C:\\b\\browser.exe -url %1 \"%1\"", L"C:\\b\\browser.exe -url %1  https://a.example/"},
        {L"C:\\b\\browser.exe", L"C:\\b\\browser.exe https://a.example/"},
    };
    for (const Case &c : cases) {
        wchar_t line[kCommandLineChars];
        ASSERT_TRUE(BuildWebPageCommand(c.handler, L"https://a.example/", line)) << c.handler;
        EXPECT_STREQ(line, c.expected);
    }
}

TEST(BuildWebPageCommand, RefusesACommandLineLongerThanItsBuffer)
{
    const std::wstring handler = L"C:\\b\\browser.exe \"%1\"";  // cut to 17 characters, then a space
    const std::size_t room = kCommandLineChars - 1 - 18;
    wchar_t line[kCommandLineChars];
    const std::wstring fits = L"https://" + std::wstring(room - 8, L'a');
    ASSERT_TRUE(BuildWebPageCommand(handler.c_str(), fits.c_str(), line));
    EXPECT_EQ(std::wstring(line).size(), kCommandLineChars - 1);
    const std::wstring tooLong = fits + L"b";
    line[0] = L'x';
    EXPECT_FALSE(BuildWebPageCommand(handler.c_str(), tooLong.c_str(), line));
    EXPECT_EQ(line[0], L'\0');
}

class ReadRegistryDefaultTest : public ::testing::Test {
protected:
    static constexpr const wchar_t *kKey = L"Software\\Tavro\\Q9 test\\registry default";
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9 test"); }
    HKEY keyWith(DWORD type, const void *data, DWORD size)
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (data) ::RegSetValueExW(key, nullptr, 0, type, static_cast<const BYTE *>(data), size);
        return key;
    }
    // The key was closed: a closed handle answers no more queries.
    static bool closed(HKEY key) { return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS; }
};

TEST_F(ReadRegistryDefaultTest, ReadsAStringOfUpTo260BytesAndClosesTheKey)
{
    wchar_t buffer[kRegistryDefaultBytes / 2 + 1];
    const std::wstring name = L"htmlfile";
    HKEY key = keyWith(REG_SZ, name.c_str(), static_cast<DWORD>((name.size() + 1) * 2));
    ASSERT_TRUE(ReadRegistryDefault(key, buffer));
    EXPECT_STREQ(buffer, L"htmlfile");
    EXPECT_TRUE(closed(key));

    // 129 characters and the zero: 260 bytes, the most that is read.
    const std::wstring full(129, L'c');
    key = keyWith(REG_SZ, full.c_str(), 260);
    ASSERT_TRUE(ReadRegistryDefault(key, buffer));
    EXPECT_EQ(std::wstring(buffer), full);
}

TEST_F(ReadRegistryDefaultTest, FailsOnAMissingLongOrNonStringValue)
{
    wchar_t buffer[kRegistryDefaultBytes / 2 + 1];
    const std::wstring tooLong(200, L'c');
    const DWORD number = 7;
    struct Case {
        const char *name;
        DWORD type;
        const void *data;
        DWORD size;
    };
    const Case cases[] = {
        {"missing", REG_SZ, nullptr, 0},
        {"too long", REG_SZ, tooLong.c_str(), 402},
        {"one character too long", REG_SZ, tooLong.c_str(), 262},
        {"number", REG_DWORD, &number, 4},
    };
    for (const Case &c : cases) {
        HKEY key = keyWith(c.type, c.data, c.size);
        buffer[0] = L'x';
        EXPECT_FALSE(ReadRegistryDefault(key, buffer)) << c.name;
        EXPECT_EQ(buffer[0], L'\0') << c.name;
        EXPECT_TRUE(closed(key)) << c.name;
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9 test");
    }
}

}  // namespace
