// The shipped main-window picture: neighbouring keys carry legends of one size at one
// height, and the command buttons along the bottom stay clear of the window's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_rects.h"
#include "skin_screen.h"

namespace {

using skintest::Picture;

// The rows of a key's face that hold legend ink (darker than the face, 196..234 red), inside the
// cap's two-pixel rim.
struct InkRows {
    int top = -1, bottom = -1;
};
InkRows LegendRows(const Picture &sheet, const CRect &key)
{
    InkRows rows;
    for (int y = key.top + 2; y < key.bottom - 2; ++y)
        for (int x = key.left + 2; x < key.right - 2; ++x)
            if (GetRValue(sheet.pixel(x, y)) < 160) {
                if (rows.top < 0) rows.top = y - key.top;
                rows.bottom = y - key.top;
                break;
            }
    return rows;
}

struct Key {
    const char *name;
    int id;
};

class SkinArt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sheet.loaded()); }
    skintest::GdiplusSession gdiplus;
    Picture sheet{skintest::SkinsFolder() + L"bk_n.png"};
};

TEST_F(SkinArt, FunctionRowLegendsShareOneSizeAndOneHeight)
{
    // None of these legends has a descender: each spans the same rows as Esc's.
    const Key row[] = {{"Esc", 4011}, {"F1", 4022},  {"F2", 4030},  {"F3", 4025},  {"F4", 4027},  {"F5", 4007},
                       {"F6", 4051},  {"F7", 4057},  {"F8", 4062},  {"F9", 4086},  {"F10", 4087}, {"F11", 4083},
                       {"F12", 4085}, {"Print Screen", 4079}, {"Scroll Lock", 4072}, {"Pause", 4000}};
    const InkRows reference = LegendRows(sheet, skintest::KeyButtonRect(row[0].id));
    ASSERT_GE(reference.top, 0);
    EXPECT_GE(reference.bottom - reference.top, 5) << "a legend a reader can see";
    for (const Key &key : row) {
        const InkRows rows = LegendRows(sheet, skintest::KeyButtonRect(key.id));
        EXPECT_EQ(rows.top, reference.top) << key.name;
        EXPECT_EQ(rows.bottom, reference.bottom) << key.name;
    }
}

TEST_F(SkinArt, NavigationLegendsStartAtOneHeight)
{
    // Their legends' tallest letters are capitals (no ascender): each starts on the same row as Insert's.
    const Key row[] = {{"Insert", 4102}, {"Home", 4118}, {"Page Up", 4110}, {"Num Lock", 4092}, {"Page Down", 4111}};
    const InkRows reference = LegendRows(sheet, skintest::KeyButtonRect(row[0].id));
    ASSERT_GE(reference.top, 0);
    for (const Key &key : row) EXPECT_EQ(LegendRows(sheet, skintest::KeyButtonRect(key.id)).top, reference.top) << key.name;
}

TEST_F(SkinArt, CommandButtonsLeaveTheBottomRowsToTheBackground)
{
    // The background is a vertical gradient: left of the buttons each row has its colour.
    const int bottom = sheet.height();
    for (int id : {FIXED_RESET, FIXED_RESETALL, FIXED_EXIT}) {
        const CRect button = skintest::ToCRect(FixedButtonLayout[id].rect);
        int touching = 0;
        for (int y = bottom - 4; y < bottom; ++y)
            for (int x = button.left; x < button.right; ++x) touching += sheet.pixel(x, y) != sheet.pixel(20, y);
        EXPECT_EQ(touching, 0) << "button " << id << " reaches into the window's last four rows";
    }
}

}  // namespace
