#include "platform/x11/X11ChangeWatch.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QRegion>
#include <QSocketNotifier>
#include <QWindow>

#include <cstdlib>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

namespace {

// How often the pointer is asked for, for moves that make no raw motion. A
// move is seen at the turn after the one that asked: within two turns.
constexpr int PointerPollMs = 500;

// At most this many rectangles of one batch of damage are reported one by
// one; more are reported as the one rectangle around them.
constexpr int MostRectangles = 8;

template <typename Reply> Reply* replyOf(Reply* r, xcb_generic_error_t* error) {
    free(error);
    return r;
}

} // namespace

QRegion X11ChangeWatch::ownWindows() const {
    QRegion own;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible()) continue;
        const QRect g = w->geometry();
        const auto shape = m_shapes->constFind(w);
        own += shape == m_shapes->constEnd() ? QRegion(g) : shape->translated(g.topLeft());
    }
    return own;
}

void X11ChangeWatch::report(Desktop::ChangeKind kind, const QRegion& where) {
    if (!m_handler || !(m_kinds & kind)) return;
    // A copy: the handler may ask for other reports.
    const Desktop::ChangeHandler handler = m_handler;
    if (kind == Desktop::PointerChanges) {
        handler(kind, QRect());
    } else if (where.rectCount() > MostRectangles) {
        handler(kind, where.boundingRect());
    } else {
        for (const QRect& r : where)
            handler(kind, r);
    }
}

bool X11ChangeWatch::eventFilter(QObject* o, QEvent* e) {
    // Sees every event of the program: the type first, cheaply.
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (o->isWindowType() && e->spontaneous())
            mouseEventSeen(static_cast<QWindow*>(o), static_cast<QMouseEvent*>(e));
        return false;
    case QEvent::Leave:
        // Off the program's windows: their events no longer follow it.
        if (o->isWindowType()) {
            m_pointerKnown.reset();
            m_pointerInside = false;
        }
        return false;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Destroy:
        break;
    default:
        return false;
    }
    if (!o->isWindowType() || !m_events) return false;
    // A window that goes may have had the pointer: its Leave may not come.
    if (e->type() == QEvent::Hide || e->type() == QEvent::Destroy) {
        m_pointerKnown.reset();
        m_pointerInside = false;
    }
    const auto* w = static_cast<QWindow*>(o);
    const QRect before = m_places.value(o);
    const QRect now = e->type() != QEvent::Destroy && w->isVisible() ? w->geometry() : QRect();
    if (now.isEmpty())
        m_places.remove(o);
    else
        m_places.insert(o, now);
    if (e->type() == QEvent::Destroy) m_shapes->remove(o);
    if (before == now) return false;
    if (!m_held.isEmpty() && m_damage) {
        xcb_damage_subtract(m_events, m_damage, XCB_NONE, XCB_NONE);
        xcb_flush(m_events);
        m_held = QRegion();
    }
    report(Desktop::ScreenChanges, QRegion(before) + now);
    return false;
}

void X11ChangeWatch::mouseEventSeen(const QWindow* w, const QMouseEvent* e) {
    if (!m_events || !(m_kinds & Desktop::PointerChanges)) return;
    // The event's place is the server's root co-ordinates only unscaled.
    if (w->devicePixelRatio() != 1.0) return;
    const QPoint p = e->globalPosition().toPoint();
    m_pointerKnown = p;
    m_pointerInside = true;
    // The motion may have been heard (and read) before this event came on
    // the other connection: a place not reported yet is reported.
    if (m_pointerReported == p) return;
    m_pointerReported = p;
    report(Desktop::PointerChanges, QRegion());
}

X11ChangeWatch::X11ChangeWatch(xcb_connection_t* queries, Shapes* shapes)
    : m_queries(queries), m_shapes(shapes) {
    m_poll.setInterval(PointerPollMs);
    connect(&m_poll, &QTimer::timeout, this, &X11ChangeWatch::pollPointer);
    xcb_connection_t* c = connectToQtServer();
    if (!c) return;
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    bool ok = xi && xi->present && damage && damage->present;
    if (ok) {
        // Both versions asked in one exchange. Raw motion of the master
        // pointer (whichever device moved it) needs XInput 2.2 at least.
        const auto xiCookie = xcb_input_xi_query_version(c, 2, 2);
        const auto damageCookie = xcb_damage_query_version(c, 1, 1);
        xcb_generic_error_t* error = nullptr;
        auto* xiReply = replyOf(xcb_input_xi_query_version_reply(c, xiCookie, &error), error);
        error = nullptr;
        auto* damageReply = replyOf(xcb_damage_query_version_reply(c, damageCookie, &error), error);
        ok = xiReply && damageReply &&
             (xiReply->major_version > 2 || (xiReply->major_version == 2 && xiReply->minor_version >= 2));
        free(xiReply);
        free(damageReply);
    }
    if (!ok || !m_queries) {
        xcb_disconnect(c);
        return;
    }
    m_events = c;
    m_xinputOpcode = xi->major_opcode;
    m_damageEvent = damage->first_event;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ChangeWatch::readEvents);
    if (qApp) qApp->installEventFilter(this);
}

X11ChangeWatch::~X11ChangeWatch() {
    if (m_pollPending && m_queries) xcb_discard_reply(m_queries, m_pollRequest);
    if (m_events) xcb_disconnect(m_events);
}

