#include "render/CommonFunctions.h"

#include <algorithm>
#include <cmath>

void GradientFill(TBitmap32& Bitmap, TColor32 EdgeColor, TColor32 CenterColor, bool Vertical) {
    const int W = Bitmap.Width(), H = Bitmap.Height();
    const int half = (Vertical ? W : H) / 2;
    if (half < 1) return;
    auto channel = [half](int i, int edge, int center) {
        return edge - int(std::trunc(double(i) * double(edge - center) / double(half)));
    };
    for (int i = 0; i <= half; ++i) {
        const TColor32 c =
            Color32(channel(i, RedComponent(EdgeColor), RedComponent(CenterColor)),
                    channel(i, GreenComponent(EdgeColor), GreenComponent(CenterColor)),
                    channel(i, BlueComponent(EdgeColor), BlueComponent(CenterColor)));
        if (Vertical) {
            Bitmap.Line(i, 0, i, H, c);
            Bitmap.Line(W - 1 - i, 0, W - 1 - i, H, c);
        } else {
            Bitmap.Line(0, i, W, i, c);
            Bitmap.Line(0, H - 1 - i, W, H - 1 - i, c);
        }
    }
}

TColor32 BlendToward(TColor32 Color, TColor32 Target, double Factor) {
    Factor = std::clamp(Factor, -1.0, 1.0);
    auto ch = [Factor](int c, int t) {
        if (Factor < 0) return c + int(std::trunc(c * Factor));
        if (Factor > 0) return c + int(std::trunc(Factor * (t - c)));
        return c;
    };
    return Color32(ch(RedComponent(Color), RedComponent(Target)), ch(GreenComponent(Color), GreenComponent(Target)),
                   ch(BlueComponent(Color), BlueComponent(Target)));
}

TColor32 DarkenColor(TColor32 Color, int Percent) {
    const double f = Percent >= 100 ? 0.0 : Percent <= 0 ? 1.0 : (100 - Percent) / 100.0;
    auto ch = [f](int c) { return int(std::trunc(c * f)); };
    return Color32(ch(RedComponent(Color)), ch(GreenComponent(Color)), ch(BlueComponent(Color)));
}

void Emboss(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, int Width, TColor32 Color, bool Sunken) {
    auto blend = [&](int x, int y, double f) { Bitmap.SetPixel(x, y, BlendToward(Bitmap.Pixel(x, y), Color, f)); };
    auto factor = [&](int i) { return Sunken ? double(i) / Width - 1 : 1 - double(i) / Width; };
    for (int i = 0; i < Width; ++i) {
        if (X2 - X1 - 2 * i - 2 < 0) continue;
        const double f = factor(i);
        for (int x = X1 + i; x <= X2 - i - 2; ++x) blend(x, Y1 + i, f);
        for (int x = X1 + i + 1; x <= X2 - i - 1; ++x) blend(x, Y2 - 1 - i, -f);
    }
    for (int i = 0; i < Width; ++i) {
        if (Y2 - Y1 - 2 * i - 3 < 0) continue;
        const double f = factor(i);
        for (int y = Y1 + i + 1; y <= Y2 - i - 2; ++y) {
            blend(X1 + i, y, f);
            blend(X2 - 1 - i, y, -f);
        }
    }
}

QImage Bitmap32ToBitmap(const TBitmap32& Bitmap) {
    if (Bitmap.Empty()) return {};
    return Bitmap.Image().convertToFormat(QImage::Format_RGB888);
}
