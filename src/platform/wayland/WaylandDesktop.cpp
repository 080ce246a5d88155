#include "platform/wayland/WaylandDesktop.h"

#include "platform/wayland/PipeWireStream.h"
#include "platform/wayland/ScreenCastPortal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

// Whether the pointer lies on one of the program's windows, from the motion
// and leave events Qt gets for them: what XWayland really tells a client.
// An enter event alone does not count: XWayland sends one when a window is
// mapped under its own idea of the pointer (its sprite starts in the
// screen's middle) although the real pointer may be anywhere.
class PointerOnOwnWindows : public QObject {
  public:
    bool any() const { return !m_windows.isEmpty(); }

  protected:
    // Sees every event of the program: the type first, cheaply.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
            if (o->isWindowType()) m_windows.insert(o);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::Destroy:
            if (o->isWindowType()) m_windows.remove(o);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QSet<QObject*> m_windows; // compared only, never used
};

bool usableRestoreToken(const QString& token) {
    if (token.size() > 256) return false;
    for (const QChar c : token)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
    return true;
}

WaylandDesktop::WaylandDesktop(Desktop& x11, bool screenCast) : m_x11(x11), m_castWanted(screenCast) {
    if (!screenCast) m_reading = ScreenReading::X11Windows;
    if (qApp) {
        m_ownWindows = new PointerOnOwnWindows;
        m_ownWindows->setParent(qApp);
        qApp->installEventFilter(m_ownWindows);
    }
}

WaylandDesktop::~WaylandDesktop() = default;

void WaylandDesktop::keepToken(const QString& token) const {
    if (token == m_token) return;
    m_token = token;
    if (m_tokenChanged) m_tokenChanged(m_token);
}

void WaylandDesktop::setScreenCastToken(const QString& token) {
    m_token = usableRestoreToken(token) ? token : QString();
}

std::optional<QPoint> WaylandDesktop::xwaylandPointer() const {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!r) return std::nullopt;
    const std::optional<QPoint> p =
        r->same_screen ? std::optional<QPoint>(QPoint(r->root_x, r->root_y)) : std::nullopt;
    free(r);
    return p;
}

void WaylandDesktop::startCast() const {
    if (!m_castWanted || m_castAsked || !qApp) return;
    m_castAsked = true;
    // Without PipeWire the user is not even asked.
    if (!PipeWireStreams::available()) {
        m_reading = ScreenReading::NoPipeWire;
        return;
    }
    if (m_portal) m_portal->deleteLater();
    auto* portal = new ScreenCastPortal;
    portal->setParent(qApp); // gone with the application, a pending request with it
    m_portal = portal;
    QObject::connect(
        portal, &ScreenCastPortal::started, portal,
        [this](int fd, QVector<quint32> nodes, QVector<StreamInfo> infos, bool cursor, const QString& token) {
            // One stream per monitor at most: a portal naming more
            // would cost a connection each for nothing.
            const qsizetype most = std::max<qsizetype>(monitors().size(), 1);
            if (nodes.size() > most) {
                nodes.resize(most);
                infos.resize(most);
            }
            keepToken(usableRestoreToken(token) ? token : QString());
            m_streams = PipeWireStreams::open(fd, nodes);
            m_streamInfo = infos;
            m_cursorMetadata = cursor;
            m_castMonitors = monitors();
            m_restarting = false;
            m_reading = m_streams ? ScreenReading::Everything : ScreenReading::NoPipeWire;
        });
    // The portal closed the session: as when the streams end, whether
    // PipeWire has ended them yet or not.
    QObject::connect(portal, &ScreenCastPortal::closed, portal, [this] { castEnded(); });
    QObject::connect(portal, &ScreenCastPortal::failed, portal, [this](ScreenCastPortal::Failure why) {
        m_restarting = false;
        switch (why) {
        case ScreenCastPortal::Failure::TokenRejected:
            keepToken(QString()); // the portal asks the user again
            return;
        case ScreenCastPortal::Failure::NoPortal:
            m_reading = ScreenReading::NoPortal;
            return;
        case ScreenCastPortal::Failure::NoScreenCast:
            m_reading = ScreenReading::NoScreenCast;
            return;
        case ScreenCastPortal::Failure::Declined:
            m_reading = ScreenReading::Declined;
            return;
        case ScreenCastPortal::Failure::NoPipeWire:
            m_reading = ScreenReading::NoPipeWire;
            return;
        case ScreenCastPortal::Failure::Failed:
            m_reading = m_restarts > 0 ? ScreenReading::Ended : ScreenReading::Failed;
            return;
        }
    });
    portal->start(m_token, m_restarts == 0);
}

