// Key identifiers against the keyboard's key codes, in both directions, and the
// default key table's positions.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>
#include "key_codes.h"

namespace {

// Builds a key code from the type byte and the three data bytes, in that order.
tagQ9_KEYCODE Code(std::uint8_t type, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return tagQ9_KEYCODE{type, {b1, b2, b3}};
}

// Flattens a code to its four bytes so EXPECT_EQ compares all of them and prints them on failure.
std::vector<std::uint8_t> Bytes(const tagQ9_KEYCODE &code)
{
    return {code.type, code.data[0], code.data[1], code.data[2]};
}

// The tests read a code whose four bytes are all zero as no code.
bool IsZero(const tagQ9_KEYCODE &code) { return Bytes(code) == std::vector<std::uint8_t>(4, 0); }

// The virtual-key codes that have no key code, as ranges.
struct Range {
    std::uint32_t first, last;
};
// Every other virtual key up to 0xFF must have a keyboard-type code; these ranges are exactly the
// complement of the 103 virtual keys in the usage runs below.
constexpr Range VirtualKeysWithoutCode[] = {
    {0x00, 0x07}, {0x0A, 0x0C}, {0x0E, 0x12}, {0x15, 0x1A}, {0x1C, 0x1F}, {0x29, 0x2B},
    {0x2F, 0x2F}, {0x3A, 0x40}, {0x5E, 0x5F}, {0x6C, 0x6C}, {0x7C, 0x8F}, {0x92, 0x9F},
    {0xA6, 0xB9}, {0xC1, 0xDA}, {0xDF, 0xFF},
};

// Linear search over the inclusive ranges.
bool HasNoCode(std::uint32_t virtualKey)
{
    return std::any_of(std::begin(VirtualKeysWithoutCode), std::end(VirtualKeysWithoutCode),
                       [&](const Range &r) { return virtualKey >= r.first && virtualKey <= r.last; });
}

// The 22 identifiers above 0xFF that have codes, in runs of 14, 5 and 3; the values between the
// runs must give no code.
std::vector<std::uint32_t> SpecialIdentifiers()
{
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0x530001; id <= 0x53000E; ++id) ids.push_back(id);
    for (std::uint32_t id = 0x530011; id <= 0x530015; ++id) ids.push_back(id);
    for (std::uint32_t id = 0x530021; id <= 0x530023; ++id) ids.push_back(id);
    return ids;
}

// The second and third runs of SpecialIdentifiers, whose codes decode back to 0 instead of to the
// identifier.
bool IsRunProgramOrProfile(std::uint32_t id)
{
    return (id >= 0x530011 && id <= 0x530015) || (id >= 0x530021 && id <= 0x530023);
}

