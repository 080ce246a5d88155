#pragma once

// Snapping a magnifier's target to the next edge: Ctrl+Shift with an arrow
// moves the target along that direction to the first pixel whose colour
// clearly differs from the target pixel's, looking no further than the edge
// of the monitor. One read of the screen serves the search and the
// magnifier's picture after the move.
#include "model/MonitorTable.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <Qt>
#include <optional>

enum class SnapDirection { Left, Right, Up, Down };

// The largest difference of one channel (of 255) between two colours that
// still counts as the same colour: the steps of a soft shadow or a gradient
// and the fringe of smoothed text stay at or below it, an edge goes above.
inline constexpr int SnapTolerance = 24;

// The largest difference between the red, the green or the blue of two
// 0x..RRGGBB colours.
int ColorDistance(quint32 a, quint32 b);

// What a key on a magnifier means for snapping. A snap key is Ctrl+Shift
// (held alone, wherever the arrow sits) with an arrow; locked to the ruler a
// direction across the ruler is dropped, as the arrow keys drop their step
// across it, and the key moves nothing.
struct SnapKey {
    bool isSnapKey = false;
    std::optional<SnapDirection> direction;
    bool operator==(const SnapKey&) const = default;
};
SnapKey SnapKeyOf(int key, Qt::KeyboardModifiers modifiers, bool locked, bool rotated);

// The screen rectangle a snap reads: the target's line from the target to
// the monitor's edge in the direction, widened by `margin` pixels on every
// side (at least 1: the lines beside the target's, which the crosshair's aim
// leaves clear) and cut to the monitor. The magnifier passes the half side
// of its source square, so that its picture after the move comes from the
// same read. Empty when the target is not on the monitor.
QRect SnapReadRect(QPoint target, SnapDirection d, const TMonitorArea& monitor, int margin = 1);

// How many pixels the target moves: the distance to the first pixel of its
// line, looking from the target in the direction up to the end of the read,
// whose colour differs from the target pixel's by more than SnapTolerance.
// `read` is the picture of `readRect`; a picture with more pixels than the
// rectangle (a scaled monitor's frame) is read at the matching places.
// Pixels that lie in `ownPixels` (the program's own windows: they are not
// what is measured) are read from the lines on either side instead and count
// as differing only when every one of those that can be seen differs; where
// all three are covered the search passes on. 0 when no pixel differs, the
// read is empty or the target pixel itself is covered.
int SnapDistance(const QImage& read, const QRect& readRect, QPoint target, SnapDirection d,
                 const QRegion& ownPixels = QRegion());

// The target's step for a snap of `distance` pixels.
QPoint SnapStep(SnapDirection d, int distance);

// The part of a read that shows `part` of the screen, at the read's own
// density: a null image unless the part lies wholly in readRect.
QImage CutOfRead(const QImage& read, const QRect& readRect, const QRect& part);
