#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

enum class TSizeChoice { Full, ThreeQuarters, Half, Custom };

// Window rectangle of the ruler on a monitor. The coordinate across the
// ruler's length keeps its value (current.x() or current.y()); along its
// length the ruler starts at the monitor's edge (full size) or is centred.
QRect RulerGeometry(const QRect& monitor, TSizeChoice size, int customSize, bool customInPixels, bool rotated,
                    QPoint current, int thickness);

// Top-left corner that centres a window of the given size on a monitor.
QPoint CenteredPos(const QRect& monitor, QSize window);
