#pragma once

#include "render/ScaleModel.h"
#include "render/TBitmap32.h"

#include <QVector>

// Everything the ruler picture depends on, read from the menu items and the
// module state by TfrmRuler::PaintRuler.
struct RulerPaintParams {
    bool Rotated = false;   // menuRotate
    bool ScaleShow = false; // menuScaleShow
    bool Inches = false;    // menuIN
    bool Up = true;         // menuUp
    bool Down = false;      // menuDown
    bool Right = true;      // menuRight
    bool Left = false;      // menuLeft
    bool NoOffset = false;  // menuNoOffset
    bool HideLogo = false;  // menuHideLogo
    bool Embossed = true;   // MenuEmbossed
    double PixelsPerUnit = 1.0;
    TColor32 Highlight = 0xFFFFFFFF;
    TColor32 Shadow = 0xFF808080;
    int LogoWidth = 101; // of the logo as drawn (at Scale)
    // The interface scale (platform/UiScale.h): marks, numbers, frame and
    // logo are drawn this many times larger; positions on the scale stay
    // in device pixels.
    double Scale = 1.0;
};

constexpr int ZeroOffsetPixels = 20;
constexpr int NumberOffset = 20;

inline int ZeroOffset(const RulerPaintParams& p) {
    return p.NoOffset ? 0 : ZeroOffsetPixels;
}

struct Tick {
    int Position; // pixels from the scale's zero
    int Length;   // 8, 12 or 16 at 1x, times the scale
    bool operator==(const Tick&) const = default;
};
struct ScaleNumber {
    QString Text;
    int Position;
    bool operator==(const ScaleNumber&) const = default;
};
struct ScaleLayout {
    QVector<Tick> Ticks;          // in drawing order: short, medium, long
    QVector<ScaleNumber> Numbers; // every number asked for; DrawNumber may still skip some
};

// Which marks and numbers the scale has for a ruler of W x H pixels.
ScaleLayout ComputeScaleLayout(const RulerPaintParams& p, int W, int H);

// The font of the numbers, which the information line (with the families of
// the language in use) and the magnifiers' read-outs share: Tahoma bold, 14
// pixels at scale 1.
QFont RulerNumberFont(double s = 1.0);

// The logo picture as drawn at scale s: pixels repeated at whole scales,
// smoothed between them (the picture has no larger source).
QImage ScaledLogo(const QImage& logo, double s);

void DrawTickMark(TBitmap32& bmp, const RulerPaintParams& p, int Position, int Length);
// Returns whether the number was drawn (it is left out near the logo and the far end).
bool DrawNumber(TBitmap32& bmp, const RulerPaintParams& p, const QString& Text, int Position, int Offset);
void DrawScale(TBitmap32& bmp, const RulerPaintParams& p);

// Gradient, frame and scale: the whole ruler picture but the layers.
void PaintRulerImage(TBitmap32& bmp, const RulerPaintParams& p);

// The drawing part of a repaint: the logo layer (copied afresh from the
// logo picture, turned for a rotated ruler, placed, shown or hidden) and the
// ruler picture.
void PaintRulerDrawing(TBitmap32& ruler, BitmapLayer& logoLayer, const QImage& logo,
                       const RulerPaintParams& p);

// Where the logo layer goes on a ruler window of formW x formH for a logo
// bitmap of w x h (already turned for a rotated ruler).
QRectF LogoLocation(bool rotated, int formW, int formH, int w, int h, double s = 1.0);
