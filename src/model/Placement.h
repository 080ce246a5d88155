#pragma once

#include "model/MonitorTable.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The options that the placement rules read.
struct PlacementOptions {
    bool boundToScreen = true; // menuBoundToScreen
    bool stickToMouse = false; // menuStickToMouse
    bool rotated = false;      // menuRotate
    bool axisLocked = false;   // menuAxisLocked
};

// Where the ruler goes when it is proposed to move to `proposed`: the
// whole-ruler rule ("Bound to Screen", or across its length while it sticks
// to the pointer), the rule that keeps at least one column and one row on
// the monitor, then the axis lock, which keeps the coordinate along the
// ruler's length at `current`. Worked out in 64 bits and returned within the
// window position limits.
QPoint RepositionRulerPos(QPoint proposed, QPoint current, QSize ruler, const TMonitorArea& monitor,
                          const PlacementOptions& o);

// The step of a cursor key: 1 pixel, 5 with Shift alone, 10 with Ctrl alone,
// 20 with Alt alone (any other combination keeps 1); zero for a key that is
// no arrow.
QPoint CursorKeyStep(int key, Qt::KeyboardModifiers modifiers);

// Where a ruler sticking to the pointer is proposed to go: centred on the
// pointer along its length, its middle `stickOffset` pixels below the
// pointer (right of it when turned).
QPoint StickTarget(QPoint pointer, QSize ruler, bool rotated, int stickOffset);
