// The default key table and the fixed key names against the tables written out by hand
// in tests/fixtures, entry by entry: a byte or a letter changed in the program's table
// fails here, whatever else was built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "default_key_table.h"
#include "key_codes.h"
#include "key_name_table.h"
#include "key_names.h"

namespace {

// Formats the first four bytes at the pointer as two-digit upper-case hex pairs separated by
// spaces, so bytes 0x00, 0x04, 0x0A and 0xFF print as "00 04 0A FF" and a mismatch shows the whole
// code at once.
std::string Hex(const std::uint8_t *bytes)
{
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) out << (i ? " " : "") << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int(bytes[i]);
    return out.str();
}

TEST(DefaultKeyTableFixture, EveryPositionHoldsTheWrittenCode)
{
    ASSERT_EQ(fixture::kDefaultKeyCount, KEYTABLE_SIZE);
    // The four-byte copy into `got` below takes a whole entry only because a key code is exactly
    // four bytes.
    static_assert(sizeof(tagQ9_KEYCODE) == 4);
    for (int i = 0; i < KEYTABLE_SIZE; ++i) {
        const fixture::DefaultKey &want = fixture::kDefaultKeys[i];
        // ASSERT stops at the first fixture entry out of order, so no later entry is compared
        // against the wrong table slot.
        ASSERT_EQ(want.position, i) << "the fixture is written in position order";
        std::uint8_t got[4];
        std::memcpy(got, &DefaultKeyTable[i], 4);
        EXPECT_EQ(Hex(got), Hex(want.code)) << "position " << i << " (" << want.key << ")";
    }
}

TEST(DefaultKeyTableFixture, TheWholeTableIsTheWritten640Bytes)
{
    const auto want = fixture::DefaultKeyTableBytes();
    // memcmp over the fixture's whole length: a non-zero result says only that some byte differs,
    // while the per-position test says where.
    EXPECT_EQ(std::memcmp(DefaultKeyTable, want.data(), want.size()), 0);
}

TEST(DefaultKeyTableFixture, ButtonPositionsAreTheWrittenOnes)
{
    int withButton = 0;
    for (const fixture::DefaultKey &k : fixture::kDefaultKeys) {
        EXPECT_EQ(HasKeyButton(k.position), k.hasButton) << "position " << k.position << " (" << k.key << ")";
        withButton += k.hasButton;
    }
    // The total checks the fixture's own flags, since the per-key comparison alone would agree
    // with a fixture that lost or gained a button.
    EXPECT_EQ(withButton, 117);
}

TEST(KeyNameTableFixture, TheTableHoldsExactlyTheWrittenNames)
{
    ASSERT_EQ(fixture::kKeyNameCount, 79);
    ASSERT_EQ(KEYNAME_TABLE_SIZE, fixture::kKeyNameCount);
    std::set<std::uint32_t> ids;
    // insert's second member is false for an id already in the set, so every duplicate id in the
    // program's table fails here.
    for (const KeyNameEntry &e : KeyNameTable) EXPECT_TRUE(ids.insert(e.keyId).second) << std::hex << e.keyId;
    for (const fixture::KeyName &want : fixture::kKeyNames) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << want.keyId);
        const auto found = std::find_if(std::begin(KeyNameTable), std::end(KeyNameTable),
                                        [&](const KeyNameEntry &e) { return e.keyId == want.keyId; });
        ASSERT_NE(found, std::end(KeyNameTable)) << "missing from the table";
        EXPECT_EQ(std::wstring(found->name), std::wstring(want.name));
        // Checks the lookup as well as the raw entry, so a name the table holds but GetKeyName
        // returns differently also fails.
        EXPECT_EQ(GetKeyName(want.keyId), std::wstring(want.name));
    }
}

}  // namespace
