/*
 * Works out the sizes, positions, pixels and texts of a magnifier and its crosshair.
 * ZoomSourceRect chooses the screen pixels around the target, and StretchIntoZoomRect enlarges
 * their picture into the zoom area. ReadOutTexts, ReadOutLayoutFor and DrawReadOuts together
 * produce the figures beside it. The functions keep no state, and those for placement only return
 * a position, which the caller has to apply.
 */
#include "measure/PreciseTool.h"

#include "model/Geometry.h"
#include "model/Placement.h"
#include "render/CommonFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

ZoomWindowSize ZoomSizeOf(ZoomSize size) {
    const int W = size == ZoomSize::Large ? 225 : size == ZoomSize::Medium ? 205 : 185;
    // For Large this gives 225, 135 and an area from 5 to 130, which leaves five pixels above and
    // below the picture.
    return {W, W - 90, {5, 5, W - 95, W - 95}};
}

QRect ZoomSourceRect(QPoint target, const ZoomArea& zoomRect, int zoom) {
    zoom = std::max(zoom, 1);
    // Half sizes are rounded down and one pixel is added for the target, so the count is odd and
    // the target sits in the middle. An area 125 wide at zoom 4 gives 125 / 8 = 15, hence 31
    // source pixels.
    const int hw = zoomRect.Width() / (2 * zoom), hh = zoomRect.Height() / (2 * zoom);
    return QRect(target.x() - hw, target.y() - hh, 2 * hw + 1, 2 * hh + 1);
}

void StretchIntoZoomRect(TBitmap32& bitmap, const ZoomArea& zoomRect, const QImage& source) {
    const int w = zoomRect.Width(), h = zoomRect.Height();
    if (source.isNull() || w <= 0 || h <= 0) return;
    const QImage src = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    const int sw = src.width(), sh = src.height();
    // The part of the area that lies on the bitmap.
    const int xa = std::max(zoomRect.Left, 0), xb = std::min(zoomRect.Right, bitmap.Width());
    const int ya = std::max(zoomRect.Top, 0), yb = std::min(zoomRect.Bottom, bitmap.Height());
    if (xa >= xb || ya >= yb) return;
    // Which source column each column of the area repeats.
    std::vector<int> column(static_cast<size_t>(xb - xa), 0);
    // Offsets count from the area's own left edge, not from the clipped one, so clipping does not
    // shift the picture. With 31 source pixels over 125 columns, offset 4 still reads pixel 0 and
    // offset 5 reads pixel 1.
    for (int x = xa; x < xb; ++x)
        column[size_t(x - xa)] = int(qint64(x - zoomRect.Left) * sw / w);
    // No source row is -1, so the first row is always built from the source before any row is
    // copied.
    int lastRow = -1;
    const TColor32* last = nullptr;
    for (int y = ya; y < yb; ++y) {
        const int sy = int(qint64(y - zoomRect.Top) * sh / h);
        TColor32* out = bitmap.ScanLine(y) + xa;
        if (sy == lastRow) { // a repeated row: copy the one above
            std::copy(last, last + (xb - xa), out);
            continue;
        }
        const auto* in = reinterpret_cast<const TColor32*>(src.constScanLine(sy));
        // Setting the top byte makes each pixel opaque, whatever alpha the source holds.
        for (size_t i = 0; i < column.size(); ++i)
            out[i] = in[column[i]] | 0xFF000000u;
        lastRow = sy;
        last = out;
    }
}

// Has to be called after StretchIntoZoomRect, which overwrites the area and would wipe the lines
// out.
void DrawCentreLines(TBitmap32& bitmap, const ZoomArea& zoomRect, TColor32 guideColor) {
    const TColor32 c = guideColor | 0xFF000000u;
    const ZoomArea& z = zoomRect;
    bitmap.Line(z.Left, (z.Top + z.Bottom) / 2, z.Right, (z.Top + z.Bottom) / 2, c);
    bitmap.Line((z.Left + z.Right) / 2, z.Top, (z.Left + z.Right) / 2, z.Bottom, c);
}

void PaintZoomBackground(TBitmap32& bitmap, const ZoomArea& zoomRect, TColor32 highlight, TColor32 shadow,
                         bool embossed) {
    GradientFill(bitmap, shadow, DarkenColor(highlight, 15), false);
    if (!embossed) return;
    Emboss(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), 2, highlight, false);
    Emboss(bitmap, zoomRect.Left - 2, zoomRect.Top - 2, zoomRect.Right + 2, zoomRect.Bottom + 2, 2, highlight,
           true);
}

