#include "render/CommonFunctions.h"

#include <algorithm>
#include <vector>

// The channel arithmetic below truncates toward zero, as the conversion of a
// double to int does; no call to the maths library per pixel.

void GradientFill(TBitmap32& Bitmap, TColor32 EdgeColor, TColor32 CenterColor, bool Vertical) {
    const int W = Bitmap.Width(), H = Bitmap.Height();
    const int n = Vertical ? W : H; // pixels across the gradient
    const int half = n / 2;
    if (half < 1) return;
    auto channel = [half](int i, int edge, int center) {
        return edge - int(double(i) * double(edge - center) / double(half));
    };
    // The bands are drawn from the edges inward, the later band winning where
    // two meet; work that order out on one row (or column) of colours first.
    std::vector<TColor32> band(size_t(n), 0);
    for (int i = 0; i <= half; ++i) {
        const TColor32 c = Color32(channel(i, RedComponent(EdgeColor), RedComponent(CenterColor)),
                                   channel(i, GreenComponent(EdgeColor), GreenComponent(CenterColor)),
                                   channel(i, BlueComponent(EdgeColor), BlueComponent(CenterColor)));
        if (i < n) band[size_t(i)] = c;
        if (n - 1 - i >= 0) band[size_t(n - 1 - i)] = c;
    }
    for (int y = 0; y < H; ++y) {
        TColor32* row = Bitmap.ScanLine(y);
        if (Vertical)
            std::copy(band.begin(), band.end(), row);
        else
            std::fill(row, row + W, band[size_t(y)]);
    }
}

TColor32 BlendToward(TColor32 Color, TColor32 Target, double Factor) {
    Factor = std::clamp(Factor, -1.0, 1.0);
    auto ch = [Factor](int c, int t) {
        if (Factor < 0) return c + int(c * Factor);
        if (Factor > 0) return c + int(Factor * (t - c));
        return c;
    };
    return Color32(ch(RedComponent(Color), RedComponent(Target)),
                   ch(GreenComponent(Color), GreenComponent(Target)),
                   ch(BlueComponent(Color), BlueComponent(Target)));
}

TColor32 DarkenColor(TColor32 Color, int Percent) {
    const double f = Percent >= 100 ? 0.0 : Percent <= 0 ? 1.0 : (100 - Percent) / 100.0;
    auto ch = [f](int c) { return int(c * f); };
    return Color32(ch(RedComponent(Color)), ch(GreenComponent(Color)), ch(BlueComponent(Color)));
}

namespace {
// BlendToward with one factor and target, tabulated per channel value: the
// frame blends thousands of pixels with the same few factors.
struct BlendTable {
    quint8 r[256], g[256], b[256];
    BlendTable(TColor32 target, double factor) {
        for (int c = 0; c < 256; ++c) {
            const TColor32 v = BlendToward(Color32(c, c, c), target, factor);
            r[c] = quint8(RedComponent(v));
            g[c] = quint8(GreenComponent(v));
            b[c] = quint8(BlueComponent(v));
        }
    }
    TColor32 operator()(TColor32 c) const {
        return Color32(r[RedComponent(c)], g[GreenComponent(c)], b[BlueComponent(c)]);
    }
};
} // namespace

void Emboss(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, int Width, TColor32 Color, bool Sunken) {
    const int W = Bitmap.Width(), H = Bitmap.Height();
    auto factor = [&](int i) { return Sunken ? double(i) / Width - 1 : 1 - double(i) / Width; };
    // Pixels xa..xb of row y, clipped to the bitmap.
    auto blendRow = [&](int y, int xa, int xb, const BlendTable& t) {
        if (unsigned(y) >= unsigned(H)) return;
        xa = std::max(xa, 0);
        xb = std::min(xb, W - 1);
        TColor32* row = Bitmap.ScanLine(y);
        for (int x = xa; x <= xb; ++x)
            row[x] = t(row[x]);
    };
    for (int i = 0; i < Width; ++i) {
        if (X2 - X1 - 2 * i - 2 < 0) continue;
        const double f = factor(i);
        blendRow(Y1 + i, X1 + i, X2 - i - 2, BlendTable(Color, f));
        blendRow(Y2 - 1 - i, X1 + i + 1, X2 - i - 1, BlendTable(Color, -f));
    }
    // Columns after the rows of all rings.
    for (int i = 0; i < Width; ++i) {
        if (Y2 - Y1 - 2 * i - 3 < 0) continue;
        const double f = factor(i);
        const BlendTable light(Color, f), dark(Color, -f);
        const int left = X1 + i, right = X2 - 1 - i;
        const bool leftIn = unsigned(left) < unsigned(W), rightIn = unsigned(right) < unsigned(W);
        const int ya = std::max(Y1 + i + 1, 0), yb = std::min(Y2 - i - 2, H - 1);
        for (int y = ya; y <= yb; ++y) {
            TColor32* row = Bitmap.ScanLine(y);
            if (leftIn) row[left] = light(row[left]);
            if (rightIn) row[right] = dark(row[right]);
        }
    }
}

QImage Bitmap32ToBitmap(const TBitmap32& Bitmap) {
    if (Bitmap.Empty()) return {};
    return Bitmap.Image().convertToFormat(QImage::Format_RGB888);
}
