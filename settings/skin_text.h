// Text drawn with GDI+ over the skinned dialogs' pictures.
#pragma once
#include <windows.h>
#include "cstring.h"

// Draws `text` on `dc` in the layout rectangle (x, y, width, height), in the generic
// sans-serif family at `points` points, regular style. `alignment` is the horizontal
// alignment (0 near, 1 centre, 2 far); the text stays at the top of the rectangle.
// `argb` is the colour as 0xAARRGGBB.
void DrawSkinTextColor(HDC dc, CString text, float points, int alignment, float x, float y, float width,
                       float height, DWORD argb);

// The same in the dialogs' grey (0xFF808080).
void DrawSkinText(HDC dc, CString text, float points, int alignment, float x, float y, float width, float height);
