#include "render/CommonFunctions.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The channel arithmetic below truncates toward zero, as the conversion of a
// double to int does; no call to the maths library per pixel.

namespace {
// Sets n pixels from p on to c. Blocks of eight equal stores become vector
// stores at the -O2 the program is built with; a plain loop, std::fill
// included, stays one 4-byte store per pixel there.
void FillPixels(TColor32* p, qsizetype n, TColor32 c) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            p[i + k] = c;
    for (; i < n; ++i)
        p[i] = c;
}
} // namespace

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
    if (!Vertical) {
        // Every row is one colour.
        for (int y = 0; y < H; ++y)
            FillPixels(Bitmap.ScanLine(y), W, band[size_t(y)]);
        return;
    }
    // Every row is the band: copy it into the first row, then double the
    // filled rows with each copy up to a block of about 16 KiB, and repeat
    // that block. A tall bitmap of short rows takes a few hundred copies
    // rather than one per row, and each is small enough to be written
    // through the cache, where the frame and the scale are drawn next (the C
    // library writes large copies past the cache).
    const size_t rowBytes = size_t(W) * sizeof(TColor32);
    auto* first = reinterpret_cast<uchar*>(Bitmap.ScanLine(0));
    Bitmap.ScanLine(H - 1);                                 // all rows are drawn on
    const qsizetype stride = Bitmap.Image().bytesPerLine(); // once the rows are our own
    std::memcpy(first, band.data(), rowBytes);
    const int blockRows = std::max(1, int(16384 / stride));
    for (int done = 1; done < H;) {
        const int rows = std::min({done, blockRows, H - done});
        // rows full rows but the last one's padding, which may lie past the bitmap.
        std::memcpy(first + done * stride, first, size_t(rows - 1) * size_t(stride) + rowBytes);
        done += rows;
    }
}

namespace {
// One channel of BlendToward; Factor is already clamped.
int BlendChannel(int c, int t, double Factor) {
    if (Factor < 0) return c + int(c * Factor);
    if (Factor > 0) return c + int(Factor * (t - c));
    return c;
}
} // namespace

TColor32 BlendToward(TColor32 Color, TColor32 Target, double Factor) {
    Factor = std::clamp(Factor, -1.0, 1.0);
    return Color32(BlendChannel(RedComponent(Color), RedComponent(Target), Factor),
                   BlendChannel(GreenComponent(Color), GreenComponent(Target), Factor),
                   BlendChannel(BlueComponent(Color), BlueComponent(Target), Factor));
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
        factor = std::clamp(factor, -1.0, 1.0);
        auto tabulate = [factor](quint8* out, int t) {
            for (int c = 0; c < 256; ++c)
                out[c] = quint8(BlendChannel(c, t, factor));
        };
        // Channels toward the same value (any value when darkening) share a column.
        const int tr = RedComponent(target), tg = GreenComponent(target), tb = BlueComponent(target);
        tabulate(r, tr);
        if (factor <= 0 || tg == tr)
            std::memcpy(g, r, sizeof g);
        else
            tabulate(g, tg);
        if (factor <= 0 || tb == tr)
            std::memcpy(b, r, sizeof b);
        else if (tb == tg)
            std::memcpy(b, g, sizeof b);
        else
            tabulate(b, tb);
    }
    TColor32 operator()(TColor32 c) const {
        return Color32(r[RedComponent(c)], g[GreenComponent(c)], b[BlueComponent(c)]);
    }
};

// A table with its last answer: the frame runs along rows and columns of
// one colour.
struct LastBlend {
    const BlendTable* table;
    TColor32 in = 0, out = (*table)(0);
    TColor32 operator()(TColor32 c) {
        if (c != in) {
            in = c;
            out = (*table)(c);
        }
        return out;
    }
};

// How many pixels from p on, at most n, equal v. Blocks of eight are
// compared at once (vector code at -O2).
qsizetype RunLength(const TColor32* p, qsizetype n, TColor32 v) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        TColor32 diff = 0;
        for (int k = 0; k < 8; ++k)
            diff |= p[i + k] ^ v;
        if (diff) break;
    }
    while (i < n && p[i] == v)
        ++i;
    return i;
}
} // namespace

void Emboss(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, int Width, TColor32 Color, bool Sunken) {
    const int W = Bitmap.Width(), H = Bitmap.Height();
    if (W == 0 || H == 0 || Width <= 0) return;
    auto factor = [&](int i) { return Sunken ? double(i) / Width - 1 : 1 - double(i) / Width; };
    // Each ring's tables, made once for its rows and its columns.
    std::vector<BlendTable> light, dark;
    light.reserve(size_t(Width));
    dark.reserve(size_t(Width));
    for (int i = 0; i < Width; ++i) {
        if (X2 - X1 - 2 * i - 2 < 0 && Y2 - Y1 - 2 * i - 3 < 0) break; // no inner ring has any either
        light.emplace_back(Color, factor(i));
        dark.emplace_back(Color, -factor(i));
    }
    const int rings = int(light.size());
    // Pixels xa..xb of row y, clipped to the bitmap, a run of one colour at a time.
    auto blendRow = [&](int y, int xa, int xb, const BlendTable& t) {
        if (unsigned(y) >= unsigned(H)) return;
        xa = std::max(xa, 0);
        xb = std::min(xb, W - 1);
        TColor32* row = Bitmap.ScanLine(y);
        for (int x = xa; x <= xb;) {
            const TColor32 c = row[x];
            const qsizetype n = 1 + RunLength(row + x + 1, xb - x, c);
            FillPixels(row + x, n, t(c));
            x += int(n);
        }
    };
    for (int i = 0; i < rings; ++i) {
        if (X2 - X1 - 2 * i - 2 < 0) continue;
        blendRow(Y1 + i, X1 + i, X2 - i - 2, light[size_t(i)]);
        blendRow(Y2 - 1 - i, X1 + i + 1, X2 - i - 1, dark[size_t(i)]);
    }
    // Columns after the rows of all rings. Each pixel is passed through the
    // same blends in the same order as ring by ring, column by column, but
    // the bitmap is walked down once.
    struct Column {
        int x, ya, yb;
        LastBlend blend;
    };
    std::vector<Column> columns;
    for (int i = 0; i < rings; ++i) {
        if (Y2 - Y1 - 2 * i - 3 < 0) continue;
        const int ya = std::max(Y1 + i + 1, 0), yb = std::min(Y2 - i - 2, H - 1);
        if (ya > yb) continue;
        const int left = X1 + i, right = X2 - 1 - i;
        if (unsigned(left) < unsigned(W)) columns.push_back({left, ya, yb, {&light[size_t(i)]}});
        if (unsigned(right) < unsigned(W)) columns.push_back({right, ya, yb, {&dark[size_t(i)]}});
    }
    if (columns.empty()) return;
    int top = H, bottom = -1;
    for (const Column& c : columns) {
        top = std::min(top, c.ya);
        bottom = std::max(bottom, c.yb);
    }
    TColor32* row = Bitmap.ScanLine(top);
    Bitmap.ScanLine(bottom);
    const qsizetype stride = Bitmap.Image().bytesPerLine() / qsizetype(sizeof(TColor32));
    for (int y = top; y <= bottom; ++y, row += stride)
        for (Column& c : columns)
            if (y >= c.ya && y <= c.yb) row[c.x] = c.blend(row[c.x]);
}

QImage Bitmap32ToBitmap(const TBitmap32& Bitmap) {
    if (Bitmap.Empty()) return {};
    return Bitmap.Image().convertToFormat(QImage::Format_RGB888);
}
