#pragma once

#include <cstdint>

class wxDC;

// Draws rows of 0x00RRGGBB pixels at the origin, without the copy and the conversion that a wxBitmap would cost.
void drawNativePixels(wxDC& dc, const uint32_t* pixels, int width, int height);
