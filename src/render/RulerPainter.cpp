#include "render/RulerPainter.h"

#include "render/CommonFunctions.h"

#include <cmath>

ScaleLayout ComputeScaleLayout(const RulerPaintParams& p, int W, int H) {
    ScaleLayout out;
    if (!p.ScaleShow || !(p.PixelsPerUnit > 0)) return out;
    const StepSet steps = ChooseSteps(p.PixelsPerUnit, p.Inches);
    int L = (p.Rotated ? H : W) - 5;
    int S = 1;
    if (!p.NoOffset) {
        S = 0;
        L -= 35;
    }
    auto count = [&](double step) {
        const double n = std::trunc(L / p.PixelsPerUnit / step);
        // A huge count cannot fit on any ruler; cap it to the ruler's pixels.
        return n > L + 1.0 ? L + 1 : int(n);
    };
    const struct {
        double step;
        int length;
    } levels[] = {{steps.ShortStep, 8}, {steps.MediumStep, 12}, {steps.LongStep, 16}};
    for (const auto& lv : levels) {
        const int n = count(lv.step);
        for (int i = S; i <= n; ++i)
            out.Ticks.push_back({RoundEven(i * p.PixelsPerUnit * lv.step), lv.length});
    }
    const int n = count(steps.NumberStep);
    for (int i = S; i <= n; ++i)
        out.Numbers.push_back(
            {FormatScaleNumber(i * steps.NumberStep), RoundEven(i * p.PixelsPerUnit * steps.NumberStep)});
    return out;
}

QFont RulerNumberFont() {
    static const QFont font = BitmapFont(QStringLiteral("Tahoma"), 14, true);
    return font;
}

void DrawTickMark(TBitmap32& bmp, const RulerPaintParams& p, int Position, int Length) {
    const int W = bmp.Width(), H = bmp.Height();
    const int pos = Position + ZeroOffset(p);
    const TColor32 light = p.Highlight;
    const TColor32 dark = DarkenColor(p.Shadow, 20);
    if (p.Rotated) {
        if (p.Right) {
            bmp.Line(W - 1, pos, W - 1 - Length, pos, light);
            bmp.Line(W - 1, pos - 1, W - 1 - Length, pos - 1, dark);
        } else {
            bmp.Line(0, pos, Length, pos, light);
            bmp.Line(0, pos - 1, Length, pos - 1, dark);
        }
    } else if (p.Down) {
        bmp.Line(pos, H - 1, pos, H - 1 - Length, light);
        bmp.Line(pos - 1, H - 1, pos - 1, H - 1 - Length, dark);
    } else {
        bmp.Line(pos, 0, pos, Length, light);
        bmp.Line(pos - 1, 0, pos - 1, Length, dark);
    }
}

bool DrawNumber(TBitmap32& bmp, const RulerPaintParams& p, const QString& Text, int Position, int Offset) {
    const int W = bmp.Width(), H = bmp.Height();
    const int LogoSpace = p.HideLogo ? 0 : p.LogoWidth + 5;
    int Z = ZeroOffsetPixels;
    if (p.NoOffset) {
        if (Text == QLatin1String("0")) return false;
        Z = 0;
    }
    bmp.SetFont(RulerNumberFont());
    const int hw = bmp.TextWidth(Text) / 2;
    const int hh = bmp.TextHeight(Text) / 2;
    const TColor32 light = TextHighlightColor(p.Highlight);
    const TColor32 dark = TextShadowColor();
    if (p.Rotated) {
        if (!(Position < H - Z - LogoSpace - hh - 15)) return false;
        if (p.Left) {
            bmp.RenderText(Offset + 1, Z + Position - hh + 1, Text, light);
            bmp.RenderText(Offset, Z + Position - hh, Text, dark);
        } else {
            bmp.RenderText(W - Offset - 2 * hw + 2, Z + Position - hh + 1, Text, light);
            bmp.RenderText(W - Offset - 2 * hw + 1, Z + Position - hh, Text, dark);
        }
    } else {
        if (!(Position < W - Z - LogoSpace - hw - 15)) return false;
        if (p.Up) {
            bmp.RenderText(Position + Z - hw + 1, Offset - 1, Text, light);
            bmp.RenderText(Position + Z - hw, Offset - 2, Text, dark);
        } else {
            bmp.RenderText(Position + Z - hw + 1, H - 2 * hh - Offset + 2, Text, light);
            bmp.RenderText(Position + Z - hw, H - 2 * hh - Offset + 1, Text, dark);
        }
    }
    return true;
}

void DrawScale(TBitmap32& bmp, const RulerPaintParams& p) {
    const ScaleLayout layout = ComputeScaleLayout(p, bmp.Width(), bmp.Height());
    for (const Tick& t : layout.Ticks)
        DrawTickMark(bmp, p, t.Position, t.Length);
    for (const ScaleNumber& n : layout.Numbers)
        DrawNumber(bmp, p, n.Text, n.Position, NumberOffset);
}

void PaintRulerImage(TBitmap32& bmp, const RulerPaintParams& p) {
    GradientFill(bmp, p.Shadow, DarkenColor(p.Highlight, 15), p.Rotated);
    if (p.Embossed) Emboss(bmp, 0, 0, bmp.Width(), bmp.Height(), 5, p.Highlight, false);
    DrawScale(bmp, p);
}

QRectF LogoLocation(bool rotated, int formW, int formH, int w, int h) {
    int left, top;
    if (rotated) {
        left = (formW - w) / 2;
        top = formH - h - 20;
    } else {
        top = (formH - h) / 2;
        left = formW - w - 20;
    }
    return QRectF(left, top, w, h);
}

void PaintRulerDrawing(TBitmap32& ruler, BitmapLayer& logoLayer, const QImage& logo,
                       const RulerPaintParams& p) {
    logoLayer.Bitmap.Assign(logo);
    logoLayer.Visible = !p.HideLogo;
    logoLayer.Cursor = logoLayer.Visible ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (p.Rotated) logoLayer.Bitmap.Rotate90();
    logoLayer.Location = LogoLocation(p.Rotated, ruler.Width(), ruler.Height(), logoLayer.Bitmap.Width(),
                                      logoLayer.Bitmap.Height());
    PaintRulerImage(ruler, p);
}
