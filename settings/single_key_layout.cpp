// The skin generator draws the dialog's pictures from these tables: keep one entry a line.
#include "single_key_layout.h"

const SkinRect SingleKeyButtonLayout[SINGLEKEY_BUTTON_COUNT] = {
    // {left, top, right, bottom}
    {134, 156, 211, 185},  // ok
    {212, 156, 278, 185},  // cancel
    {260, 1, 279, 20},     // close
    {168, 42, 268, 69},    // default
};

const SkinTextBox SingleKeyTextLayout[SINGLEKEY_TEXT_COUNT] = {
    // {x, y, width, height}
    {71, 44, 93, 15},    // defaultname
    {28, 110, 230, 20},  // newname
};
