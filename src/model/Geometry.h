#pragma once

#include "model/MonitorTable.h"

#include <QPoint>
#include <QRect>
#include <QSize>

enum class SizeChoice { Full, ThreeQuarters, Half, Custom };

// What a window system accepts for a window: X11 keeps positions and sizes in
// 16 bits. Every rectangle the ruler is given passes through WindowLimits.
inline constexpr int MaxWindowCoordinate = 32767;
inline constexpr int MaxWindowLength = 32767;

// A window rectangle from 64-bit values: the size clamped to 1 .. 32767 and
// the position to -32767 .. 32767.
QRect WindowLimits(qint64 x, qint64 y, qint64 w, qint64 h);

// Window rectangle of the ruler on a monitor. The coordinate across the
// ruler's length keeps its value (current.x() or current.y()); along its
// length the ruler starts at the monitor's edge (full size) or is centred.
// Worked out in 64 bits, so hand-entered monitor values near the 32-bit
// limits cannot overflow, then passed through WindowLimits.
QRect RulerGeometry(const TMonitorArea& monitor, SizeChoice size, int customSize, bool customInPixels,
                    bool rotated, QPoint current, int thickness);

// Top-left corner that centres a window of the given size on a monitor,
// within the window position limits.
QPoint CenteredPos(const TMonitorArea& monitor, QSize window);
