// Display names of key identifiers: the fixed names and the names that come from the
// session's keyboard layout (US under the test session's X server).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include "key_codes.h"
#include "key_names.h"

namespace {

struct NameCase {
    std::uint32_t id;
    const wchar_t *name;
};

void ExpectNames(const NameCase *begin, const NameCase *end)
{
    for (auto c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << c->id);
        EXPECT_EQ(GetKeyName(c->id), std::wstring(c->name));
    }
}

TEST(KeyNames, FixedNamesWinOverTheLayout)
{
    const NameCase cases[] = {
        {0x00, L""},
        {0xFF, L""},
        {0x08, L"Backspace"},
        {0x09, L"Tab"},
        {0x0C, L"Clr"},
        // Main Enter, the Enter virtual key 0x2B and keypad Enter look alike.
        {0x0D, L"Enter"},
        {0x2B, L"Enter"},
        {KEYID_KEYPAD_ENTER, L"Enter"},
        // Named although they have no key code.
        {0x10, L"Shift"},
        {0x11, L"Ctrl"},
        {0x12, L"Alt"},
        {0x14, L"CapsLock"},
        {0x1B, L"Esc"},
        {0x20, L"Space"},  // the layout would give a blank
        {0x21, L"PageUp"},
        {0x28, L"Down"},
        {0x29, L"Select"},
        {0x2C, L"Prt Scr"},
        {0x2F, L"Help"},
        {0x5B, L"LWin"},
        {0x5D, L"App"},
        // Keypad keys: the layout would give the same characters as the main keys.
        {0x60, L"(0)"},
        {0x65, L"(5)"},
        {0x69, L"(9)"},
        {0x6A, L"(*)"},
        {0x6B, L"(+)"},
        {0x6C, L"\\"},
        {0x6D, L"(-)"},
        {0x6E, L"(.)"},
        {0x6F, L"(/)"},
        {0x70, L"F1"},
        {0x7B, L"F12"},
        {0x90, L"Numlock"},
        {0x91, L"Scroll Lock"},
        {0xA0, L"LShift"},
        {0xA3, L"RCtrl"},
        {0xA5, L"RAlt"},
        {KEYID_MACROKEY_FIRST + 0, L"G1"},
        {KEYID_MACROKEY_FIRST + 4, L"G5"},
        {KEYID_MEDIA_STOP, L"Stop"},
        {KEYID_MEDIA_PLAYPAUSE, L"Play/ Pause"},
        {KEYID_MEDIA_PREVTRACK, L"Scan Previous Track"},
        {KEYID_MEDIA_NEXTTRACK, L"Scan Next Track"},
        {KEYID_MEDIA_MUTE, L"Mute"},
        {KEYID_MEDIA_SELECT, L"Media Select"},
        {KEYID_WWW_HOME, L"WWW Home"},
        {KEYID_MAIL, L"Mail"},
    };
    ExpectNames(std::begin(cases), std::end(cases));
    EXPECT_EQ(GetKeyName(0x6C).size(), 1u);
}

TEST(KeyNames, TheFixedTableNamesEveryEntryOnce)
{
    for (int i = 0; i < KEYNAME_TABLE_SIZE; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << KeyNameTable[i].keyId);
        ASSERT_NE(KeyNameTable[i].name, nullptr);
        EXPECT_NE(std::wstring(KeyNameTable[i].name), L"");
        for (int j = 0; j < i; ++j) EXPECT_NE(KeyNameTable[j].keyId, KeyNameTable[i].keyId);
    }
}

class KeyNamesFromLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t layout[KL_NAMELENGTH] = {};
        ASSERT_TRUE(GetKeyboardLayoutNameW(layout));
        // The names below are those of the US layout.
        ASSERT_EQ(std::wstring(layout), L"00000409");
    }
};

TEST_F(KeyNamesFromLayout, LettersAreUpperCaseAndDigitsThemselves)
{
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) EXPECT_EQ(GetKeyName(letter), std::wstring(1, letter));
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) EXPECT_EQ(GetKeyName(digit), std::wstring(1, digit));
}

TEST_F(KeyNamesFromLayout, PunctuationKeysShowTheirUnshiftedCharacter)
{
    const NameCase cases[] = {
        {0xBA, L";"}, {0xBB, L"="}, {0xBC, L","}, {0xBD, L"-"}, {0xBE, L"."}, {0xBF, L"/"},
        {0xC0, L"`"}, {0xDB, L"["}, {0xDC, L"\\"}, {0xDD, L"]"}, {0xDE, L"'"},
    };
    ExpectNames(std::begin(cases), std::end(cases));
}

TEST_F(KeyNamesFromLayout, KeysThatTypeNothingHaveNoName)
{
    const NameCase cases[] = {
        {0x7C, L""},  // F13
        {0x87, L""},  // F24
        {0x15, L""},
        {0xAD, L""},  // volume mute
        {0xB3, L""},  // media play/pause
        {KEYID_RUNPROGRAM_FIRST, L""},
        {KEYID_PROFILE_FIRST + 2, L""},
    };
    ExpectNames(std::begin(cases), std::end(cases));
}

}  // namespace
