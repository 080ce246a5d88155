/*
 * Works out window positions from a monitor rectangle by pure integer geometry, adding the
 * monitor's own origin so that results also fit monitors not at 0,0.
 */
#include "app/Geometry.h"

QRect RulerGeometry(const QRect& monitor, TSizeChoice size, int customSize, bool customInPixels, bool rotated,
                    QPoint current, int thickness) {
    const int extent = rotated ? monitor.height() : monitor.width();
    const int origin = rotated ? monitor.top() : monitor.left();
    int n = 0;
    switch (size) {
    case TSizeChoice::Full: n = extent; break;
    case TSizeChoice::ThreeQuarters: n = (extent * 3) / 4; break;
    case TSizeChoice::Half: n = extent / 2; break;
    case TSizeChoice::Custom:
        // A percentage, cut down to whole pixels: 33 of 1920 gives 633. The product is widened to
        // 64 bits so that it cannot overflow int.
        n = customInPixels ? customSize : int(double(qint64(extent) * customSize) / 100.0);
        break;
    }
    n = std::max(n, 1); // a window needs at least one pixel
    // For example, three quarters of 1920 is 1440, which starts at 240 on a monitor whose left
    // edge is 0.
    const int start = size == TSizeChoice::Full ? origin : (extent - n) / 2 + origin;
    if (rotated) return QRect(current.x(), start, thickness, n);
    return QRect(start, current.y(), n, thickness);
}

QPoint CenteredPos(const QRect& monitor, QSize window) {
    return QPoint(monitor.width() / 2 + monitor.left() - window.width() / 2,
                  monitor.height() / 2 + monitor.top() - window.height() / 2);
}