// Corners count clockwise from the top left: 0 and 3 are left, 0 and 1 are top. On the target's
// sides ten pixels stay free, so that the crosshair's centre, as placed by CrossHairPos, is still
// on the monitor. With corner 1, a window 225 wide on a monitor from 0 to 1920 is moved from 1800
// to 1685.
QPoint RepositionZoomPos(QPoint proposed, QSize window, int targetCorner, const TMonitorArea& monitor) {
    const qint64 L = monitor.Left, T = monitor.Top, MW = monitor.Width, MH = monitor.Height;
    const qint64 W = window.width(), H = window.height();
    qint64 X = proposed.x(), Y = proposed.y();
    const bool left = targetCorner == 0 || targetCorner == 3, above = targetCorner == 0 || targetCorner == 1;
    const bool right = targetCorner == 1 || targetCorner == 2, below = targetCorner == 2 || targetCorner == 3;
    if (left) {
        // The second test wins when both apply, so a window too large for the monitor gives up the
        // ten-pixel gap.
        if (X < L + 10) X = L + 10;
        if (X + W > L + MW) X = L + MW - W;
    }
    if (above) {
        if (Y < T + 10) Y = T + 10;
        if (Y + H > T + MH) Y = T + MH - H;
    }
    if (right) {
        if (X + W + 10 > L + MW) X = L + MW - W - 10;
        if (X < L) X = L;
    }
    if (below) {
        if (Y + H + 10 > T + MH) Y = T + MH - H - 10;
        if (Y < T) Y = T;
    }
    return WindowLimits(X, Y, 1, 1).topLeft();
}

// The crosshair is 11 pixels wide, so both offsets leave four pixels between it and the window: at
// L - 15 it ends at L - 5, and on the other side it starts at L + W + 4.
QPoint CrossHairPos(const QRect& window, int targetCorner) {
    const int L = window.x(), T = window.y(), W = window.width(), H = window.height();
    const int x = targetCorner == 1 || targetCorner == 2 ? L + W + 4 : L - 15;
    const int y = targetCorner == 2 || targetCorner == 3 ? T + H + 4 : T - 15;
    return QPoint(x, y);
}

// Centres the magnifier across the ruler's thickness and keeps its place along the ruler's length.
QPoint LockedZoomPos(const QRect& zoom, const QRect& ruler, bool rotated) {
    if (rotated) return QPoint(ruler.x() + ruler.width() / 2 - zoom.width() / 2, zoom.y());
    return QPoint(zoom.x(), ruler.y() + ruler.height() / 2 - zoom.height() / 2);
}

// Centred on the ruler but never at a negative coordinate: a zoom 225 wide over a ruler at 0 with
// width 100 would start at -62 and is put at 0.
QPoint FirstZoomPos(QSize zoom, const QRect& ruler) {
    return QPoint(std::max(0, ruler.x() + (ruler.width() - zoom.width()) / 2),
                  std::max(0, ruler.y() + (ruler.height() - zoom.height()) / 2));
}

// Subtracting the grab point keeps the same spot of the window under the cursor. When locked, the
// coordinate across the ruler stays as it is.
QPoint ZoomDragPos(QPoint cursor, QPoint grab, QPoint current, bool locked, bool rotated) {
    QPoint p = cursor - grab;
    if (locked) {
        if (rotated)
            p.setX(current.x());
        else
            p.setY(current.y());
    }
    return p;
}

QPoint ZoomKeyStep(int key, Qt::KeyboardModifiers modifiers, bool locked, bool rotated) {
    QPoint step = CursorKeyStep(key, modifiers);
    if (locked) {
        if (rotated)
            step.setX(0);
        else
            step.setY(0);
    }
    return step;
}

// The decimals are chosen before rounding, so 12.3 gives "12.30" while 9.9996 still gets three and
// reads "10.000".
QString FormatDistance(double value, bool pixels) {
    int decimals = 3;
    if (pixels || value >= 1000)
        decimals = 0;
    else if (value >= 100)
        decimals = 1;
    else if (value >= 10)
        decimals = 2;
    // QString::number ignores the locale: always a full stop, no grouping.
    return QString::number(value, 'f', decimals);
}

double ReadOutAngle(double dX, double dY) {
    // Avoids dividing by zero; two equal points therefore also read 90 degrees. ReadOutTexts
    // passes absolute distances, which keeps the angle within 0 to 90.
    if (dX == 0) return 90.0;
    return std::atan(dY / dX) * 57.295779513082320877;
}

