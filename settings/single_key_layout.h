// Where the single-key dialog's buttons and texts sit, in its client pixels.
#pragma once
#include "main_window_layout.h"

enum SingleKeyButtonIndex { SINGLEKEY_OK, SINGLEKEY_CANCEL, SINGLEKEY_CLOSE, SINGLEKEY_DEFAULT, SINGLEKEY_BUTTON_COUNT };
extern const SkinRect SingleKeyButtonLayout[SINGLEKEY_BUTTON_COUNT];

// Layout rectangles of the two key names: x, y, width, height.
struct SkinTextBox {
    int x, y, width, height;
};
enum SingleKeyTextIndex { SINGLEKEY_DEFAULT_NAME, SINGLEKEY_NEW_NAME, SINGLEKEY_TEXT_COUNT };
extern const SkinTextBox SingleKeyTextLayout[SINGLEKEY_TEXT_COUNT];

// What is repainted after the new key changes (left, top, right, bottom).
constexpr SkinRect SINGLEKEY_NEW_NAME_AREA = {26, 108, 160, 128};
