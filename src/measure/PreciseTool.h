#pragma once

// The rules of the precise measuring tool as pure functions: window sizes,
// the magnified source square and its enlargement, where a magnifier and its
// target may go, the read-outs and the crosshair's aim.
#include "model/MonitorTable.h"
#include "model/RulerMenu.h"
#include "render/TBitmap32.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QVector>
#include <array>

// The magnified area of a magnifier's image: left and top inclusive, right
// and bottom exclusive.
struct ZoomArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const ZoomArea&) const = default;
};

// A magnifier of the given size: W x H with H = W - 90, and ZoomRect, the
// square at 5, 5 that leaves a strip of 90 pixels on the right for the
// read-outs.
struct ZoomWindowSize {
    int W = 0, H = 0;
    ZoomArea ZoomRect;
};
ZoomWindowSize ZoomSizeOf(ZoomSize size);

// The screen square that a refresh copies: centred on the target pixel,
// (ZoomRect side) div (2 x zoom) pixels on each side of it.
QRect ZoomSourceRect(QPoint target, const ZoomArea& zoomRect, int zoom);
// The zoom factor while no zoom item is checked.
inline constexpr int DefaultZoomFactor = 5;

// The source picture stretched onto ZoomRect by repeating pixels: pixel x of
// the area shows source column x * source width / area width (likewise for
// rows). A null source leaves the area alone.
void StretchIntoZoomRect(TBitmap32& bitmap, const ZoomArea& zoomRect, const QImage& source);

// The centre lines through ZoomRect in the guide colour, replacing the pixels:
// row (top + bottom) div 2 and column (left + right) div 2. A guide colour
// without alpha (before the first blink) draws black.
void DrawCentreLines(TBitmap32& bitmap, const ZoomArea& zoomRect, TColor32 guideColor);

// The magnifier's background: the ruler's gradient in horizontal bands and,
// when embossed, a raised frame around the window and a sunken one around
// ZoomRect.
void PaintZoomBackground(TBitmap32& bitmap, const ZoomArea& zoomRect, TColor32 highlight, TColor32 shadow,
                         bool embossed);

// Where a magnifier of the given size goes when proposed at `proposed`, so
// that its target (ten pixels beyond the corner `targetCorner`) stays on the
// monitor: left-hand targets keep 10 pixels from the left edge, upper targets
// 10 from the top, and the window itself stays on the monitor.
QPoint RepositionZoomPos(QPoint proposed, QSize window, int targetCorner, const TMonitorArea& monitor);

// The crosshair window is 11 x 11 and centred on the target pixel.
inline constexpr int CrossHairSize = 11;
inline constexpr int CrossHairCentre = 5;

// Top-left corner of the crosshair for a magnifier window and its target
// corner (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left): the
// target lies ten pixels out from the window on each axis.
QPoint CrossHairPos(const QRect& window, int targetCorner);

// Where a magnifier locked to the ruler goes: centred across the ruler's
// thickness, keeping its place along the ruler.
QPoint LockedZoomPos(const QRect& zoom, const QRect& ruler, bool rotated);

// The first place of a magnifier: centred over the ruler, never left of or
// above 0.
QPoint FirstZoomPos(QSize zoom, const QRect& ruler);

// The proposed place during a drag: the pointer less the grab point; locked
// to the ruler the window only slides along it.
QPoint ZoomDragPos(QPoint cursor, QPoint grab, QPoint current, bool locked, bool rotated);

// The step of an arrow key on a magnifier (1, or 5/10/20 with Shift/Ctrl/Alt
// alone); locked to the ruler the step across the ruler is dropped.
QPoint ZoomKeyStep(int key, Qt::KeyboardModifiers modifiers, bool locked, bool rotated);

// --- read-outs ------------------------------------------------------------

// A distance in the ruler's unit: no decimals for pixels or from 1000 on, one
// from 100, two from 10, three below; always a full stop.
QString FormatDistance(double value, bool pixels);

// The angle of the line between the points in degrees (0 to 90); 90 when the
// horizontal distance is zero, also for coinciding points.
double ReadOutAngle(double dX, double dY);

struct ReadOutRow {
    QString label, value;
    bool operator==(const ReadOutRow&) const = default;
};
using ReadOutRows = std::array<ReadOutRow, 6>;

// The six rows of one magnifier: its own point's X and Y, then dX, dY, D and
// the angle between the two points.
ReadOutRows ReadOutTexts(QPoint own, QPoint p1, QPoint p2, double pixelsPerUnit, bool pixels,
                         const QString& unitLabel);

// Where the rows go on a window of height H whose ZoomRect ends at R.
struct ReadOutLayout {
    std::array<int, 6> rowTop{};
    int labelX = 0, valueX = 0;
    // Text keeps left of this column: the window's two-pixel frame and one
    // clear column before it.
    int valueRight = 0;
};
ReadOutLayout ReadOutLayoutFor(int H, int R);

// The smallest size a read-out value shrinks to; a value still too wide then
// is cut at the frame rather than becoming unreadable.
inline constexpr int MinReadOutPixels = 8;

// Clears the layer and draws the rows engraved: a light copy one pixel right
// and down, then the dark copy. A value too wide for the room left of
// valueRight (a long unit label, a substitute font wider than Tahoma) is
// drawn in the largest smaller size of the layer's font that fits.
void DrawReadOuts(TBitmap32& layer, const ReadOutLayout& layout, const ReadOutRows& rows, TColor32 highlight);

// --- guide lines ------------------------------------------------------------

// The guide colour of the next blink: white after black, black otherwise.
TColor32 NextGuideColor(TColor32 current);

// The aim's sixteen pixels in crosshair co-ordinates: rows 0-3 and 7-10 of
// column 5 and columns 0-3 and 7-10 of row 5. The gap of 4 to 6 on both
// lines leaves the target pixel visible.
QVector<QPoint> AimPixels();
// The same pixels as a region: what the crosshair window shows and where it
// takes clicks.
QRegion AimRegion();
