#pragma once

#include "render/TBitmap32.h"

#include <array>

struct TColorScheme {
    TColor32 Highlight;
    TColor32 Shadow;
};

constexpr int ColorSchemeCount = 16;
constexpr int CustomColorScheme = 15;

// Rows 0 to 14 are fixed; row 15 is the user's custom pair.
using TColorSchemes = std::array<TColorScheme, ColorSchemeCount>;

// The built-in rows with the custom row at its defaults (white / black).
TColorSchemes DefaultColorSchemes();

// Window alpha of a custom transparency percentage: floor((100 - p) * 255 / 100).
constexpr int CustomTransparencyAlpha(int percent) {
    return (100 - percent) * 255 / 100;
}
