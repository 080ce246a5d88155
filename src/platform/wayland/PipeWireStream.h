#pragma once

#include "platform/wayland/FrameReader.h"
#include "platform/wayland/StreamMap.h"

#include <QImage>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The screen-cast streams of one portal session, received from PipeWire on a
// thread of PipeWire's own. libpipewire is loaded when the first stream is
// opened (never in an X11 session). Each stream's latest frame stays in its
// shared-memory buffer, held back from the producer until a newer one comes,
// so a read of a pixel or a small square is a memory read under a lock; the
// frames come at most 25 times a second.
class PipeWireStreams {
  public:
    // Whether libpipewire could be loaded; false also when its functions are
    // missing.
    static bool available();

    // Connects to PipeWire through the portal's socket `fd` (taken over) and
    // opens one stream per node. Nothing when PipeWire cannot be reached.
    static std::unique_ptr<PipeWireStreams> open(int fd, const QVector<quint32>& nodes);
    ~PipeWireStreams();

    // What the streams say now. A stream that ended (the compositor stopped
    // the cast, its monitor went away) or lost PipeWire counts as ended.
    bool allEnded() const;
    struct Snapshot {
        QSize frameSize;                  // empty before the first frame
        std::optional<CursorMeta> cursor; // the last cursor metadata, if any came
    };
    Snapshot snapshot(int stream) const;
    int count() const;
    // One pixel of a stream's latest frame (frame pixels).
    std::optional<quint32> pixel(int stream, QPoint p) const;
    // The frame pixels of `r`; a null image unless r lies wholly on the
    // latest frame.
    QImage square(int stream, const QRect& r) const;

    // What changes: `handler` is called on the GUI thread (the thread that
    // opened the streams) once after new frames, cursor moves or an ended
    // stream, however many came, and is called again only after
    // takeChanges() read them.
    void setChangeHandler(std::function<void()> handler);
    CastChanges::Taken takeChanges();

    struct Impl;

  private:
    PipeWireStreams() = default;
    std::unique_ptr<Impl> d;
};