// Each run pairs consecutive virtual keys with consecutive usages: in F1..F12, key 0x73 gives
// usage 0x3A + (0x73 - 0x70) = 0x3D, and that code must decode back to 0x73.
TEST(KeyCodes, OrdinaryKeysMapToTheirUsOrderedUsagesAndBack)
{
    // Runs of virtual keys whose usages run in step with them.
    struct Run {
        std::uint32_t firstKey, lastKey;
        // Usage of firstKey; each later key in the run adds its offset from firstKey.
        std::uint8_t firstUsage;
    };
    const Run runs[] = {
        {0x41, 0x5A, 0x04},  // A..Z
        {0x31, 0x39, 0x1E},  // 1..9
        {0x30, 0x30, 0x27},  // 0
        {0x0D, 0x0D, 0x28},  // Enter
        {0x1B, 0x1B, 0x29},  // Esc
        {0x08, 0x08, 0x2A},  // Backspace
        {0x09, 0x09, 0x2B},  // Tab
        {0x20, 0x20, 0x2C},  // Space
        {0xBD, 0xBD, 0x2D},  // minus
        {0xBB, 0xBB, 0x2E},  // equals
        {0xDB, 0xDB, 0x2F},  // [
        {0xDD, 0xDD, 0x30},  // ]
        {0xDC, 0xDC, 0x31},  // backslash
        {0xBA, 0xBA, 0x33},  // ;
        {0xDE, 0xDE, 0x34},  // '
        {0xC0, 0xC0, 0x35},  // `
        {0xBC, 0xBC, 0x36},  // ,
        {0xBE, 0xBE, 0x37},  // .
        {0xBF, 0xBF, 0x38},  // /
        {0x14, 0x14, 0x39},  // Caps Lock
        {0x70, 0x7B, 0x3A},  // F1..F12
        {0x2C, 0x2C, 0x46},  // Print Screen
        {0x91, 0x91, 0x47},  // Scroll Lock
        {0x13, 0x13, 0x48},  // Pause
        {0x2D, 0x2D, 0x49},  // Insert
        {0x24, 0x24, 0x4A},  // Home
        {0x21, 0x21, 0x4B},  // Page Up
        {0x2E, 0x2E, 0x4C},  // Delete
        {0x23, 0x23, 0x4D},  // End
        {0x22, 0x22, 0x4E},  // Page Down
        {0x27, 0x27, 0x4F},  // Right
        {0x25, 0x25, 0x50},  // Left
        {0x28, 0x28, 0x51},  // Down
        {0x26, 0x26, 0x52},  // Up
        {0x90, 0x90, 0x53},  // Num Lock
        {0x6F, 0x6F, 0x54},  // keypad /
        {0x6A, 0x6A, 0x55},  // keypad *
        {0x6D, 0x6D, 0x56},  // keypad -
        {0x6B, 0x6B, 0x57},  // keypad +
        {KEYID_KEYPAD_ENTER, KEYID_KEYPAD_ENTER, 0x58},
        {0x61, 0x69, 0x59},  // keypad 1..9
        {0x60, 0x60, 0x62},  // keypad 0
        {0x6E, 0x6E, 0x63},  // keypad .
        {0x5D, 0x5D, 0x65},  // Application
        {0xA2, 0xA2, 0xE0},  // left Ctrl
        {0xA0, 0xA0, 0xE1},  // left Shift
        {0xA4, 0xA4, 0xE2},  // left Alt
        {0x5B, 0x5B, 0xE3},  // left Windows
        {0xA3, 0xA3, 0xE4},  // right Ctrl
        {0xA1, 0xA1, 0xE5},  // right Shift
        {0xA5, 0xA5, 0xE6},  // right Alt
        {0x5C, 0x5C, 0xE7},  // right Windows
    };
    // Counts every key checked across all runs.
    int keys = 0;
    for (const auto &run : runs) {
        for (std::uint32_t key = run.firstKey; key <= run.lastKey; ++key, ++keys) {
            const auto usage = static_cast<std::uint8_t>(run.firstUsage + (key - run.firstKey));
            // Adds the key and usage in hex to any failure in this scope.
            SCOPED_TRACE(testing::Message() << std::hex << "key 0x" << key << " usage 0x" << int(usage));
            EXPECT_EQ(Bytes(VirtualKeyToKeyCode(key)), Bytes(Code(0x00, usage, 0, 0)));
            EXPECT_EQ(KeyCodeToVirtualKey(Code(0x00, usage, 0, 0)), key);
        }
    }
    // The runs cover 104 keys: 103 virtual keys plus KEYID_KEYPAD_ENTER.
    EXPECT_EQ(keys, 104);
}

TEST(KeyCodes, EveryVirtualKeyOutsideTheTableHasNoCode)
{
    // Keys in VirtualKeysWithoutCode must give all-zero bytes; every other key needs the keyboard
    // type and a nonzero usage byte.
    for (std::uint32_t key = 0; key <= 0xFF; ++key) {
        SCOPED_TRACE(testing::Message() << std::hex << "key 0x" << key);
        const auto code = VirtualKeyToKeyCode(key);
        if (HasNoCode(key)) {
            EXPECT_TRUE(IsZero(code));
        } else {
            EXPECT_EQ(code.type, KEYCODE_TYPE_KEYBOARD);
            EXPECT_NE(code.data[0], 0);
        }
    }
    // Above 0xFF only the special identifiers have codes.
    const auto specials = SpecialIdentifiers();
    std::vector<std::uint32_t> others;
    // Values just above the virtual-key range and around the special block, skipping the 22
    // specials, must all give no code.
    for (std::uint32_t id = 0x100; id <= 0x1FF; ++id) others.push_back(id);
    for (std::uint32_t id = 0x52FFFF; id <= 0x530030; ++id)
        if (std::find(specials.begin(), specials.end(), id) == specials.end()) others.push_back(id);
    // 0x01530001 differs from the first special only in its top byte, so the conversion must look
    // at the whole value; the others have the high bit set.
    others.insert(others.end(), {0x540001u, 0x01530001u, 0xFFFFFFFFu, 0x80000000u});
    for (auto id : others) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << id);
        EXPECT_TRUE(IsZero(VirtualKeyToKeyCode(id)));
    }
    for (auto id : specials) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << id);
        EXPECT_FALSE(IsZero(VirtualKeyToKeyCode(id)));
    }
}

