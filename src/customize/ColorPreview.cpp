/*
 * Draws the custom colour preview and does the channel arithmetic behind the colour bars. The
 * ruler-like background goes into one bitmap and the engraved caption into the transparent layer
 * over it, and DrawPreview redraws both at once. WithChannel and ChannelOf write and read one
 * component of a colour, and ChannelLabel words it for the bar's label.
 */
#include "customize/ColorPreview.h"

#include "lang/Languages.h"
#include "render/CommonFunctions.h"
#include "render/RulerPainter.h"

#include <algorithm>

QFont PreviewFont() {
    return LanguageFont(RulerNumberFont()); // the numbers' font, which the preview shows
}

void DrawPreview(TBitmap32& preview, TBitmap32& layer, TColor32 highlight, TColor32 shadow,
                 const QString& text) {
    GradientFill(preview, shadow, DarkenColor(highlight, 15), false);
    Emboss(preview, 0, 0, preview.Width(), preview.Height(), 5, highlight, false);
    // Without this the caption of the last call would stay under the new one.
    layer.Clear(0);
    const TColor32 light = TextHighlightColor(highlight);
    const TColor32 dark = TextShadowColor();
    const int lw = layer.Width();
    const int tw = layer.TextWidth(text);
    // Light copy one pixel right of and below the dark one, as on the ruler.
    const auto engrave = [&](int x, int y) {
        layer.RenderText(x, y, text, light);
        layer.RenderText(x - 1, y - 1, text, dark);
    };
    engrave(31, 7);
    engrave(lw / 2 - tw / 2, 23);
    // The light copy ends 30 pixels from the right edge: with a width of 321 and a text of 100 it
    // starts at 191.
    engrave(lw - tw - 30, 39);
}

TColor32 WithChannel(TColor32 color, ColorChannel channel, int value) {
    const int v = std::clamp(value, 0, 255);
    const int r = channel == ColorChannel::Red ? v : RedComponent(color);
    const int g = channel == ColorChannel::Green ? v : GreenComponent(color);
    const int b = channel == ColorChannel::Blue ? v : BlueComponent(color);
    return Color32(r, g, b, 0xFF);
}

int ChannelOf(TColor32 color, ColorChannel channel) {
    switch (channel) {
    case ColorChannel::Red:
        return RedComponent(color);
    case ColorChannel::Green:
        return GreenComponent(color);
    default:
        return BlueComponent(color);
    }
}

QString ChannelLabel(ColorChannel channel, int value) {
    const char* prefix = channel == ColorChannel::Red     ? "R: "
                         : channel == ColorChannel::Green ? "G: "
                                                          : "B: ";
    return QLatin1String(prefix) + QString::number(value);
}
