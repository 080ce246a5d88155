/*
 * Finds how far a target can jump along one axis before the screen's colour clearly changes. A key
 * press becomes a direction, the direction a strip of screen to read, and the picture of that
 * strip is walked pixel by pixel to a distance, which SnapStep turns into an offset. CutOfRead
 * takes a smaller piece from the same picture. Nothing is stored between calls, so a picture must
 * always be passed with the rectangle it was read from: screen co-ordinates are mapped through
 * that rectangle.
 */
#include "measure/EdgeSnap.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsHorizontal(SnapDirection d) {
    return d == SnapDirection::Left || d == SnapDirection::Right;
}

} // namespace

int ColorDistance(quint32 a, quint32 b) {
    const int dr = std::abs(int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF));
    const int dg = std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF));
    const int db = std::abs(int(a & 0xFF) - int(b & 0xFF));
    // The largest channel difference counts, not the sum: 0x102030 against 0x15202A differs by 5,
    // 0 and 6, which gives 6.
    return std::max({dr, dg, db});
}

SnapKey SnapKeyOf(int key, Qt::KeyboardModifiers modifiers, bool locked, bool rotated) {
    SnapDirection d;
    switch (key) {
    case Qt::Key_Left:
        d = SnapDirection::Left;
        break;
    case Qt::Key_Right:
        d = SnapDirection::Right;
        break;
    case Qt::Key_Up:
        d = SnapDirection::Up;
        break;
    case Qt::Key_Down:
        d = SnapDirection::Down;
        break;
    default:
        return {};
    }
    // The keypad flag says where the key is, not what the user holds.
    if ((modifiers & ~Qt::KeypadModifier) != (Qt::ControlModifier | Qt::ShiftModifier)) return {};
    SnapKey k{true, d};
    // With rotated false, Up and Down are dropped: IsHorizontal(Up) is false and equals rotated.
    // The result still has isSnapKey set, so a caller can tell a dropped direction from an
    // unrelated key.
    if (locked && IsHorizontal(d) == rotated) k.direction.reset();
    return k;
}

QRect SnapReadRect(QPoint target, SnapDirection d, const TMonitorArea& monitor, int margin) {
    const QRect m(monitor.Left, monitor.Top, monitor.Width, monitor.Height);
    if (!m.contains(target)) return {};
    QRect line;
    switch (d) {
    case SnapDirection::Left:
        line = QRect(QPoint(m.left(), target.y()), target);
        break;
    case SnapDirection::Right:
        line = QRect(target, QPoint(m.right(), target.y()));
        break;
    case SnapDirection::Up:
        line = QRect(QPoint(target.x(), m.top()), target);
        break;
    case SnapDirection::Down:
        line = QRect(target, QPoint(target.x(), m.bottom()));
        break;
    }
    margin = std::max(margin, 1);
    // The margin also reaches behind the target, and the monitor cuts off what sticks out. For
    // target (100, 50), Left and margin 1 on a monitor starting at (0, 0), the strip spans columns
    // 0 to 101 and rows 49 to 51.
    return line.adjusted(-margin, -margin, margin, margin) & m;
}

int SnapDistance(const QImage& read, const QRect& readRect, QPoint target, SnapDirection d,
                 const QRegion& ownPixels) {
    if (read.isNull() || readRect.isEmpty() || !readRect.contains(target)) return 0;
    // The colour the screen shows at p, unless the read lacks it or one of
    // the program's own windows covers it.
    const auto seen = [&](QPoint p) -> std::optional<quint32> {
        if (!readRect.contains(p) || ownPixels.contains(p)) return std::nullopt;
        // Offsets scale from screen to picture pixels, in 64 bits so that the product cannot
        // overflow. With a rectangle 100 wide and a picture 150 wide, offset 10 reads column 15.
        const int x = int(qint64(p.x() - readRect.left()) * read.width() / readRect.width());
        const int y = int(qint64(p.y() - readRect.top()) * read.height() / readRect.height());
        return read.pixel(x, y);
    };
    const std::optional<quint32> reference = seen(target);
    if (!reference) return 0;
    const auto differs = [&](quint32 c) { return ColorDistance(c, *reference) > SnapTolerance; };

    const QPoint along = SnapStep(d, 1);
    const QPoint across = IsHorizontal(d) ? QPoint(0, 1) : QPoint(1, 0);
    int length = 0;
    switch (d) {
    case SnapDirection::Left:
        length = target.x() - readRect.left();
        break;
    case SnapDirection::Right:
        length = readRect.right() - target.x();
        break;
    case SnapDirection::Up:
        length = target.y() - readRect.top();
        break;
    case SnapDirection::Down:
        length = readRect.bottom() - target.y();
        break;
    }
    // Each pixel is compared with the target's, not with its neighbour, so small steps add up: a
    // gradient rising by 10 per pixel is an edge at i = 3, where 30 exceeds the tolerance of 24.
    // Starting at 1 keeps 0 free to mean that no edge was found.
    for (int i = 1; i <= length; ++i) {
        const QPoint p = target + along * i;
        if (const std::optional<quint32> c = seen(p)) {
            if (differs(*c)) return i;
            continue;
        }
        // Covered (the crosshair's aim lies on the target's own line): an
        // edge across the line shows on the lines beside it too.
        bool anySeen = false, allDiffer = true;
        for (int side : {-1, 1})
            if (const std::optional<quint32> c = seen(p + across * side)) {
                anySeen = true;
                allDiffer = allDiffer && differs(*c);
            }
        // allDiffer starts out true, so without anySeen a place whose side pixels are both covered
        // would count as an edge.
        if (anySeen && allDiffer) return i;
    }
    return 0;
}

QPoint SnapStep(SnapDirection d, int distance) {
    switch (d) {
    case SnapDirection::Left:
        return QPoint(-distance, 0);
    case SnapDirection::Right:
        return QPoint(distance, 0);
    case SnapDirection::Up:
        return QPoint(0, -distance);
    case SnapDirection::Down:
        return QPoint(0, distance);
    }
    return QPoint();
}

QImage CutOfRead(const QImage& read, const QRect& readRect, const QRect& part) {
    if (read.isNull() || readRect.isEmpty() || part.isEmpty() || !readRect.contains(part)) return {};
    const QPoint o = part.topLeft() - readRect.topLeft();
    if (read.size() == readRect.size()) return read.copy(QRect(o, part.size()));
    // A denser picture: the same share of it.
    const auto sx = [&](int x) { return int(qint64(x) * read.width() / readRect.width()); };
    const auto sy = [&](int y) { return int(qint64(y) * read.height() / readRect.height()); };
    // The last column is the scaled start of the following one less 1, so adjoining parts meet
    // without gap or overlap. At 150 picture pixels for 100 screen pixels, offset 10 and width 3
    // give columns 15 to 18, and the next part starts at 19.
    const QRect r(QPoint(sx(o.x()), sy(o.y())),
                  QPoint(sx(o.x() + part.width()) - 1, sy(o.y() + part.height()) - 1));
    return read.copy(r);
}
