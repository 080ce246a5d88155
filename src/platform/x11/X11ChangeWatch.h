#pragma once

#include "platform/Desktop.h"

#include <QHash>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <optional>

class QWindow;

class QSocketNotifier;
struct xcb_connection_t;

// What moves and changes on an X server, heard rather than asked for: the
// XInput 2 raw motion of every pointing device (XTest's included) and the
// DAMAGE of the root window, on an X connection of the program's own whose
// socket the event loop watches, so nothing runs while nothing happens.
//
// A pointer that a program puts elsewhere (WarpPointer) makes no raw
// motion: the pointer is asked for every half second, the answer read at
// the next turn, so such a move is seen within a second.
//
// Raw motion comes as fast as the device sends it (a gaming mouse: a
// thousand times a second); once one is reported, the next is not wanted
// until the pointer has been read again (pointerRead), so the readers' pace
// sets the cost. Damage that lies on the program's own windows is its own
// drawing and is not reported; the damaged region is then left as it is, so
// that the next drawing there wakes nobody either. When one of the
// program's windows moves, changes size, shows or hides, the region is
// emptied (what shows where the window was is heard again) and the
// window's old and new place are reported: what lies under a still pointer
// may have changed.
class X11ChangeWatch : public QObject {
  public:
    // The parts of windows that they show (window shapes, in window
    // co-ordinates); the rest of such a window shows what lies below.
    using Shapes = QHash<const QObject*, QRegion>;
    // `queries`: the connection on which the pointer is asked for (the
    // readers' own; its answers wake nobody). `shapes`: kept by the caller,
    // outliving the watch.
    X11ChangeWatch(xcb_connection_t* queries, Shapes* shapes);
    ~X11ChangeWatch() override;

    // Whether the server has what it takes (XInput 2.2 and DAMAGE) and the
    // connection works.
    bool available() const { return m_events != nullptr; }
    void watch(unsigned kinds, Desktop::ChangeHandler handler);
    unsigned watched() const { return available() ? m_kinds : 0; }
    // The pointer was just read: the next motion is reported again.
    void pointerRead();
    // Where the pointer is, known without asking the server: the place the
    // last mouse event on one of the program's windows gave, when no motion
    // was heard after it and the pointer has not left the window. Empty
    // otherwise (and while pointer changes are not watched).
    std::optional<QPoint> knownPointer() const { return m_pointerKnown; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void readEvents();
    void pollPointer();
    void selectMotion(bool on);
    void setDamage(bool on);
    void lost();
    // What the program's shown windows cover of the screen.
    QRegion ownWindows() const;
    void report(Desktop::ChangeKind kind, const QRegion& where);
    void mouseEventSeen(const QWindow* w, const QMouseEvent* e);

    xcb_connection_t* m_events = nullptr;
    xcb_connection_t* m_queries = nullptr;
    unsigned int m_root = 0;
    quint8 m_xinputOpcode = 0;
    quint8 m_damageEvent = 0;
    unsigned int m_damage = 0; // the damage object while the screen is watched
    unsigned m_kinds = 0;
    Desktop::ChangeHandler m_handler;
    QSocketNotifier* m_notifier = nullptr;
    bool m_motionSelected = false;
    // The damaged region the server holds: what was reported since it was
    // last emptied, all of it on the program's own windows.
    QRegion m_held;
    QHash<const QObject*, QRect> m_places; // where each shown window of ours lies
    Shapes* m_shapes;
    // The pointer asked for at the last turn of the poll and where it was.
    QTimer m_poll;
    bool m_pollPending = false;
    unsigned int m_pollRequest = 0;
    std::optional<QPoint> m_polled;
    bool m_polledOnce = false;
    std::optional<QPoint> m_pointerKnown;
    bool m_pointerInside = false;            // on one of our windows since its last mouse event
    std::optional<QPoint> m_pointerReported; // the last place a mouse event reported
};
