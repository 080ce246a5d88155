#include "model/Placement.h"

#include "model/Geometry.h"

QPoint RepositionRulerPos(QPoint proposed, QPoint current, QSize ruler, const TMonitorArea& monitor,
                          const PlacementOptions& o) {
    const qint64 L = monitor.Left, T = monitor.Top, W = monitor.Width, H = monitor.Height;
    const qint64 w = ruler.width(), h = ruler.height();
    qint64 x = proposed.x(), y = proposed.y();
    // The whole ruler on the monitor: both ways when bound, across the
    // length only while sticking to the pointer.
    if (o.boundToScreen || (o.stickToMouse && o.rotated)) {
        if (x < L)
            x = L;
        else if (x + w > L + W)
            x = L + W - w;
    }
    if (o.boundToScreen || (o.stickToMouse && !o.rotated)) {
        if (y < T)
            y = T;
        else if (y + h > T + H)
            y = T + H - h;
    }
    // At least one column and one row stay on the monitor.
    if (x + w < L + 1) x = L + 1 - w;
    if (x > L + W - 1) x = L + W - 1;
    if (y + h < T + 1) y = T + 1 - h;
    if (y > T + H - 1) y = T + H - 1;
    // The axis lock keeps the coordinate along the length.
    if (o.axisLocked && o.rotated) y = current.y();
    if (o.axisLocked && !o.rotated) x = current.x();
    return WindowLimits(x, y, 1, 1).topLeft();
}

QPoint CursorKeyStep(int key, Qt::KeyboardModifiers modifiers) {
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        break;
    }
    // The keypad flag says where the key is, not what the user holds.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    int factor = 1;
    if (held == Qt::ShiftModifier)
        factor = 5;
    else if (held == Qt::ControlModifier)
        factor = 10;
    else if (held == Qt::AltModifier)
        factor = 20;
    return QPoint(dx * factor, dy * factor);
}

QPoint StickTarget(QPoint pointer, QSize ruler, bool rotated, int stickOffset) {
    if (rotated)
        return WindowLimits(qint64(pointer.x()) + stickOffset - ruler.width() / 2,
                            qint64(pointer.y()) - ruler.height() / 2, 1, 1)
            .topLeft();
    return WindowLimits(qint64(pointer.x()) - ruler.width() / 2,
                        qint64(pointer.y()) + stickOffset - ruler.height() / 2, 1, 1)
        .topLeft();
}
