#include "layout_rects.h"

#include <gtest/gtest.h>

namespace skintest {

CRect KeyButtonRect(int id)
{
    for (const KeyButtonEntry &e : KeyButtonLayout)
        if (e.id == id) return CRect(e.left, e.top, e.right, e.bottom);
    ADD_FAILURE() << "no key button with id " << id;
    return CRect();
}

}  // namespace skintest