TEST(KeyCodes, EveryIdentifierWithACodeComesBackExceptRunProgramAndProfile)
{
    // Runs the round trip over all specials plus every value up to 0x1FF; values without a code
    // are skipped.
    auto ids = SpecialIdentifiers();
    for (std::uint32_t id = 0; id <= 0x1FF; ++id) ids.push_back(id);
    int withCode = 0;
    for (auto id : ids) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << id);
        const auto code = VirtualKeyToKeyCode(id);
        if (IsZero(code)) continue;
        ++withCode;
        // Run-program and profile codes decode to 0, every other code to its own identifier.
        EXPECT_EQ(KeyCodeToVirtualKey(code), IsRunProgramOrProfile(id) ? 0u : id);
    }
    EXPECT_EQ(withCode, 103 + 22);  // 103 virtual keys and all 22 special identifiers
}

TEST(KeyCodes, SpecialIdentifiersGiveTheirCodes)
{
    struct Case {
        std::uint32_t id;
        tagQ9_KEYCODE code;
    };
    // Expected bytes per identifier: macro slots differ only in byte 2, which holds the slot,
    // run-program slots put slot + 1 in byte 3 (slot 2 gives 3), and profile slots put slot + 1 in
    // byte 1.
    const Case cases[] = {
        {KEYID_MACROKEY_FIRST + 0, Code(0x53, 0x00, 0x00, 0x60)},
        {KEYID_MACROKEY_FIRST + 2, Code(0x53, 0x00, 0x02, 0x60)},
        {KEYID_MACROKEY_FIRST + 4, Code(0x53, 0x00, 0x04, 0x60)},
        {KEYID_KEYPAD_ENTER, Code(0x00, 0x58, 0x00, 0x00)},
        {KEYID_MEDIA_STOP, Code(0x04, 0x00, 0x00, 0xB7)},
        {KEYID_MEDIA_PLAYPAUSE, Code(0x04, 0x00, 0x00, 0xCD)},
        {KEYID_MEDIA_PREVTRACK, Code(0x04, 0x00, 0x00, 0xB6)},
        {KEYID_MEDIA_NEXTTRACK, Code(0x04, 0x00, 0x00, 0xB5)},
        {KEYID_MEDIA_MUTE, Code(0x04, 0x00, 0x00, 0xE2)},
        {KEYID_MEDIA_SELECT, Code(0x04, 0x00, 0x01, 0x83)},
        {KEYID_WWW_HOME, Code(0x04, 0x00, 0x02, 0x23)},
        {KEYID_MAIL, Code(0x04, 0x00, 0x01, 0x8A)},
        {KEYID_RUNPROGRAM_FIRST + 0, Code(0x0E, 0x00, 0x00, 0x01)},
        {KEYID_RUNPROGRAM_FIRST + 2, Code(0x0E, 0x00, 0x00, 0x03)},
        {KEYID_RUNPROGRAM_FIRST + 4, Code(0x0E, 0x00, 0x00, 0x05)},
        {KEYID_PROFILE_FIRST + 0, Code(0x70, 0x01, 0x00, 0x00)},
        {KEYID_PROFILE_FIRST + 1, Code(0x70, 0x02, 0x00, 0x00)},
        {KEYID_PROFILE_FIRST + 2, Code(0x70, 0x03, 0x00, 0x00)},
        // Only one side of a modifier has a key; the side-neutral codes have none.
        {0x10, Code(0, 0, 0, 0)},
        {0x11, Code(0, 0, 0, 0)},
        {0x12, Code(0, 0, 0, 0)},
        {0xA0, Code(0x00, 0xE1, 0x00, 0x00)},
        {0xA1, Code(0x00, 0xE5, 0x00, 0x00)},
        {0xA2, Code(0x00, 0xE0, 0x00, 0x00)},
        {0xA3, Code(0x00, 0xE4, 0x00, 0x00)},
        {0xA4, Code(0x00, 0xE2, 0x00, 0x00)},
        {0xA5, Code(0x00, 0xE6, 0x00, 0x00)},
        {0x0D, Code(0x00, 0x28, 0x00, 0x00)},
        {0x6C, Code(0, 0, 0, 0)},
    };
    // Pins the first identifiers so the runs in SpecialIdentifiers line up with the named
    // constants.
    EXPECT_EQ(KEYID_MACROKEY_FIRST, 0x530001u);
    EXPECT_EQ(KEYID_RUNPROGRAM_FIRST, 0x530011u);
    EXPECT_EQ(KEYID_PROFILE_FIRST, 0x530021u);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << c.id);
        EXPECT_EQ(Bytes(VirtualKeyToKeyCode(c.id)), Bytes(c.code));
    }
}