void X11ChangeWatch::watch(unsigned kinds, Desktop::ChangeHandler handler) {
    if (!m_events) return;
    m_handler = kinds ? std::move(handler) : Desktop::ChangeHandler();
    const unsigned before = m_kinds;
    m_kinds = kinds;
    const bool pointer = kinds & Desktop::PointerChanges;
    if (pointer != bool(before & Desktop::PointerChanges)) {
        selectMotion(pointer);
        if (pointer) {
            m_poll.start();
        } else {
            m_poll.stop();
            if (m_pollPending) xcb_discard_reply(m_queries, m_pollRequest);
            m_pollPending = false;
            m_polledOnce = false;
            m_pointerKnown.reset();
            m_pointerInside = false;
        }
    }
    const bool screen = kinds & Desktop::ScreenChanges;
    if (screen != bool(before & Desktop::ScreenChanges)) setDamage(screen);
    xcb_flush(m_events);
}

void X11ChangeWatch::selectMotion(bool on) {
    if (on == m_motionSelected) return;
    m_motionSelected = on;
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = on ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION : 0;
    xcb_input_xi_select_events(m_events, m_root, 1, &mask.head);
}

void X11ChangeWatch::setDamage(bool on) {
    if (on && !m_damage) {
        // Each rectangle as it is added to the damaged region; the region is
        // emptied after each batch, so a place that changes again is
        // reported again.
        m_damage = xcb_generate_id(m_events);
        xcb_damage_create(m_events, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
    } else if (!on && m_damage) {
        xcb_damage_destroy(m_events, m_damage);
        m_damage = 0;
    }
    m_held = QRegion();
}

void X11ChangeWatch::pointerRead() {
    if (!m_events || !(m_kinds & Desktop::PointerChanges) || m_motionSelected) return;
    selectMotion(true);
    xcb_flush(m_events);
}

void X11ChangeWatch::readEvents() {
    bool motion = false;
    QRegion damaged;
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_events)) {
        const quint8 type = e->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (ge->extension == m_xinputOpcode && ge->event_type == XCB_INPUT_RAW_MOTION) motion = true;
        } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
            if (d->damage == m_damage) damaged += QRect(d->area.x, d->area.y, d->area.width, d->area.height);
        }
        free(e);
    }
    if (xcb_connection_has_error(m_events)) {
        lost();
        return;
    }
    // Heard: the next motion is wanted only after this one is dealt with.
    // A motion off the program's windows: where it went is asked for. On
    // them, its mouse event comes (or came) on the other connection and
    // reports a new place.
    if (motion) {
        selectMotion(false);
        if (!m_pointerInside || !m_pointerKnown || !ownWindows().contains(*m_pointerKnown)) {
            m_pointerKnown.reset();
            m_pointerInside = false;
        }
    }
    // Damage on our own windows alone stays in the server's region (more
    // drawing there is not heard); other damage empties it, so that a
    // place that changes again is heard again.
    const QRegion others = damaged - ownWindows();
    if (!others.isEmpty() && m_damage) {
        xcb_damage_subtract(m_events, m_damage, XCB_NONE, XCB_NONE);
        m_held = QRegion();
    } else {
        m_held += damaged;
    }
    if (motion || !others.isEmpty()) xcb_flush(m_events);
    if (motion) report(Desktop::PointerChanges, QRegion());
    if (!others.isEmpty()) report(Desktop::ScreenChanges, others);
}

void X11ChangeWatch::pollPointer() {
    if (!(m_kinds & Desktop::PointerChanges) || xcb_connection_has_error(m_queries)) return;
    std::optional<QPoint> now;
    if (m_pollPending) {
        // Asked for at the last turn and long since answered.
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(m_queries, m_pollRequest, &reply, &error))
            reply = xcb_wait_for_reply(m_queries, m_pollRequest, &error);
        free(error);
        if (auto* r = static_cast<xcb_query_pointer_reply_t*>(reply)) {
            if (r->same_screen) now = QPoint(r->root_x, r->root_y);
            free(r);
        }
        const bool moved = m_polledOnce && now != m_polled;
        m_polled = now;
        m_polledOnce = true;
        if (moved && m_pointerKnown != now) {
            m_pointerKnown.reset();
            m_pointerInside = false;
            report(Desktop::PointerChanges, QRegion());
        }
    }
    if (!(m_kinds & Desktop::PointerChanges)) return; // the handler asked for no more
    m_pollRequest = xcb_query_pointer(m_queries, m_root).sequence;
    m_pollPending = true;
    xcb_flush(m_queries);
    // Motion muted since the last report is wanted again by now.
    pointerRead();
}

void X11ChangeWatch::lost() {
    // The connection broke: nothing more will be heard. Everything may have
    // changed; the readers go back to asking at their own pace.
    delete m_notifier;
    m_notifier = nullptr;
    m_poll.stop();
    xcb_disconnect(m_events);
    m_events = nullptr;
    m_damage = 0;
    m_held = QRegion();
    m_pointerKnown.reset();
    m_pointerInside = false;
    const Desktop::ChangeHandler handler = m_handler;
    m_handler = {};
    m_kinds = 0;
    if (handler) {
        handler(Desktop::PointerChanges, QRect());
        handler(Desktop::ScreenChanges, QRect(QPoint(-32768, -32768), QPoint(32767, 32767)));
    }
}
