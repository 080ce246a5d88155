#pragma once

#include "render/TBitmap32.h"

// Drawing helpers shared by the ruler, the magnifiers, the icons and the
// dialogs. The arithmetic (truncation toward zero, clamping, ring order) is
// part of the look and is pinned by tests.

// Fills the whole bitmap with a gradient across it: EdgeColor on both edges,
// CenterColor in the middle. Vertical = the bands run top to bottom (the
// gradient runs across the width).
void GradientFill(TBitmap32& Bitmap, TColor32 EdgeColor, TColor32 CenterColor, bool Vertical);

// Blends the border rings of X1 <= x < X2, Y1 <= y < Y2 toward Color (top
// and left) and toward black (bottom and right); Sunken swaps the two.
void Emboss(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, int Width, TColor32 Color, bool Sunken);

// Factor in -1..1: negative darkens toward black, positive moves toward Target.
TColor32 BlendToward(TColor32 Color, TColor32 Target, double Factor);

TColor32 DarkenColor(TColor32 Color, int Percent);

// A 24-bit copy without alpha, for menu icons.
QImage Bitmap32ToBitmap(const TBitmap32& Bitmap);

constexpr TColor32 TextHighlightColor(TColor32 Color) {
    return Color & 0xA0FFFFFFu;
}
constexpr TColor32 TextShadowColor() {
    return 0xA0000000u;
}
