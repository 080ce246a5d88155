#include "render/RulerPainter.h"

#include "platform/UiScale.h"
#include "render/CommonFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The text of i × step. A ruler formats the same few hundred numbers on
// every paint, and formatting a double costs more than the rest of the
// layout: the texts of the last step are kept.
QString NumberText(double step, int i) {
    // Each thread has its own cache, so no lock is needed.
    thread_local double keptStep = 0;
    thread_local QVector<QString> kept;
    if (step != keptStep) {
        kept.clear();
        keptStep = step;
    }
    if (i < 0) return FormatScaleNumber(i * step);
    // Fills every index up to i, so that an index is always its multiple: with step 0.5 and an
    // empty cache, i = 3 adds the texts of 0, 0.5, 1 and 1.5 and returns the last.
    while (kept.size() <= i)
        kept.push_back(FormatScaleNumber(int(kept.size()) * step));
    return kept[i];
}
} // namespace

ScaleLayout ComputeScaleLayout(const RulerPaintParams& p, int W, int H) {
    ScaleLayout out;
    if (!p.ScaleShow || !(p.PixelsPerUnit > 0)) return out;
    const StepSet steps = ChooseSteps(p.PixelsPerUnit, p.Inches);
    int L = (p.Rotated ? H : W) - ScalePx(5, p.Scale);
    int S = 1;
    if (!p.NoOffset) {
        S = 0;
        L -= ScalePx(35, p.Scale);
    }
    auto count = [&](double step) {
        const double n = std::trunc(L / p.PixelsPerUnit / step);
        // A huge count cannot fit on any ruler; cap it to the ruler's pixels.
        return n > L + 1.0 ? L + 1 : int(n);
    };
    const struct {
        double step;
        int length;
    } levels[] = {{steps.ShortStep, ScalePx(8, p.Scale)},
                  {steps.MediumStep, ScalePx(12, p.Scale)},
                  {steps.LongStep, ScalePx(16, p.Scale)}};
    for (const auto& lv : levels) {
        const int n = count(lv.step);
        for (int i = S; i <= n; ++i)
            out.Ticks.push_back({RoundEven(i * p.PixelsPerUnit * lv.step), lv.length});
    }
    const int n = count(steps.NumberStep);
    for (int i = S; i <= n; ++i)
        out.Numbers.push_back(
            {NumberText(steps.NumberStep, i), RoundEven(i * p.PixelsPerUnit * steps.NumberStep)});
    return out;
}

QFont RulerNumberFont(double s) {
    static const QFont font = BitmapFont(QStringLiteral("Tahoma"), 14, true);
    if (s == 1.0) return font;
    thread_local double keptScale = 0;
    thread_local QFont kept;
    if (s != keptScale) {
        kept = BitmapFont(QStringLiteral("Tahoma"), ScalePx(14, s), true);
        keptScale = s;
    }
    return kept;
}