void WaylandDesktop::castEnded() const {
    if (m_restarting) return;
    m_streams.reset();
    m_cursorPixel.reset();
    // Mutter ends every cast when the monitors change, and XWayland may hear
    // of the new monitors a moment later: wait for them before deciding.
    constexpr int MostRestarts = 20;
    const bool mayRestart = !m_token.isEmpty() && m_restarts < MostRestarts && qApp;
    if (!mayRestart) {
        m_reading = ScreenReading::Ended;
        return;
    }
    m_restarting = true;
    m_reading = ScreenReading::Pending;
    QTimer::singleShot(castEndGraceMs(), qApp, [this] {
        if (monitors() == m_castMonitors || m_token.isEmpty()) {
            m_restarting = false;
            m_reading = ScreenReading::Ended;
            return;
        }
        ++m_restarts;
        m_castAsked = false;
        startCast();
    });
}

const PipeWireStreams* WaylandDesktop::streams() const {
    startCast();
    if (!m_streams) return nullptr;
    if (m_streams->allEnded()) {
        // The compositor stopped the cast or PipeWire went away: XWayland's
        // readings from now on, unless the monitors changed.
        castEnded();
        return nullptr;
    }
    return m_streams.get();
}

std::optional<WaylandDesktop::Located> WaylandDesktop::locate(const PipeWireStreams& s,
                                                              const QVector<QRect>& places, QPoint p) const {
    for (int i = 0; i < s.count() && i < places.size(); ++i)
        if (places[i].contains(p)) {
            const std::optional<QPoint> q = screenToFrame(p, places[i], s.snapshot(i).frameSize);
            if (q) return Located{i, *q};
        }
    return std::nullopt;
}

std::optional<QPoint> WaylandDesktop::cursorPos() const {
    m_cursorPixel.reset();
    if (const PipeWireStreams* s = streams(); s && m_cursorMetadata) {
        const QVector<QRect> places = placeStreams(m_streamInfo, monitors());
        for (int i = 0; i < s->count() && i < places.size(); ++i) {
            const PipeWireStreams::Snapshot snap = s->snapshot(i);
            if (!snap.cursor) continue;
            if (const std::optional<QPoint> p = cursorToScreen(*snap.cursor, places[i], snap.frameSize)) {
                m_hidden = false;
                m_cursorPixel = std::make_pair(i, snap.cursor->position);
                return p;
            }
        }
    }
    // XWayland goes on naming the window the pointer last left (or, before
    // it ever entered one, the window under its sprite in the screen's
    // middle): only the motion and leave events of our windows say that its
    // position is the pointer's. (A seat without a pointer sends none.)
    const std::optional<QPoint> x = xwaylandPointer();
    m_hidden = x && !(m_ownWindows && m_ownWindows->any());
    if (!x || m_hidden) return std::nullopt;
    return x;
}

std::optional<quint32> WaylandDesktop::pixelColor(QPoint p) const {
    if (const PipeWireStreams* s = streams())
        if (const std::optional<Located> at = locate(*s, placeStreams(m_streamInfo, monitors()), p))
            return s->pixel(at->stream, at->pixel);
    return m_x11.pixelColor(p);
}

Desktop::PointerPixel WaylandDesktop::pointerAndPixel(std::optional<QPoint>) const {
    PointerPixel r;
    r.pointer = cursorPos();
    if (!r.pointer) return r;
    // The physical pixel under the cursor's hot spot, as the metadata gives it.
    if (const PipeWireStreams* s = m_cursorPixel ? streams() : nullptr)
        if ((r.color = s->pixel(m_cursorPixel->first, m_cursorPixel->second))) return r;
    r.color = pixelColor(*r.pointer);
    return r;
}

QImage WaylandDesktop::grabScreen(const QRect& r) const {
    const PipeWireStreams* s = streams();
    if (!s || r.isEmpty()) return m_x11.grabScreen(r);
    const QVector<QRect> places = placeStreams(m_streamInfo, monitors());
    // A square on one monitor (the usual case): the frame's pixels of it,
    // every physical pixel, however many a logical one has.
    for (int i = 0; i < s->count() && i < places.size(); ++i)
        if (places[i].contains(r)) {
            const QRect f = frameRectOf(r, places[i], s->snapshot(i).frameSize);
            if (f.isEmpty()) break;
            QImage out = s->square(i, f);
            if (!out.isNull()) return out;
            break;
        }
    QImage out(r.size(), QImage::Format_ARGB32);
    out.fill(0xFF000000u);
    bool any = false;
    for (int y = 0; y < r.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            if (const std::optional<Located> at = locate(*s, places, r.topLeft() + QPoint(x, y)))
                if (const std::optional<quint32> c = s->pixel(at->stream, at->pixel)) {
                    line[x] = *c;
                    any = true;
                }
    }
    return any ? out : m_x11.grabScreen(r);
}

Desktop::ScreenReading WaylandDesktop::screenReading() const {
    streams();
    return m_reading;
}

Desktop& waylandDesktop(Desktop& x11) {
    static WaylandDesktop d(x11, true);
    return d;
}
