// Where the ordinary keys of the keyboard picture sit in the main window.
#pragma once

constexpr int KEY_LAYOUT_COUNT = 104;
constexpr int KEY_ROW_COUNT = 6;

// One key button: its keyboard row (1..6, top to bottom), its control id
// (IDC_KEYBUTTON_BASE + key-table position) and its rectangle in the main window's
// client pixels, right and bottom exclusive. The rectangle is also the piece the button
// cuts from each skin sheet.
struct KeyButtonEntry {
    int row;
    int id;
    int left, top, right, bottom;
};

// Row 1 to 6, left to right within a row: the order the buttons are created in.
extern const KeyButtonEntry KeyButtonLayout[KEY_LAYOUT_COUNT];
