#include "platform/wayland/StreamMap.h"

#include <cstdlib>
#include <utility>

namespace {
// Compared in 64 bits: what a portal announces may lie anywhere in the int
// range, and a QRect built from it could overflow.
bool sameRect(const QRect& m, QPoint p, QSize s) {
    return m.left() == p.x() && m.top() == p.y() && m.width() == s.width() && m.height() == s.height();
}

// Whether a frame of `s` pixels can show monitor `m` at some scale: the same
// shape, within a pixel of rounding either way.
bool sameShape(const QRect& m, QSize s) {
    if (m.isEmpty() || s.isEmpty()) return false;
    const qint64 a = qint64(s.width()) * m.height(), b = qint64(s.height()) * m.width();
    return std::llabs(a - b) <= qint64(m.width()) + m.height();
}
} // namespace

QVector<QRect> placeStreams(const QVector<StreamInfo>& streams, const QVector<QRect>& monitors) {
    QVector<QRect> place(streams.size());
    QVector<bool> taken(monitors.size(), false);
    auto take = [&](qsizetype stream, auto fits) {
        for (qsizetype m = 0; m < monitors.size(); ++m)
            if (!taken[m] && fits(monitors[m])) {
                taken[m] = true;
                place[stream] = monitors[m];
                return;
            }
    };
    auto pass = [&](auto wanted, auto fits) {
        for (qsizetype i = 0; i < streams.size(); ++i)
            if (place[i].isEmpty() && wanted(streams[i]))
                take(i, [&](const QRect& m) { return fits(streams[i], m); });
    };
    // The monitor the stream names exactly (a logical layout, or scale 1).
    pass([](const StreamInfo& s) { return s.position && s.size; },
         [](const StreamInfo& s, const QRect& m) { return sameRect(m, *s.position, *s.size); });
    // A monitor of the stream's size (a portal that gives no position or a
    // wrong one).
    pass([](const StreamInfo& s) { return bool(s.size); },
         [](const StreamInfo& s, const QRect& m) { return m.size() == *s.size; });
    // The monitor at the stream's position, at a size scaled by the
    // compositor (a portal that announces the frame's pixel size).
    pass([](const StreamInfo& s) { return s.position && s.size; },
         [](const StreamInfo& s, const QRect& m) {
             return m.topLeft() == *s.position && sameShape(m, *s.size);
         });
    // A monitor of the stream's shape at another scale.
    pass([](const StreamInfo& s) { return bool(s.size); },
         [](const StreamInfo& s, const QRect& m) { return sameShape(m, *s.size); });
    // The first monitor left for a stream that says nothing of where it lies.
    pass([](const StreamInfo& s) { return !s.size && !s.position; },
         [](const StreamInfo&, const QRect&) { return true; });
    // One stream and one monitor left: that one, whatever the stream says.
    qsizetype unplaced = 0, free = 0, last = -1;
    for (qsizetype i = 0; i < place.size(); ++i)
        if (place[i].isEmpty()) ++unplaced, last = i;
    for (const bool t : taken)
        if (!t) ++free;
    if (unplaced == 1 && free == 1) take(last, [](const QRect&) { return true; });
    return place;
}

std::optional<QPoint> screenToFrame(QPoint p, const QRect& place, QSize frameSize) {
    if (!place.contains(p) || frameSize.isEmpty()) return std::nullopt;
    // With place.left() 1920, width 1920 and a frame 3840 wide, x 2020 gives dx 100 and pixel 200.
    // The 64-bit type keeps the product from overflowing.
    const qint64 dx = p.x() - place.left(), dy = p.y() - place.top();
    return QPoint(int(dx * frameSize.width() / place.width()), int(dy * frameSize.height() / place.height()));
}

QRect frameRectOf(const QRect& r, const QRect& place, QSize frameSize) {
    if (r.isEmpty() || place.isEmpty() || frameSize.isEmpty()) return QRect();
    const QRect on = r & place;
    if (on.isEmpty()) return QRect();
    // Every frame pixel that a logical pixel of r covers, in part or whole.
    const auto low = [](qint64 d, qint64 frame, qint64 logical) { return int(d * frame / logical); };
    const auto high = [](qint64 d, qint64 frame, qint64 logical) {
        return int((d * frame + logical - 1) / logical);
    };
    const qint64 fw = frameSize.width(), fh = frameSize.height(), pw = place.width(), ph = place.height();
    const qint64 x0 = on.left() - place.left(), y0 = on.top() - place.top();
    const qint64 x1 = x0 + on.width(), y1 = y0 + on.height();
    return QRect(QPoint(low(x0, fw, pw), low(y0, fh, ph)),
                 QPoint(high(x1, fw, pw) - 1, high(y1, fh, ph) - 1));
}

std::optional<QPoint> cursorToScreen(const CursorMeta& meta, const QRect& place, QSize frameSize) {
    if (meta.id == 0 || place.isEmpty() || frameSize.isEmpty()) return std::nullopt;
    const QPoint q = meta.position;
    if (q.x() < 0 || q.y() < 0 || q.x() >= frameSize.width() || q.y() >= frameSize.height())
        return std::nullopt;
    // The reverse: pixel 200 gives 200 * 1920 / 3840 = 100, plus 1920 is 2020.
    return place.topLeft() + QPoint(int(qint64(q.x()) * place.width() / frameSize.width()),
                                    int(qint64(q.y()) * place.height() / frameSize.height()));
}

QRect frameRectToScreen(const QRect& r, const QRect& place, QSize frameSize) {
    if (r.isEmpty() || place.isEmpty() || frameSize.isEmpty()) return QRect();
    const QRect on = r & QRect(QPoint(0, 0), frameSize);
    if (on.isEmpty()) return QRect();
    const qint64 fw = frameSize.width(), fh = frameSize.height(), pw = place.width(), ph = place.height();
    const auto low = [](qint64 d, qint64 logical, qint64 frame) { return int(d * logical / frame); };
    const auto high = [](qint64 d, qint64 logical, qint64 frame) {
        return int((d * logical + frame - 1) / frame);
    };
    const qint64 x0 = on.left(), y0 = on.top(), x1 = x0 + on.width(), y1 = y0 + on.height();
    return QRect(place.topLeft() + QPoint(low(x0, pw, fw), low(y0, ph, fh)),
                 place.topLeft() + QPoint(high(x1, pw, fw) - 1, high(y1, ph, fh) - 1));
}

bool CastChanges::noteChange() {
    return !std::exchange(m_asked, true);
}

bool CastChanges::addFrame(int stream, QSize frameSize, const std::optional<QVector<QRect>>& damage) {
    QRect whole(QPoint(0, 0), frameSize);
    QRect r;
    if (damage) {
        for (const QRect& d : *damage)
            r |= d & whole;
        if (r.isEmpty()) return false; // a frame that changed nothing
    } else {
        r = whole;
    }
    if (r.isEmpty()) return false;
    bool found = false;
    for (Damage& d : m_taken.damage)
        if (d.stream == stream) {
            // A new size makes the rectangles of the old one meaningless.
            d.frameRect = d.frameSize == frameSize ? (d.frameRect | r) : whole;
            d.frameSize = frameSize;
            found = true;
        }
    if (!found) m_taken.damage.append(Damage{stream, r, frameSize});
    return noteChange();
}

bool CastChanges::addCursor(int) {
    m_taken.cursor = true;
    return noteChange();
}

bool CastChanges::addEnd() {
    m_taken.ended = true;
    return noteChange();
}

CastChanges::Taken CastChanges::take() {
    m_asked = false;
    return std::exchange(m_taken, Taken());
}
