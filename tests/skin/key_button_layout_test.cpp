// The layout tables against the key table: every position with a button gets exactly
// one, rows are built in order, and no two buttons share a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "key_button_layout.h"
#include "key_codes.h"
#include "main_window_layout.h"

namespace {

// Rectangles are half-open: edges that only touch, as a.right == b.left, do not count as overlap.
bool Overlap(const SkinRect &a, const SkinRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SkinRect RectOf(const KeyButtonEntry &e) { return {e.left, e.top, e.right, e.bottom}; }

TEST(KeyButtonLayout, RowsHoldTheirButtonsInCreationOrder)
{
    // Buttons per row for rows 1 to KEY_ROW_COUNT; they sum to 104, the number of layout entries.
    const int expectedPerRow[KEY_ROW_COUNT] = {16, 21, 21, 16, 17, 13};
    int perRow[KEY_ROW_COUNT] = {};
    for (int i = 0; i < KEY_LAYOUT_COUNT; ++i) {
        const KeyButtonEntry &e = KeyButtonLayout[i];
        // Rows are 1-based; an entry out of range stops the test before it indexes perRow.
        ASSERT_GE(e.row, 1);
        ASSERT_LE(e.row, KEY_ROW_COUNT);
        ++perRow[e.row - 1];
        // Entries must be sorted by row and, within a row, by strictly increasing left edge; the
        // first entry has nothing to compare against.
        if (i > 0) {
            const KeyButtonEntry &prev = KeyButtonLayout[i - 1];
            ASSERT_GE(e.row, prev.row) << "entry " << i;
            if (e.row == prev.row) {
                EXPECT_GT(e.left, prev.left) << "id " << e.id;
            }
        }
    }
    for (int r = 0; r < KEY_ROW_COUNT; ++r) EXPECT_EQ(perRow[r], expectedPerRow[r]) << "row " << r + 1;
}

TEST(KeyButtonLayout, ButtonsCoverExactlyThePositionsWithAButton)
{
    std::set<int> ids;
    for (const KeyButtonEntry &e : KeyButtonLayout) {
        EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id;
        // A control id is IDC_KEYBUTTON_BASE plus the key-table position, and no key button may
        // sit at a media or macro position.
        const int position = e.id - IDC_KEYBUTTON_BASE;
        EXPECT_TRUE(HasKeyButton(position)) << e.id;
        EXPECT_FALSE(IsMediaKeyPosition(position)) << e.id;
        EXPECT_FALSE(IsMacroKeyPosition(position)) << e.id;
    }
    // The G1..G5 fixed buttons and the media buttons also carry key-table ids, so all three groups
    // together must give exactly the positions HasKeyButton accepts, no more and no fewer.
    for (int i = FIXED_G1; i <= FIXED_G5; ++i) ids.insert(FixedButtonLayout[i].id);
    for (const MediaButtonEntry &m : MediaButtonLayout) ids.insert(m.id);
    std::set<int> expected;
    for (int p = 0; p < KEYTABLE_SIZE; ++p)
        if (HasKeyButton(p)) expected.insert(IDC_KEYBUTTON_BASE + p);
    EXPECT_EQ(ids, expected);
    // max_element by id over a non-empty table, so the result can be dereferenced.
    const auto largest = std::max_element(std::begin(KeyButtonLayout), std::end(KeyButtonLayout),
                                          [](const KeyButtonEntry &a, const KeyButtonEntry &b) { return a.id < b.id; });
    EXPECT_EQ(largest->id, 4138);  // Right Win
}

TEST(KeyButtonLayout, NoTwoButtonsShareAPixelAndAllLieInsideTheSkin)
{
    std::vector<std::pair<int, SkinRect>> all;
    for (const KeyButtonEntry &e : KeyButtonLayout) all.push_back({e.id, RectOf(e)});
    for (const FixedButtonEntry &f : FixedButtonLayout) all.push_back({f.id, f.rect});
    for (size_t i = 0; i < all.size(); ++i) {
        const SkinRect &r = all[i].second;
        // Each key and fixed button needs a positive size within 0..736 by 0..425; each pair is
        // then checked once, j > i, for overlap.
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 736 && r.bottom <= 425 && r.width() > 0 && r.height() > 0)
            << "button " << i << " id " << all[i].first;
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(Overlap(r, all[j].second)) << "ids " << all[i].first << " and " << all[j].first;
    }
    // Media rectangles overlap each other by design (their regions decide), but never a key.
    for (const MediaButtonEntry &m : MediaButtonLayout)
        for (const auto &[id, r] : all) EXPECT_FALSE(Overlap(m.rect, r)) << m.id << " and " << id;
}

TEST(KeyButtonLayout, TouchingAndTallKeys)
{
    auto find = [](int id) {
        return *std::find_if(std::begin(KeyButtonLayout), std::end(KeyButtonLayout),
                             [id](const KeyButtonEntry &e) { return e.id == id; });
    };
    // With half-open rectangles these two keys touch without overlapping, so the pixel test above
    // still passes.
    EXPECT_EQ(find(4054).right, 517);  // Equals ends where Backspace starts
    EXPECT_EQ(find(4081).left, 517);
    const KeyButtonEntry plus = find(4112), enter = find(4114);
    EXPECT_EQ(plus.bottom - plus.top, 39);
    EXPECT_EQ(enter.bottom - enter.top, 41);
    // The rectangle (688, 199)-(709, 281) may hold only keys 4112 and 4114; every other key button
    // must stay out of it.
    for (const KeyButtonEntry &e : KeyButtonLayout) {
        if (e.id == 4112 || e.id == 4114) continue;
        EXPECT_FALSE(Overlap(RectOf(e), {688, 199, 709, 281})) << e.id;
    }
}

}  // namespace
