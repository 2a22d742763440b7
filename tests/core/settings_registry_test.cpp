// The settings block's registry copy against the real registry.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "default_settings.h"
#include "key_codes.h"
#include "settings_registry.h"
#include "registry_dacl.h"
#include "test_registry.h"

namespace {

using testsupport::DeleteSettingsKey;
using testsupport::ReadSettingsValue;
using testsupport::WriteSettingsValue;

// Each test starts and ends with the settings key deleted under HKEY_CURRENT_USER, so no stored
// value outlives a test. The block starts as the default block and lives on the heap through the
// unique_ptr.
class SettingsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettingsKey();
        MakeDefaultSettingsBlock(*block);
    }
    void TearDown() override { DeleteSettingsKey(); }

    // Every byte of the block is copied, padding included, so comparisons catch a change anywhere
    // in it.
    static std::vector<BYTE> bytesOf(const tagQ9_SETTINGINFO &b)
    {
        auto p = reinterpret_cast<const BYTE *>(&b);
        return {p, p + sizeof b};
    }

    std::unique_ptr<tagQ9_SETTINGINFO> block = std::make_unique<tagQ9_SETTINGINFO>();
};

// In the default block, each profile's first 640 bytes equal DefaultKeyTable and every later byte
// of the profile is zero. Both reserved words are zero too.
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

// Two separate missing states are checked: no key at all, then a key with no value. Both report
// Missing and leave the block byte for byte as it was.
TEST_F(SettingsRegistryTest, MissingKeyOrValueLeavesBlockUnchanged)
{
    const auto before = bytesOf(*block);
    EXPECT_EQ(LoadSettingsBlock(*block), StoredSettings::Missing);
    EXPECT_EQ(bytesOf(*block), before);
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    EXPECT_EQ(LoadSettingsBlock(*block), StoredSettings::Missing);
    EXPECT_EQ(bytesOf(*block), before);
}

TEST_F(SettingsRegistryTest, ShortValueReplacesOnlyItsBytes)
{
    // A 4-byte value, shorter than the block, is loaded.
    WriteSettingsValue({3, 2, 0xAA, 0xBB});
    const auto before = bytesOf(*block);
    EXPECT_EQ(LoadSettingsBlock(*block), StoredSettings::Loaded);
    auto after = bytesOf(*block);
    EXPECT_EQ(after[0], 3);
    EXPECT_EQ(after[1], 2);
    EXPECT_EQ(after[2], 0xAA);
    EXPECT_EQ(after[3], 0xBB);
    // The stored bytes land on the block's first four bytes; everything from byte 4 on keeps its
    // default.
    EXPECT_TRUE(std::equal(after.begin() + 4, after.end(), before.begin() + 4));
}

TEST_F(SettingsRegistryTest, LongerValueIsNotTaken)
{
    // One byte more than the block is reported Damaged, and none of it is copied.
    std::vector<BYTE> tooLong(sizeof(tagQ9_SETTINGINFO) + 1, 0x5A);
    WriteSettingsValue(tooLong);
    const auto before = bytesOf(*block);
    EXPECT_EQ(LoadSettingsBlock(*block), StoredSettings::Damaged);
    EXPECT_EQ(bytesOf(*block), before);
}

// Only REG_BINARY is the block: a value of any other type, of the block's size or
// shorter, is damaged and not taken.
TEST_F(SettingsRegistryTest, AValueOfAnyOtherTypeIsNotTaken)
{
    const DWORD types[] = {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_LINK,
                           REG_RESOURCE_LIST, REG_DWORD_BIG_ENDIAN};
    // One byte more in memory than is stored, none of them zero: the registry would add a
    // terminating zero to a text that seems to lack one.
    std::vector<BYTE> data(sizeof(tagQ9_SETTINGINFO) + 2, 0x41);
    // Each listed type is written twice, once at the full block size and once at 4 bytes. All 18
    // combinations must give Damaged and leave the block untouched. REG_BINARY is the one type
    // left out of the list.
    for (DWORD type : types) {
        for (DWORD size : {static_cast<DWORD>(sizeof(tagQ9_SETTINGINFO)), DWORD{4}}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << size << " bytes");
            DeleteSettingsKey();
            ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, type,
                                        data.data(), size),
                      ERROR_SUCCESS);
            const auto before = bytesOf(*block);
            EXPECT_EQ(LoadSettingsBlock(*block), StoredSettings::Damaged);
            EXPECT_EQ(bytesOf(*block), before);
        }
    }
}

