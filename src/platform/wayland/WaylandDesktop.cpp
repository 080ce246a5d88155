#include "platform/wayland/WaylandDesktop.h"

#include "platform/wayland/PipeWireStream.h"
#include "platform/wayland/ScreenCastPortal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDevice>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {
// Whether the compositor gives XWayland a pointer at all: it makes an input
// device "xwayland-pointer:N" for a seat with one. Without it (a seat with
// no pointer, a headless session) XWayland's pointer never moves from where
// it started, whatever lies under it.
bool xwaylandHasPointer() {
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->name().startsWith(QLatin1String("xwayland-pointer"))) return true;
    return false;
}
} // namespace

WaylandDesktop::WaylandDesktop(Desktop& x11, bool screenCast) : m_x11(x11), m_castWanted(screenCast) {
    if (!screenCast) m_reading = ScreenReading::X11Windows;
}

WaylandDesktop::~WaylandDesktop() = default;

std::optional<WaylandDesktop::XPointer> WaylandDesktop::xwaylandPointer() const {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!r) return std::nullopt;
    // XWayland has no root window of its own on the screen: a pointer over
    // no X11 window lies over a window of another Wayland client, and its
    // position is where it last left an X11 window.
    const XPointer p{QPoint(r->root_x, r->root_y),
                     r->same_screen && r->child != XCB_NONE && xwaylandHasPointer()};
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
    auto* portal = new ScreenCastPortal;
    portal->setParent(qApp); // gone with the application, a pending request with it
    m_portal = portal;
    QObject::connect(portal, &ScreenCastPortal::started, portal,
                     [this](int fd, const QVector<quint32>& nodes, const QVector<StreamInfo>& infos,
                            bool cursor, const QString& token) {
                         m_token = token;
                         m_streams = PipeWireStreams::open(fd, nodes);
                         m_streamInfo = infos;
                         m_cursorMetadata = cursor;
                         m_reading = m_streams ? ScreenReading::Everything : ScreenReading::NoPipeWire;
                     });
    // The portal closed the session: as when the streams end, whether
    // PipeWire has ended them yet or not.
    QObject::connect(portal, &ScreenCastPortal::closed, portal, [this] {
        m_streams.reset();
        m_reading = ScreenReading::Ended;
    });
    QObject::connect(portal, &ScreenCastPortal::failed, portal, [this](ScreenCastPortal::Failure why) {
        switch (why) {
        case ScreenCastPortal::Failure::TokenRejected:
            m_token.clear(); // the portal asks the user again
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
            m_reading = ScreenReading::Failed;
            return;
        }
    });
    portal->start(m_token);
}

const PipeWireStreams* WaylandDesktop::streams() const {
    startCast();
    if (!m_streams) return nullptr;
    if (m_streams->allEnded()) {
        // The compositor stopped the cast or PipeWire went away: XWayland's
        // readings from now on.
        m_streams.reset();
        m_reading = ScreenReading::Ended;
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
    if (const PipeWireStreams* s = streams(); s && m_cursorMetadata) {
        const QVector<QRect> places = placeStreams(m_streamInfo, monitors());
        for (int i = 0; i < s->count() && i < places.size(); ++i) {
            const PipeWireStreams::Snapshot snap = s->snapshot(i);
            if (!snap.cursor) continue;
            if (const std::optional<QPoint> p = cursorToScreen(*snap.cursor, places[i], snap.frameSize)) {
                m_hidden = false;
                return p;
            }
        }
    }
    const std::optional<XPointer> x = xwaylandPointer();
    m_hidden = x && !x->overXWindow;
    if (!x || m_hidden) return std::nullopt;
    return x->position;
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
    if (r.pointer) r.color = pixelColor(*r.pointer);
    return r;
}

QImage WaylandDesktop::grabScreen(const QRect& r) const {
    const PipeWireStreams* s = streams();
    if (!s || r.isEmpty()) return m_x11.grabScreen(r);
    const QVector<QRect> places = placeStreams(m_streamInfo, monitors());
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
