// What a skinned window should show where it draws its texts: its background picture
// with the texts drawn over it by GDI+ at the places and in the fonts and colours the
// test gives, rendered in the test process the way the window paints (a memory context
// compatible with the screen). A screenshot of the real window is compared with it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "skin_screen.h"

namespace skintest {

struct ReferenceText {
    std::wstring text;
    float points;
    int alignment;  // 0 near, 1 centre, 2 far
    unsigned argb;
    float x, y, width, height;
};

class ReferencePicture {
public:
    ReferencePicture(const std::wstring &background, int width, int height, const std::vector<ReferenceText> &texts);
    bool rendered() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF pixel(int x, int y) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};

// Pixels of `rect` (window client coordinates, clipped to the reference) that differ
// between the screenshot, whose window client origin is at (originX, originY), and the
// reference.
int DifferingPixels(const Picture &screen, int originX, int originY, const ReferencePicture &reference, RECT rect);

}  // namespace skintest