TEST(KeyCodes, CodesDecodeByTheFirstRuleThatFits)
{
    struct Case {
        tagQ9_KEYCODE code;
        std::uint32_t id;
    };
    // Each case gives the identifier a code must decode to, 0 meaning no key; e.g. Code(0x04,
    // 0x05, 0x01, 0x00) has byte 3 zero, so usage 0x05 in byte 1 is read, one past 'A' at 0x04,
    // giving 'B'.
    const Case cases[] = {
        {Code(0x00, 0x58, 0x00, 0x00), KEYID_KEYPAD_ENTER},
        {Code(0x00, 0x28, 0x00, 0x00), 0x0D},
        // Consumer codes: byte 1 is not looked at; an unknown usage is no key.
        {Code(0x04, 0xFF, 0x00, 0xCD), KEYID_MEDIA_PLAYPAUSE},
        {Code(0x04, 0x00, 0x01, 0x8A), KEYID_MAIL},
        {Code(0x04, 0x00, 0x00, 0xE9), 0},  // volume up
        {Code(0x04, 0x00, 0x02, 0x24), 0},  // browser back
        {Code(0x04, 0x00, 0x8A, 0x01), 0},  // mail's bytes swapped
        // A consumer code with byte 3 zero is read as a keyboard usage.
        {Code(0x04, 0x00, 0x00, 0x00), 0},
        {Code(0x04, 0x05, 0x01, 0x00), 'B'},
        // Macro codes: any slot but 1..4 shows as G1.
        {Code(0x53, 0x00, 0x02, 0x60), KEYID_MACROKEY_FIRST + 2},
        {Code(0x53, 0x00, 0x04, 0x60), KEYID_MACROKEY_FIRST + 4},
        {Code(0x53, 0x00, 0x00, 0x60), KEYID_MACROKEY_FIRST},
        {Code(0x53, 0x00, 0x05, 0x60), KEYID_MACROKEY_FIRST},
        {Code(0x53, 0x00, 0x07, 0x60), KEYID_MACROKEY_FIRST},
        {Code(0x53, 0x00, 0xFF, 0x60), KEYID_MACROKEY_FIRST},
        {Code(0x53, 0x2A, 0x01, 0x60), KEYID_MACROKEY_FIRST + 1},
        // Without the 0x60 mark a macro-type code is read as a keyboard usage.
        {Code(0x53, 0x00, 0x01, 0x61), 0},
        {Code(0x53, 0x04, 0x00, 0x00), 'A'},
        // Run-program and profile codes have no identifier of their own.
        {Code(0x0E, 0x00, 0x00, 0x03), 0},
        {Code(0x70, 0x02, 0x00, 0x00), 0},
        {Code(0x70, 0xFF, 0x00, 0x00), 0},
        // Types only the keyboard knows: byte 1 as a usage, whatever it means there.
        {Code(0x07, 0x01, 0x00, 0x00), 0},
        {Code(0x0D, 0x01, 0x00, 0x00), 0},
        {Code(0x23, 0x00, 0x01, 0x06), 0},
        {Code(0x07, 0x04, 0x00, 0x00), 'A'},
        {Code(0x00, 0x00, 0x00, 0x00), 0},
        {Code(0x00, 0x64, 0x00, 0x00), 0},
        {Code(0x00, 0x04, 0x12, 0x34), 'A'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "code " << int(c.code.type) << ' ' << int(c.code.data[0])
                                        << ' ' << int(c.code.data[1]) << ' ' << int(c.code.data[2]));
        EXPECT_EQ(KeyCodeToVirtualKey(c.code), c.id);
    }
}

TEST(KeyCodes, OnlyTheTableUsagesHaveAnIdentifier)
{
    // Usages in the gaps of the runs: 0x32 lies between backslash at 0x31 and semicolon at 0x33,
    // 0x64 between keypad dot at 0x63 and Application at 0x65.
    const std::set<int> withoutId = {0x32, 0x64, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x90, 0x91};
    int withId = 0;
    for (int usage = 0; usage <= 0xFF; ++usage) {
        SCOPED_TRACE(testing::Message() << std::hex << "usage 0x" << usage);
        const auto id = KeyCodeToVirtualKey(Code(0x00, static_cast<std::uint8_t>(usage), 0, 0));
        // Only a one-way check: other usages that give 0 are not failed here, just left uncounted.
        if (withoutId.count(usage) || usage == 0) {
            EXPECT_EQ(id, 0u);
        }
        if (id == 0) continue;
        ++withId;
        // Any usage that has an identifier must encode back to exactly its own bytes.
        EXPECT_EQ(Bytes(VirtualKeyToKeyCode(id)), Bytes(Code(0x00, static_cast<std::uint8_t>(usage), 0, 0)));
    }
    // Matches the 104 keys in the runs, so no usage outside them decodes to a key.
    EXPECT_EQ(withId, 104);
}