QImage ScaledLogo(const QImage& logo, double s) {
    if (s == 1.0 || logo.isNull()) return logo;
    const QSize size(ScalePx(logo.width(), s), ScalePx(logo.height(), s));
    const bool whole = s == std::floor(s);
    return logo.scaled(size, Qt::IgnoreAspectRatio,
                       whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

namespace {
// Draws tick marks straight into the bitmap's rows. A tick is two lines of
// a few pixels, fewer than the set-up of a call of TBitmap32::Line costs;
// the lines are clipped and leave out their last point as Line does. The
// rows are taken once for ticks up to MaxLength long.
class TickPainter {
  public:
    TickPainter(TBitmap32& bmp, const RulerPaintParams& p, int MaxLength, int FirstPosition, int LastPosition)
        : p(p), W(bmp.Width()), H(bmp.Height()), light(p.Highlight), dark(DarkenColor(p.Shadow, 20)),
          thick(std::max(1, ScalePx(1, p.Scale))) {
        if (W == 0 || H == 0 || MaxLength <= 0) return;
        // The rows the ticks may touch.
        int top, bottom;
        if (p.Rotated) {
            top = FirstPosition + ZeroOffset(p) - thick;
            bottom = LastPosition + ZeroOffset(p) + thick - 1;
        } else if (p.Down) {
            top = H - MaxLength;
            bottom = H - 1;
        } else {
            top = 0;
            bottom = MaxLength - 1;
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, H - 1);
        if (top > bottom) return;
        TColor32* first = bmp.ScanLine(top);
        bmp.ScanLine(bottom);
        stride = bmp.Image().bytesPerLine() / qsizetype(sizeof(TColor32));
        origin = first - top * stride;
    }

    void Draw(int Position, int Length) {
        if (!origin) return;
        // A light line on the mark's place and a dark one before it, each
        // as many pixels wide as the scale makes one.
        const int pos = Position + ZeroOffset(p);
        for (int k = 0; k < thick; ++k) {
            const int a = pos + k, b = pos - 1 - k;
            if (p.Rotated) {
                if (p.Right) {
                    row(a, W - 1, W - 1 - Length, light);
                    row(b, W - 1, W - 1 - Length, dark);
                } else {
                    row(a, 0, Length, light);
                    row(b, 0, Length, dark);
                }
            } else if (p.Down) {
                column(a, H - 1, H - 1 - Length, light);
                column(b, H - 1, H - 1 - Length, dark);
            } else {
                column(a, 0, Length, light);
                column(b, 0, Length, dark);
            }
        }
    }

  private:
    // The line from (x1, y) to (x2, y), the last point left out.
    void row(int y, int x1, int x2, TColor32 c) {
        // The unsigned comparison rejects negative rows as well. A line of no length must stop
        // here, or b would become x2 + 1 and two pixels would be set.
        if (unsigned(y) >= unsigned(H) || x1 == x2) return;
        // Drops x2 whichever way the line runs: 49 to 41 sets 42..49, and 0 to 8 sets 0..7.
        int a = x1, b = x2 > x1 ? x2 - 1 : x2 + 1;
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, W - 1);
        TColor32* r = origin + y * stride;
        for (int x = a; x <= b; ++x)
            r[x] = c;
    }
    // The line from (x, y1) to (x, y2), the last point left out.
    void column(int x, int y1, int y2, TColor32 c) {
        if (unsigned(x) >= unsigned(W) || y1 == y2) return;
        int a = y1, b = y2 > y1 ? y2 - 1 : y2 + 1;
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, H - 1);
        TColor32* q = origin + a * stride + x;
        for (int y = a; y <= b; ++y, q += stride)
            *q = c;
    }

    const RulerPaintParams& p;
    const int W, H;
    const TColor32 light, dark;
    const int thick;            // pixels of each line
    TColor32* origin = nullptr; // row 0 of the bitmap
    qsizetype stride = 0;       // pixels from one row to the next
};
} // namespace

namespace {
// The marks of a horizontal ruler, row by row: each row is written once from
// left to right, with the marks in their drawing order, so every pixel ends
// as TickPainter leaves it, without walking down each mark's column (which
// touches one pixel in each row's cache line, more so on a thicker ruler).
void DrawColumnTicks(TBitmap32& bmp, const RulerPaintParams& p, const QVector<Tick>& ticks, int maxLength) {
    const int W = bmp.Width(), H = bmp.Height();
    if (W == 0 || H == 0 || maxLength <= 0) return;
    const TColor32 light = p.Highlight, dark = DarkenColor(p.Shadow, 20);
    const int thick = std::max(1, ScalePx(1, p.Scale)), zero = ZeroOffset(p);
    qsizetype from = 0;
    for (int d = 0; d < std::min(maxLength, H); ++d) {
        // Distance d from the scale's edge: row d from the top, or from the bottom.
        TColor32* r = bmp.ScanLine(p.Down ? H - 1 - d : d);
        // The marks come short, medium, long: those longer than d are the
        // last ones.
        while (from < ticks.size() && std::abs(ticks[from].Length) <= d)
            ++from;
        for (qsizetype i = from; i < ticks.size(); ++i) {
            const Tick& t = ticks[i];
            const int pos = t.Position + zero;
            for (int k = 0; k < thick; ++k) {
                if (unsigned(pos + k) < unsigned(W)) r[pos + k] = light;
                if (unsigned(pos - 1 - k) < unsigned(W)) r[pos - 1 - k] = dark;
            }
        }
    }
}
} // namespace

void DrawTickMark(TBitmap32& bmp, const RulerPaintParams& p, int Position, int Length) {
    TickPainter(bmp, p, std::abs(Length), Position, Position).Draw(Position, Length);
}

