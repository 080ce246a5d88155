#pragma once

#include "render/TBitmap32.h"

#include <QString>

// The colour preview of the custom settings dialog: a piece of ruler in the
// edited colour pair, with the text engraved at the left, in the middle and
// at the right of the layer drawn over it.
inline constexpr int PreviewWidth = 321, PreviewHeight = 60;

// The layer's font: Tahoma bold, 14 pixels (see LanguageFont).
QFont PreviewFont();

// preview: the image's bitmap; layer: the transparent layer over it (same
// size, PreviewFont); text: the caption to engrave.
void DrawPreview(TBitmap32& preview, TBitmap32& layer, TColor32 highlight, TColor32 shadow,
                 const QString& text);

enum class ColorChannel { Red, Green, Blue };

// The colour with one channel replaced, made opaque: what a colour bar does.
TColor32 WithChannel(TColor32 color, ColorChannel channel, int value);
int ChannelOf(TColor32 color, ColorChannel channel);

// The bar's label: "R: ", "G: " or "B: " and the value in decimal.
QString ChannelLabel(ColorChannel channel, int value);