// A key the user may read but not change is loaded; a key whose values cannot be read is
// told apart from a missing one, and leaves the block as it was.
TEST_F(SettingsRegistryTest, TheKeysSecurityDecidesOnlyWhatItDenies)
{
    auto p = reinterpret_cast<BYTE *>(block.get());
    // The pattern i*5+3 makes the stored bytes differ from the defaults, so the test can tell a
    // load from no load. The block is saved before any denial is set.
    for (size_t i = 0; i < sizeof *block; ++i) p[i] = static_cast<BYTE>(i * 5 + 3);
    const auto stored = bytesOf(*block);
    ASSERT_TRUE(SaveSettingsBlock(*block));
    struct Case {
        const char *what;
        testsupport::DeniedOnSettingsKey denied;
        StoredSettings loaded;
        bool storable;
    } cases[] = {
        {"setting values denied", testsupport::DeniedOnSettingsKey::SettingValues, StoredSettings::Loaded, false},
        {"reading values denied", testsupport::DeniedOnSettingsKey::ReadingValues, StoredSettings::Unreadable, false},
        {"nothing denied", testsupport::DeniedOnSettingsKey::Nothing, StoredSettings::Loaded, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The denial object restricts the key for this case. lift() undoes it before the stored
        // value is read back.
        testsupport::SettingsKeyDenial denial(c.denied);
        ASSERT_TRUE(denial.set());
        auto fresh = std::make_unique<tagQ9_SETTINGINFO>();
        MakeDefaultSettingsBlock(*fresh);
        const auto defaults = bytesOf(*fresh);
        EXPECT_EQ(LoadSettingsBlock(*fresh), c.loaded);
        // Only a Loaded result may change the block; otherwise the fresh block must still equal
        // the defaults.
        EXPECT_EQ(bytesOf(*fresh), c.loaded == StoredSettings::Loaded ? stored : defaults);
        EXPECT_EQ(SaveSettingsBlock(*fresh), c.storable);
        ASSERT_TRUE(denial.lift());
        auto now = ReadSettingsValue();
        ASSERT_TRUE(now);
        // A refused save leaves the earlier stored bytes in place. In the nothing-denied case the
        // fresh block was loaded from those bytes, so both sides equal the stored value.
        EXPECT_EQ(*now, c.storable ? bytesOf(*fresh) : stored);
    }
}

TEST_F(SettingsRegistryTest, SaveThenLoadGivesBackEveryByte)
{
    // Every byte distinct from its neighbour, reserved bytes and gaps included.
    auto p = reinterpret_cast<BYTE *>(block.get());
    // With i*7+1, bytes 0, 1 and 2 become 1, 8 and 15. Neighbours always differ by 7 modulo 256,
    // so no two adjacent bytes are equal.
    for (size_t i = 0; i < sizeof *block; ++i) p[i] = static_cast<BYTE>(i * 7 + 1);
    const auto saved = bytesOf(*block);
    SaveSettingsBlock(*block);

    auto stored = ReadSettingsValue();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, saved);

    auto fresh = std::make_unique<tagQ9_SETTINGINFO>();
    // Zeroing the block first means a load that copied nothing could not pass the comparison
    // below.
    std::memset(fresh.get(), 0, sizeof *fresh);
    EXPECT_EQ(LoadSettingsBlock(*fresh), StoredSettings::Loaded);
    EXPECT_EQ(bytesOf(*fresh), saved);
}

TEST_F(SettingsRegistryTest, ValueIsBinaryUnderTheSettingsKey)
{
    SaveSettingsBlock(*block);
    DWORD type = 0, size = 0;
    // The key path and value name are spelled out, so a change to the constants would be caught.
    // RRF_RT_ANY accepts any type, so the stored type itself can be checked.
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Tavro\\Q9", L"q9Setting", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // The previous test shows the stored value is every byte of the block, so this size is the
    // block's byte count.
    EXPECT_EQ(size, 30172u);
}

TEST(MacroAreaLayout, LoopCountIsBigEndianAndStepsArePairs)
{
    // loopCount is stored high byte first, so 0x00 then 0xC8 means 200. Each step is two bytes,
    // with MACRO_FLAG_RELEASE and the value 3 sharing the first (0x83 here).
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
    // A 300-unit name keeps its first 259 units. Putting 'y' at index 258 proves the last kept
    // unit is copied, and index 259 holds the terminating zero.
    tagQ9_PROFILEINFO profile{};
    std::wstring longName(300, L'x');
    longName[258] = L'y';
    CopyTextField(profile.profileName, longName);
    EXPECT_EQ(std::wstring(profile.profileName).size(), 259u);
    EXPECT_EQ(profile.profileName[258], L'y');
    EXPECT_EQ(profile.profileName[259], 0);
}

}  // namespace
