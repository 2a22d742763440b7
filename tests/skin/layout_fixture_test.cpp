// The program's layout tables, entry by entry, against the layouts written out by hand
// in tests/fixtures: a slip of one pixel or one id in a table fails here even though
// the skin pictures, drawn from the same tables, would move along with it.
#include <gtest/gtest.h>

#include <iterator>

#include "dialog_layouts.h"
#include "key_button_layout.h"
#include "macro_layout.h"
#include "main_window_buttons.h"
#include "main_window_layout.h"
#include "single_key_layout.h"

namespace {

// A plain four-field rectangle, so layout and fixture values of different types compare with one
// EXPECT_EQ and print readably on failure.
struct Rect4 {
    int left, top, right, bottom;
    bool operator==(const Rect4 &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// gtest prints a failing Rect4 through this overload, as (left, top, right, bottom).
std::ostream &operator<<(std::ostream &out, const Rect4 &r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
// The two Of overloads turn a layout SkinRect and a fixture Box into the same Rect4.
Rect4 Of(const SkinRect &r) { return {r.left, r.top, r.right, r.bottom}; }
Rect4 Of(const fixture::Box &b) { return {b.left, b.top, b.right, b.bottom}; }

// The fixtures' own sizes agree with their rectangles: a check of the transcription.
TEST(LayoutFixture, WrittenSizesMatchTheWrittenRectangles)
{
    // Width and height are written separately in the fixtures; a mismatch with right - left or
    // bottom - top means a typo in the fixture itself, not in the program's tables.
    for (const auto &k : fixture::kKeyButtons) {
        EXPECT_EQ(k.right - k.left, k.width) << k.key;
        EXPECT_EQ(k.bottom - k.top, k.height) << k.key;
    }
    for (const auto &f : fixture::kFixedButtons) {
        EXPECT_EQ(f.right - f.left, f.width) << f.name;
        EXPECT_EQ(f.bottom - f.top, f.height) << f.name;
    }
    for (const auto &m : fixture::kMediaButtons) {
        EXPECT_EQ(m.right - m.left, m.width) << m.key;
        EXPECT_EQ(m.bottom - m.top, m.height) << m.key;
    }
}

TEST(LayoutFixture, EveryKeyButtonHasTheWrittenRowIdAndRectangleInCreationOrder)
{
    // Both counts are pinned to 104, so a table and fixture that shrink together cannot pass by
    // agreeing.
    ASSERT_EQ(std::size(fixture::kKeyButtons), 104u);
    ASSERT_EQ(KEY_LAYOUT_COUNT, 104);
    // Compared index by index, so the fixture's order must be the table's creation order; the same
    // rectangle under another index fails.
    for (int i = 0; i < KEY_LAYOUT_COUNT; ++i) {
        const fixture::KeyButton &want = fixture::kKeyButtons[i];
        const KeyButtonEntry &got = KeyButtonLayout[i];
        // SCOPED_TRACE adds the index and the fixture's key name to every failure in this
        // iteration.
        SCOPED_TRACE(testing::Message() << "entry " << i << " (" << want.key << ")");
        EXPECT_EQ(got.row, want.row);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ((Rect4{got.left, got.top, got.right, got.bottom}), (Rect4{want.left, want.top, want.right, want.bottom}));
    }
}

TEST(LayoutFixture, EveryFixedButtonHasTheWrittenIdAndRectangleInCreationOrder)
{
    ASSERT_EQ(std::size(fixture::kFixedButtons), static_cast<size_t>(FIXED_BUTTON_COUNT));
    for (int i = 0; i < FIXED_BUTTON_COUNT; ++i) {
        const fixture::FixedButton &want = fixture::kFixedButtons[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(FixedButtonLayout[i].id, want.id);
        EXPECT_EQ(Of(FixedButtonLayout[i].rect), (Rect4{want.left, want.top, want.right, want.bottom}));
    }
}

TEST(LayoutFixture, EveryMediaButtonHasTheWrittenIdPicturesAndRectangleInCreationOrder)
{
    ASSERT_EQ(std::size(fixture::kMediaButtons), static_cast<size_t>(MEDIA_BUTTON_COUNT));
    for (int i = 0; i < MEDIA_BUTTON_COUNT; ++i) {
        const fixture::MediaButton &want = fixture::kMediaButtons[i];
        SCOPED_TRACE(want.key);
        EXPECT_EQ(MediaButtonLayout[i].id, want.id);
        // EXPECT_STREQ compares the picture base names as strings, not as pointers.
        EXPECT_STREQ(MediaButtonLayout[i].imageBase, want.imageBase);
        EXPECT_EQ(Of(MediaButtonLayout[i].rect), (Rect4{want.left, want.top, want.right, want.bottom}));
    }
}

TEST(LayoutFixture, SingleKeyDialogTables)
{
    ASSERT_EQ(std::size(fixture::kSingleKeyButtons), static_cast<size_t>(SINGLEKEY_BUTTON_COUNT));
    // The fixture lists buttons as OK, Cancel, Close, Default; order maps fixture index i to the
    // table's index, which need not follow that sequence.
    const SingleKeyButtonIndex order[] = {SINGLEKEY_OK, SINGLEKEY_CANCEL, SINGLEKEY_CLOSE, SINGLEKEY_DEFAULT};
    for (int i = 0; i < SINGLEKEY_BUTTON_COUNT; ++i)
        EXPECT_EQ(Of(SingleKeyButtonLayout[order[i]]), Of(fixture::kSingleKeyButtons[i])) << fixture::kSingleKeyButtons[i].name;
    const SingleKeyTextIndex texts[] = {SINGLEKEY_DEFAULT_NAME, SINGLEKEY_NEW_NAME};
    ASSERT_EQ(std::size(fixture::kSingleKeyTexts), static_cast<size_t>(SINGLEKEY_TEXT_COUNT));
    for (int i = 0; i < SINGLEKEY_TEXT_COUNT; ++i) {
        const SkinTextBox &got = SingleKeyTextLayout[texts[i]];
        const fixture::TextBox &want = fixture::kSingleKeyTexts[i];
        // A text box is x, y, width, height; it is packed into Rect4 only to reuse its comparison
        // and printing, so "right" and "bottom" here hold width and height.
        EXPECT_EQ((Rect4{got.x, got.y, got.width, got.height}), (Rect4{want.x, want.y, want.width, want.height}))
            << want.name;
    }
}

TEST(LayoutFixture, MacroKeyDialogTables)
{
    // Fixture order of the eleven macro buttons, mapped to the table's MacroButtonIndex values.
    const MacroButtonIndex order[] = {MACRO_BTN_OK,       MACRO_BTN_CANCEL,   MACRO_BTN_CLOSE,    MACRO_BTN_DEFAULTKEY,
                                      MACRO_BTN_KEYTAB,   MACRO_BTN_MACROTAB, MACRO_BTN_AUTODELAY, MACRO_BTN_SETDELAY,
                                      MACRO_BTN_PROGRAM,  MACRO_BTN_COMMAND,  MACRO_BTN_PROFILE};
    ASSERT_EQ(std::size(fixture::kMacroButtons), static_cast<size_t>(MACRO_BUTTON_COUNT));
    for (int i = 0; i < MACRO_BUTTON_COUNT; ++i)
        EXPECT_EQ(Of(MacroButtonLayout[order[i]]), Of(fixture::kMacroButtons[i])) << fixture::kMacroButtons[i].name;

    // The step list is written as a rectangle with edges, and the four controls below as position
    // and size.
    EXPECT_EQ(Of(MacroControlLayout[MACRO_CTL_STEPLIST]), Of(fixture::kMacroStepList));
    const MacroControlIndex placed[] = {MACRO_CTL_COMMAND, MACRO_CTL_PROFILE, MACRO_CTL_LOOP, MACRO_CTL_DELAY};
    for (size_t i = 0; i < std::size(placed); ++i) {
        const fixture::PlacedBox &want = fixture::kMacroPlacedControls[i];
        // Position and size become edges, e.g. x 10 and width 100 give left 10 and right 110.
        EXPECT_EQ(Of(MacroControlLayout[placed[i]]),
                  (Rect4{want.x, want.y, want.x + want.width, want.y + want.height}))
            << want.name;
    }
    const MacroTextIndex texts[] = {MACRO_TEXT_DEFAULTNAME, MACRO_TEXT_NEWNAME};
    // Macro texts use the same x, y, width, height packing as the single-key texts.
    for (int i = 0; i < MACRO_TEXT_COUNT; ++i) {
        const SkinTextBox &got = MacroTextLayout[texts[i]];
        const fixture::TextBox &want = fixture::kMacroTexts[i];
        EXPECT_EQ((Rect4{got.x, got.y, got.width, got.height}), (Rect4{want.x, want.y, want.width, want.height}))
            << want.name;
    }
}

}  // namespace
