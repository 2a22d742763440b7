// The web-page fallback's registry read: strings stored without their terminating
// zero, and strings stored for expansion (REG_EXPAND_SZ), as shell commands often are.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "case_name.h"
#include "hyper_link.h"

namespace {

constexpr const wchar_t *kParent = L"Software\\Tavro\\Q9 test";
constexpr const wchar_t *kKey = L"Software\\Tavro\\Q9 test\\expandable default";
constexpr const wchar_t *kVariable = L"Q9_TEST_BROWSER_FOLDER";
constexpr const wchar_t *kVariableValue = L"C:\\Program Files\\Q9 Browser";

struct StoredCase {
    const char *what;
    DWORD type;
    std::wstring stored;  // the value's bytes: exactly these characters, no zero unless written here
    bool read;
    std::wstring expected;
};
void PrintTo(const StoredCase &c, std::ostream *os) { *os << c.what; }

const std::wstring k130(130, L'c');
const std::wstring kFourUses =
    L"%Q9_TEST_BROWSER_FOLDER%%Q9_TEST_BROWSER_FOLDER%%Q9_TEST_BROWSER_FOLDER%%Q9_TEST_BROWSER_FOLDER%";
const std::wstring kFourValues = L"C:\\Program Files\\Q9 BrowserC:\\Program Files\\Q9 Browser"
                                 L"C:\\Program Files\\Q9 BrowserC:\\Program Files\\Q9 Browser";

const StoredCase kCases[] = {
    {"unterminated string", REG_SZ, L"htmlfile", true, L"htmlfile"},
    {"unterminated string of 260 bytes", REG_SZ, k130, true, k130},
    {"expandable command", REG_EXPAND_SZ, std::wstring(L"\"%Q9_TEST_BROWSER_FOLDER%\\b.exe\" \"%1\"") + L'\0', true,
     L"\"C:\\Program Files\\Q9 Browser\\b.exe\" \"%1\""},
    {"unterminated expandable command", REG_EXPAND_SZ, L"%Q9_TEST_BROWSER_FOLDER%\\b.exe %1", true,
     L"C:\\Program Files\\Q9 Browser\\b.exe %1"},
    {"expandable without variables", REG_EXPAND_SZ, std::wstring(L"C:\\b\\b.exe") + L'\0', true, L"C:\\b\\b.exe"},
    {"unset variable stays as written", REG_EXPAND_SZ, std::wstring(L"%Q9_NO_SUCH_VARIABLE%\\b.exe") + L'\0', true,
     L"%Q9_NO_SUCH_VARIABLE%\\b.exe"},
    // Four uses of the variable are 108 characters once expanded; the buffer holds 130.
    {"130 characters once expanded", REG_EXPAND_SZ, kFourUses + std::wstring(22, L'f'), true,
     kFourValues + std::wstring(22, L'f')},
    {"131 characters once expanded", REG_EXPAND_SZ, kFourUses + std::wstring(23, L'f'), false, L""},
};

class RegistryDefaultStringTest : public ::testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override { ::SetEnvironmentVariableW(kVariable, kVariableValue); }
    void TearDown() override
    {
        ::SetEnvironmentVariableW(kVariable, nullptr);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kParent);
    }
};

TEST_P(RegistryDefaultStringTest, ReadsTheStringAsStoredOrExpanded)
{
    const StoredCase &c = GetParam();
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The registry adds a zero the caller forgot to count when one follows the data;
    // a character after it keeps the value exactly as given.
    const std::wstring data = c.stored + L'!';
    ASSERT_EQ(::RegSetValueExW(key, nullptr, 0, c.type, reinterpret_cast<const BYTE *>(data.data()),
                               static_cast<DWORD>(c.stored.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    DWORD storedBytes = 0;
    ASSERT_EQ(::RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &storedBytes), ERROR_SUCCESS);
    ASSERT_EQ(storedBytes, c.stored.size() * sizeof(wchar_t));
    // Whatever lies in the buffer after the stored bytes must not become part of the text.
    wchar_t buffer[kRegistryDefaultBytes / 2 + 1];
    std::fill(std::begin(buffer), std::end(buffer), L'x');
    EXPECT_EQ(ReadRegistryDefault(key, buffer), c.read);
    EXPECT_EQ(std::wstring(buffer, ::wcsnlen(buffer, kRegistryDefaultBytes / 2 + 1)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RegistryDefaultStringTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName<StoredCase>);

}  // namespace
