/*
 * Works out window rectangles in 64-bit arithmetic and narrows them to int only after clamping,
 * with RulerGeometry and CenteredPos both going through WindowLimits.
 */
#include "model/Geometry.h"

#include <algorithm>

QRect WindowLimits(qint64 x, qint64 y, qint64 w, qint64 h) {
    const auto pos = [](qint64 v) {
        return int(std::clamp<qint64>(v, -MaxWindowCoordinate, MaxWindowCoordinate));
    };
    const auto len = [](qint64 v) { return int(std::clamp<qint64>(v, 1, MaxWindowLength)); };
    return QRect(pos(x), pos(y), len(w), len(h));
}

QRect RulerGeometry(const TMonitorArea& monitor, SizeChoice size, int customSize, bool customInPixels,
                    bool rotated, QPoint current, int thickness) {
    const qint64 extent = rotated ? monitor.Height : monitor.Width;
    const qint64 origin = rotated ? monitor.Top : monitor.Left;
    qint64 n = 0;
    switch (size) {
    case SizeChoice::Full:
        n = extent;
        break;
    case SizeChoice::ThreeQuarters:
        n = (extent * 3) / 4;
        break;
    case SizeChoice::Half:
        n = extent / 2;
        break;
    case SizeChoice::Custom:
        // A percentage is cut to whole pixels: 33 percent of 1920 is 633.6, which gives 633.
        n = customInPixels ? customSize : qint64(double(extent) * customSize / 100.0);
        break;
    }
    n = std::clamp<qint64>(n, 1, MaxWindowLength); // a window needs at least one pixel
    // Half of a 1920 extent with origin 1920 starts at (1920 - 960) / 2 + 1920 = 2400; a custom
    // length of 2000 starts 40 before the origin.
    const qint64 start = size == SizeChoice::Full ? origin : (extent - n) / 2 + origin;
    if (rotated) return WindowLimits(current.x(), start, thickness, n);
    return WindowLimits(start, current.y(), n, thickness);
}

QPoint CenteredPos(const TMonitorArea& monitor, QSize window) {
    // Only the corner is used, so the 1 by 1 size is just a filler.
    const QRect r = WindowLimits(qint64(monitor.Width) / 2 + monitor.Left - window.width() / 2,
                                 qint64(monitor.Height) / 2 + monitor.Top - window.height() / 2, 1, 1);
    return r.topLeft();
}
