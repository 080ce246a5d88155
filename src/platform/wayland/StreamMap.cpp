/*
 * Matches cast streams to monitor rectangles and converts points between the virtual screen and
 * frame pixels. The rectangles from placeStreams() serve as `place` in both conversions, which
 * scale each axis by itself.
 */
#include "platform/wayland/StreamMap.h"

QVector<QRect> placeStreams(const QVector<StreamInfo>& streams, const QVector<QRect>& monitors) {
    QVector<QRect> place(streams.size());
    QVector<bool> taken(monitors.size(), false);
    // Without a free match the stream's rectangle stays empty, which is how later passes recognise
    // it.
    auto take = [&](qsizetype stream, auto fits) {
        for (qsizetype m = 0; m < monitors.size(); ++m)
            if (!taken[m] && fits(monitors[m])) {
                taken[m] = true;
                place[stream] = monitors[m];
                return;
            }
    };
    // Each pass covers all streams before a looser one begins, so a guess by size cannot take a
    // monitor that another stream names exactly.
    for (qsizetype i = 0; i < streams.size(); ++i)
        if (streams[i].position && streams[i].size)
            take(i, [&](const QRect& m) { return m == QRect(*streams[i].position, *streams[i].size); });
    for (qsizetype i = 0; i < streams.size(); ++i)
        if (place[i].isEmpty() && streams[i].size)
            take(i, [&](const QRect& m) { return m.size() == *streams[i].size; });
    for (qsizetype i = 0; i < streams.size(); ++i)
        if (place[i].isEmpty() && !streams[i].size && !streams[i].position)
            take(i, [](const QRect&) { return true; });
    return place;
}

std::optional<QPoint> screenToFrame(QPoint p, const QRect& place, QSize frameSize) {
    if (!place.contains(p) || frameSize.isEmpty()) return std::nullopt;
    // With place.left() 1920, width 1920 and a frame 3840 wide, x 2020 gives dx 100 and pixel 200.
    // The 64-bit type keeps the product from overflowing.
    const qint64 dx = p.x() - place.left(), dy = p.y() - place.top();
    return QPoint(int(dx * frameSize.width() / place.width()), int(dy * frameSize.height() / place.height()));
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
