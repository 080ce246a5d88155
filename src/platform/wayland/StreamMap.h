#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <optional>

// Where the screen-cast streams lie on the virtual screen. A stream of a
// monitor comes with that monitor's position and size in the compositor's
// co-ordinates, which XWayland's monitors (the monitor table) share; a portal
// may leave either out.
struct StreamInfo {
    std::optional<QPoint> position;
    std::optional<QSize> size;
};

// The monitor rectangle each stream shows, by index; an empty rectangle for
// a stream that shows none of them. In turn: a stream whose position and
// size name a monitor shows that one; a stream with a size the first monitor
// left of that size; a stream with a position and a size the monitor left at
// that position whose shape the size has (a compositor that scales announces
// the frame's pixel size); a stream with a size the first monitor left of
// its shape; a stream without either the first monitor left; and when one
// stream and one monitor are left, that monitor. No monitor is shown by two
// streams. Any announced values are safe, also at the ends of the int range.
QVector<QRect> placeStreams(const QVector<StreamInfo>& streams, const QVector<QRect>& monitors);

// A point on the virtual screen as a pixel of a frame of `frameSize` that
// shows `place` (a frame may have more or fewer pixels than its monitor
// when the compositor scales); nothing outside the place or for an empty
// frame.
std::optional<QPoint> screenToFrame(QPoint p, const QRect& place, QSize frameSize);

// The frame pixels that show `r` (screen co-ordinates) when the frame of
// `frameSize` shows `place`: every pixel that a point of r covers, in part
// or whole, so a scaled frame gives all its physical pixels of the square.
// Empty when r lies off the place.
QRect frameRectOf(const QRect& r, const QRect& place, QSize frameSize);

// The cursor position that a frame's metadata gives, on the virtual screen.
// Id 0 means the pointer is not on this stream; a position outside the
// frame is not believed.
struct CursorMeta {
    quint32 id = 0;
    QPoint position; // frame pixels
};
std::optional<QPoint> cursorToScreen(const CursorMeta& meta, const QRect& place, QSize frameSize);

// The screen rectangle that frame pixels `r` of a frame of `frameSize`
// showing `place` cover: every logical pixel that one of them covers, in
// part or whole (at scale 2 a damaged frame pixel damages its logical
// pixel; at scale 0.5 its four). Empty when r lies off the frame.
QRect frameRectToScreen(const QRect& r, const QRect& place, QSize frameSize);

// What came from the streams since the GUI thread last looked: the frames'
// damage and whether a cursor moved. The streams' thread adds to it at every
// buffer; the GUI thread takes it all at once. Only the first addition after
// a take asks for a report, so a burst of frames makes one report, and the
// next report is asked for once the last one was read. Not thread-safe by
// itself: its owner holds a lock around every call.
class CastChanges {
  public:
    // A new frame of stream `stream` (frame pixels `frameSize`) whose damage
    // the producer gave as `damage` (frame pixels, any number of
    // rectangles), or nothing: the whole frame. True when a report is to be
    // asked for.
    bool addFrame(int stream, QSize frameSize, const std::optional<QVector<QRect>>& damage);
    // The cursor of a stream moved, appeared or went away.
    bool addCursor(int stream);
    // A stream ended: every reader looks again.
    bool addEnd();

    struct Damage {
        int stream;
        QRect frameRect; // frame pixels
        QSize frameSize;
    };
    struct Taken {
        QVector<Damage> damage; // one rectangle per stream at most
        bool cursor = false;
        bool ended = false;
    };
    Taken take();

  private:
    bool noteChange();
    Taken m_taken;
    bool m_asked = false;
};