ReadOutRows ReadOutTexts(QPoint own, QPoint p1, QPoint p2, double pixelsPerUnit, bool pixels,
                         const QString& unitLabel) {
    // The negated test also replaces NaN, which a plain <= 0 would let through.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1.0; // never a division by zero
    // The difference is taken in 64 bits to avoid overflow. Distances of 30 and 40 at one pixel
    // per unit give D = 50 and an angle of 53.1 degrees.
    const double dX = double(std::llabs(qint64(p1.x()) - p2.x())) / pixelsPerUnit;
    const double dY = double(std::llabs(qint64(p1.y()) - p2.y())) / pixelsPerUnit;
    const double D = std::sqrt(dX * dX + dY * dY);
    const QString unit = QLatin1Char(' ') + unitLabel;
    return {{{QStringLiteral("X:"), QString::number(own.x())},
             {QStringLiteral("Y:"), QString::number(own.y())},
             {QStringLiteral("dX:"), FormatDistance(dX, pixels) + unit},
             {QStringLiteral("dY:"), FormatDistance(dY, pixels) + unit},
             {QStringLiteral("D:"), FormatDistance(D, pixels) + unit},
             {QStringLiteral("a:"), QString::number(ReadOutAngle(dX, dY), 'f', 1) + QChar(0x00B0)}}};
}

ReadOutLayout ReadOutLayoutFor(int H, int R) {
    ReadOutLayout l;
    // Six rows of ten pixels share the height with seven gaps. H = 135 gives a gap of 9 and row
    // tops at 10, 29, 48, 67, 86 and 105.
    const int r = (H - 66) / 7;
    for (int k = 0; k < 6; ++k)
        l.rowTop[size_t(k)] = r + 1 + k * (r + 10);
    l.labelX = R + 7;
    l.valueX = R + 30;
    l.valueRight = R + 92; // the window is R + 95 wide
    return l;
}

void DrawReadOuts(TBitmap32& layer, const ReadOutLayout& layout, const ReadOutRows& rows,
                  TColor32 highlight) {
    layer.Clear(0);
    const auto engraved = [&](int x, int y, const QString& text) {
        layer.RenderText(x + 1, y + 1, text, TextHighlightColor(highlight));
        layer.RenderText(x, y, text, TextShadowColor());
    };
    // The light copy reaches one column further than the text itself.
    const auto fits = [&](int x, const QString& text) {
        // A right limit of zero or less switches the fitting off. The extra 1 is for the light
        // copy.
        return layout.valueRight <= 0 || x + layer.TextInkRight(text) + 1 <= layout.valueRight;
    };
    const QFont font = layer.Font();
    for (size_t k = 0; k < rows.size(); ++k) {
        engraved(layout.labelX, layout.rowTop[k], rows[k].label);
        const QString& value = rows[k].value;
        if (fits(layout.valueX, value) || font.pixelSize() <= 0) {
            engraved(layout.valueX, layout.rowTop[k], value);
            continue;
        }
        // The same row top with a smaller size: the rows keep their places.
        QFont smaller = font;
        // Shrinks one pixel at a time until the value fits. If even the smallest size is too wide,
        // the value is drawn at that size and runs past the limit.
        for (int px = font.pixelSize() - 1; px >= MinReadOutPixels; --px) {
            smaller.setPixelSize(px);
            layer.SetFont(smaller);
            if (fits(layout.valueX, value)) break;
        }
        engraved(layout.valueX, layout.rowTop[k], value);
        // Restores the size, so one long value does not shrink the rows after it.
        layer.SetFont(font);
    }
}

TColor32 NextGuideColor(TColor32 current) {
    // Any colour other than opaque black, a custom one included, goes to black first.
    return current == 0xFF000000u ? 0xFFFFFFFFu : 0xFF000000u;
}

// Indices 4 to 6 are skipped on both arms, which leaves the target and its neighbours uncovered.
QVector<QPoint> AimPixels() {
    QVector<QPoint> pixels;
    for (int i : {0, 1, 2, 3, 7, 8, 9, 10})
        pixels << QPoint(CrossHairCentre, i);
    for (int i : {0, 1, 2, 3, 7, 8, 9, 10})
        pixels << QPoint(i, CrossHairCentre);
    return pixels;
}

// Covers the same pixels as AimPixels, as four bars: 0 to 3 and 7 to 10 on each arm. The two must
// change together, or painted pixels would be cut off and unpainted ones shown.
QRegion AimRegion() {
    return QRegion(CrossHairCentre, 0, 1, 4, QRegion::Rectangle) + QRegion(CrossHairCentre, 7, 1, 4) +
           QRegion(0, CrossHairCentre, 4, 1) + QRegion(7, CrossHairCentre, 4, 1);
}