bool DrawNumber(TBitmap32& bmp, const RulerPaintParams& p, const QString& Text, int Position, int Offset) {
    const int W = bmp.Width(), H = bmp.Height();
    const double s = p.Scale;
    const int LogoSpace = p.HideLogo ? 0 : p.LogoWidth + ScalePx(5, s);
    int Z = ZeroOffsetPixels;
    if (p.NoOffset) {
        if (Text == QLatin1String("0")) return false;
        Z = 0;
    }
    bmp.SetFont(RulerNumberFont(s));
    const int one = std::max(1, ScalePx(1, s)), two = ScalePx(2, s), margin = ScalePx(15, s);
    const int hw = bmp.TextWidth(Text) / 2;
    const int hh = bmp.TextHeight(Text) / 2;
    const TColor32 light = TextHighlightColor(p.Highlight);
    const TColor32 dark = TextShadowColor();
    if (p.Rotated) {
        if (!(Position < H - Z - LogoSpace - hh - margin)) return false;
        if (p.Left) {
            bmp.RenderText(Offset + one, Z + Position - hh + one, Text, light);
            bmp.RenderText(Offset, Z + Position - hh, Text, dark);
        } else {
            bmp.RenderText(W - Offset - 2 * hw + two, Z + Position - hh + one, Text, light);
            bmp.RenderText(W - Offset - 2 * hw + one, Z + Position - hh, Text, dark);
        }
    } else {
        if (!(Position < W - Z - LogoSpace - hw - margin)) return false;
        if (p.Up) {
            bmp.RenderText(Position + Z - hw + one, Offset - one, Text, light);
            bmp.RenderText(Position + Z - hw, Offset - two, Text, dark);
        } else {
            bmp.RenderText(Position + Z - hw + one, H - 2 * hh - Offset + two, Text, light);
            bmp.RenderText(Position + Z - hw, H - 2 * hh - Offset + one, Text, dark);
        }
    }
    return true;
}

void DrawScale(TBitmap32& bmp, const RulerPaintParams& p) {
    const ScaleLayout layout = ComputeScaleLayout(p, bmp.Width(), bmp.Height());
    if (!layout.Ticks.isEmpty()) {
        int maxLength = 0, first = layout.Ticks.first().Position, last = first;
        for (const Tick& t : layout.Ticks) {
            maxLength = std::max(maxLength, std::abs(t.Length));
            first = std::min(first, t.Position);
            last = std::max(last, t.Position);
        }
        // Lengths grow along the list (see ComputeScaleLayout); the rows of a
        // thicker ruler are written one by one.
        if (p.Rotated || p.Scale == 1.0) {
            TickPainter ticks(bmp, p, maxLength, first, last);
            for (const Tick& t : layout.Ticks)
                ticks.Draw(t.Position, t.Length);
        } else {
            DrawColumnTicks(bmp, p, layout.Ticks, maxLength);
        }
    }
    for (const ScaleNumber& n : layout.Numbers)
        DrawNumber(bmp, p, n.Text, n.Position, ScalePx(NumberOffset, p.Scale));
}

void PaintRulerImage(TBitmap32& bmp, const RulerPaintParams& p) {
    GradientFill(bmp, p.Shadow, DarkenColor(p.Highlight, 15), p.Rotated);
    if (p.Embossed) Emboss(bmp, 0, 0, bmp.Width(), bmp.Height(), ScalePx(5, p.Scale), p.Highlight, false);
    DrawScale(bmp, p);
}

QRectF LogoLocation(bool rotated, int formW, int formH, int w, int h, double s) {
    int left, top;
    const int end = ScalePx(20, s);
    if (rotated) {
        left = (formW - w) / 2;
        top = formH - h - end;
    } else {
        top = (formH - h) / 2;
        left = formW - w - end;
    }
    return QRectF(left, top, w, h);
}

void PaintRulerDrawing(TBitmap32& ruler, BitmapLayer& logoLayer, const QImage& logo,
                       const RulerPaintParams& p) {
    logoLayer.Bitmap.Assign(ScaledLogo(logo, p.Scale));
    logoLayer.Visible = !p.HideLogo;
    logoLayer.Cursor = logoLayer.Visible ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (p.Rotated) logoLayer.Bitmap.Rotate90();
    logoLayer.Location = LogoLocation(p.Rotated, ruler.Width(), ruler.Height(), logoLayer.Bitmap.Width(),
                                      logoLayer.Bitmap.Height(), p.Scale);
    PaintRulerImage(ruler, p);
}
