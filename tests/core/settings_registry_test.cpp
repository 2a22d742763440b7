// The settings block's registry copy against the real registry.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "default_settings.h"
#include "key_codes.h"
#include "settings_registry.h"
#include "test_registry.h"

namespace {

using testsupport::DeleteSettingsKey;
using testsupport::ReadSettingsValue;
using testsupport::WriteSettingsValue;

class SettingsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettingsKey();
        MakeDefaultSettingsBlock(*block);
    }
    void TearDown() override { DeleteSettingsKey(); }

    static std::vector<BYTE> bytesOf(const tagQ9_SETTINGINFO &b)
    {
        auto p = reinterpret_cast<const BYTE *>(&b);
        return {p, p + sizeof b};
    }

    std::unique_ptr<tagQ9_SETTINGINFO> block = std::make_unique<tagQ9_SETTINGINFO>();
};

TEST_F(SettingsRegistryTest, DefaultBlockHoldsModeProfileAndDefaultTables)
{
    EXPECT_EQ(block->kbMode, 7);
    EXPECT_EQ(block->curProfile, 1);
    for (const auto &profile : block->profiles) {
        EXPECT_EQ(std::memcmp(profile.keyTable, DefaultKeyTable, 640), 0);
        auto p = reinterpret_cast<const BYTE *>(&profile);
        for (size_t i = 640; i < sizeof profile; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
    }
    EXPECT_EQ(block->reserved[0] | block->reserved[1], 0);
}

TEST_F(SettingsRegistryTest, MissingKeyLeavesBlockUnchanged)
{
    const auto before = bytesOf(*block);
    LoadSettingsBlock(*block);
    EXPECT_EQ(bytesOf(*block), before);
}

TEST_F(SettingsRegistryTest, ShortValueReplacesOnlyItsBytes)
{
    WriteSettingsValue({3, 2, 0xAA, 0xBB});
    const auto before = bytesOf(*block);
    LoadSettingsBlock(*block);
    auto after = bytesOf(*block);
    EXPECT_EQ(after[0], 3);
    EXPECT_EQ(after[1], 2);
    EXPECT_EQ(after[2], 0xAA);
    EXPECT_EQ(after[3], 0xBB);
    EXPECT_TRUE(std::equal(after.begin() + 4, after.end(), before.begin() + 4));
}

TEST_F(SettingsRegistryTest, LongerValueIsNotTaken)
{
    std::vector<BYTE> tooLong(sizeof(tagQ9_SETTINGINFO) + 1, 0x5A);
    WriteSettingsValue(tooLong);
    const auto before = bytesOf(*block);
    LoadSettingsBlock(*block);
    EXPECT_EQ(bytesOf(*block), before);
}

TEST_F(SettingsRegistryTest, SaveThenLoadGivesBackEveryByte)
{
    // Every byte distinct from its neighbour, reserved bytes and gaps included.
    auto p = reinterpret_cast<BYTE *>(block.get());
    for (size_t i = 0; i < sizeof *block; ++i) p[i] = static_cast<BYTE>(i * 7 + 1);
    const auto saved = bytesOf(*block);
    SaveSettingsBlock(*block);

    auto stored = ReadSettingsValue();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, saved);

    auto fresh = std::make_unique<tagQ9_SETTINGINFO>();
    std::memset(fresh.get(), 0, sizeof *fresh);
    LoadSettingsBlock(*fresh);
    EXPECT_EQ(bytesOf(*fresh), saved);
}

TEST_F(SettingsRegistryTest, ValueIsBinaryUnderTheSettingsKey)
{
    SaveSettingsBlock(*block);
    DWORD type = 0, size = 0;
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9", L"q9Setting", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 30172u);
}

TEST(MacroAreaLayout, LoopCountIsBigEndianAndStepsArePairs)
{
    tagQ9_DEVMACRO area{};
    area.loopCount[0] = 0x00;
    area.loopCount[1] = 0xC8;  // 200
    area.steps[0] = {static_cast<std::uint8_t>(MACRO_FLAG_RELEASE | 3), 0x04};
    auto bytes = reinterpret_cast<const BYTE *>(&area);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xC8);
    EXPECT_EQ(bytes[2], 0x83);
    EXPECT_EQ(bytes[3], 0x04);
}

TEST(TextFields, LongTextKeepsFirst259Characters)
{
    tagQ9_PROFILEINFO profile{};
    std::wstring longName(300, L'x');
    longName[258] = L'y';
    CopyTextField(profile.profileName, longName);
    EXPECT_EQ(std::wstring(profile.profileName).size(), 259u);
    EXPECT_EQ(profile.profileName[258], L'y');
    EXPECT_EQ(profile.profileName[259], 0);
}

}  // namespace