// The positions without a button, as the keyboard picture leaves them out.
const std::set<int> ExpectedWithoutButton = {
    1,   2,   3,   5,   13,  19,  21,  29,  53,  68,  74,  80,  103, 113, 120,
    123, 124, 130, 131, 132, 133, 135, 136, 137, 139, 141, 143, 144, 145, 146,
    147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159};

TEST(DefaultKeyTable, ButtonPositionsAreExactlyTheListedOnes)
{
    std::set<int> without;
    for (int i = 0; i < KEYTABLE_SIZE; ++i)
        if (!HasKeyButton(i)) without.insert(i);
    EXPECT_EQ(without, ExpectedWithoutButton);
    // The 43 listed positions plus 117 buttons mean KEYTABLE_SIZE must be 160.
    EXPECT_EQ(KEYTABLE_SIZE - static_cast<int>(without.size()), 117);
    // Positions just outside the table must report no button.
    EXPECT_FALSE(HasKeyButton(-1));
    EXPECT_FALSE(HasKeyButton(KEYTABLE_SIZE));
}

TEST(DefaultKeyTable, EveryButtonDefaultDecodesToItsOwnKeyAndEncodesBack)
{
    std::set<std::uint32_t> ids;
    for (int i = 0; i < KEYTABLE_SIZE; ++i) {
        if (!HasKeyButton(i)) continue;
        SCOPED_TRACE(testing::Message() << "position " << i);
        // Each button's default must decode to a real identifier, not 0.
        const auto id = KeyCodeToVirtualKey(DefaultKeyTable[i]);
        EXPECT_NE(id, 0u);
        // Restoring a default goes through the identifier: it must give the same bytes.
        EXPECT_EQ(Bytes(VirtualKeyToKeyCode(id)), Bytes(DefaultKeyTable[i]));
        ids.insert(id);
    }
    // 117 distinct identifiers for 117 buttons means no two buttons share a default.
    EXPECT_EQ(ids.size(), 117u);  // no two buttons share a default key
}

TEST(DefaultKeyTable, MediaAndMacroPositionsHoldTheirKeys)
{
    // The eight media positions and their keys; every other position must not count as a media
    // key.
    const std::pair<int, std::uint32_t> media[] = {
        {116, KEYID_MEDIA_PLAYPAUSE}, {125, KEYID_MEDIA_NEXTTRACK}, {126, KEYID_MEDIA_PREVTRACK},
        {127, KEYID_MEDIA_SELECT},    {128, KEYID_MAIL},            {134, KEYID_MEDIA_MUTE},
        {140, KEYID_MEDIA_STOP},      {142, KEYID_WWW_HOME},
    };
    std::set<int> mediaPositions;
    for (const auto &[position, id] : media) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        EXPECT_TRUE(IsMediaKeyPosition(position));
        EXPECT_TRUE(HasKeyButton(position));
        EXPECT_EQ(KeyCodeToVirtualKey(DefaultKeyTable[position]), id);
        mediaPositions.insert(position);
    }
    for (int i = 0; i < KEYTABLE_SIZE; ++i)
        if (!mediaPositions.count(i)) {
            EXPECT_FALSE(IsMediaKeyPosition(i)) << "position " << i;
        }

    // Position of each macro slot, in slot order; the loop reads one entry per slot, so
    // MACROKEY_COUNT may not exceed five.
    const int macroPositions[] = {59, 73, 76, 78, 95};
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_TRUE(IsMacroKeyPosition(macroPositions[slot]));
        // Slot i's default decodes to KEYID_MACROKEY_FIRST + i; position 76, for example, holds
        // slot 2.
        EXPECT_EQ(KeyCodeToVirtualKey(DefaultKeyTable[macroPositions[slot]]), KEYID_MACROKEY_FIRST + slot);
    }
    int macroCount = 0;
    // Each true adds 1, so matching MACROKEY_COUNT shows no position beyond the listed ones is a
    // macro position.
    for (int i = 0; i < KEYTABLE_SIZE; ++i) macroCount += IsMacroKeyPosition(i);
    EXPECT_EQ(macroCount, MACROKEY_COUNT);
}

}  // namespace
