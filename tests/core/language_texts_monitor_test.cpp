// The monitor's table: the same texts without MAIN/WARNINGDEVICE.
#include <gtest/gtest.h>

#include <string>

#include "language_texts.h"
#include "test_process.h"

namespace {

TEST(MonitorLanguageTexts, LoadsAllButTheDeviceWarning)
{
    // A compile-time count, so adding or removing a text breaks the build instead of a test run.
    static_assert(LANGUAGE_TEXT_COUNT == 118, "the monitor loads 118 texts");
    // No entry pairs section MAIN with key WARNINGDEVICE.
    for (const LanguageTextKey &k : LanguageTextKeys)
        EXPECT_FALSE(std::wstring(k.section) == L"MAIN" && std::wstring(k.key) == L"WARNINGDEVICE");
    EXPECT_STREQ(LanguageTextKeys[2].key, L"VERSION");
    EXPECT_STREQ(LanguageTextKeys[LANGUAGE_TEXT_COUNT - 1].key, L"Run");

    LoadLanguageStrings(testsupport::DistFolder() + L"Strings.xml");
    // After loading the shipped file, every slot of the table holds a text.
    for (size_t i = 0; i < LANGUAGE_TEXT_COUNT; ++i) EXPECT_FALSE(LanguageTexts[i].empty()) << i;
    EXPECT_EQ(LanguageTexts[TEXT_Q9MON_EXIT], GetLanguageText(L"Q9MON", L"EXIT"));
    EXPECT_EQ(LanguageTexts[TEXT_MAIN_VERSION], GetLanguageText(L"MAIN", L"VERSION"));
    // GetLanguageText reads the file directly and finds the text, so only the table leaves it out.
    EXPECT_FALSE(GetLanguageText(L"MAIN", L"WARNINGDEVICE").empty()) << "the file has it; the table does not";
}

}  // namespace
