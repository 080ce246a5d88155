#include "platform/x11/QtDesktop.h"
#include "platform/x11/DesktopScale.h"

#include "platform/Files.h"
#include "platform/posix/Programs.h"
#include "platform/x11/X11ChangeWatch.h"
#include "platform/x11/X11Connection.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xdg/XdgFolders.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <future>
#include <mutex>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

QScreen* screenAt(QPoint p) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().contains(p)) return s;
    return nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    xcb_atom_t a = reply->atom;
    free(reply);
    return a;
}

// A connection of our own for the reads that timers make many times a second
// (the pointer, a few pixels). A reply on Qt's connection is read by Qt's
// event thread and handed to the waiting thread through locks and wake-ups;
// on this one the main thread reads it from the socket itself, and nothing
// watches its socket, so an answer asked for ahead waits there without
// waking anybody. It is opened on first use to the server Qt talks to; when
// that fails, or the server is not the same, Qt's connection does the reads.
xcb_connection_t* ownQueryConnection() {
    static xcb_connection_t* const own = connectToQtServer();
    return own && !xcb_connection_has_error(own) ? own : nullptr;
}

xcb_connection_t* queryConnection() {
    if (xcb_connection_t* own = ownQueryConnection()) return own;
    return xcbConnection();
}

} // namespace

Desktop& systemDesktop() {
    static QtDesktop d;
    return d;
}

QVector<QRect> QtDesktop::monitors() const {
    QVector<QRect> result;
    for (QScreen* s : QGuiApplication::screens())
        if (!s->geometry().isEmpty()) result.push_back(s->geometry());
    // With no monitor reported (RandR lists none: every output switched
    // off, or a server without outputs) Qt offers an empty screen; the X
    // screen itself is then the one monitor.
    if (result.isEmpty())
        if (xcb_connection_t* c = xcbConnection()) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            if (screen && screen->width_in_pixels > 0 && screen->height_in_pixels > 0)
                result.push_back(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
        }
    return result;
}

std::optional<QPoint> QtDesktop::cursorPos() const {
    // Motion after this read is reported again; asked before the read, so
    // that none falls between the two.
    if (m_watch) {
        m_watch->pointerRead();
        // Given by the last mouse event on one of our windows: no exchange.
        if (const std::optional<QPoint> known = m_watch->knownPointer()) return known;
    }
    if (xcb_connection_t* c = queryConnection()) {
        // One QueryPointer on the root window: root co-ordinates are
        // virtual-screen pixels.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_generic_error_t* error = nullptr;
        xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), &error);
        free(error);
        if (!r) return std::nullopt;
        const QPoint p(r->root_x, r->root_y);
        const bool onThisScreen = r->same_screen;
        free(r);
        if (!onThisScreen) return std::nullopt;
        return p;
    }
    if (QGuiApplication::screens().isEmpty()) return std::nullopt;
    return QCursor::pos();
}

namespace {

// The image of a GetImage reply for `part`, the piece of `r` on the root
// window; a null image for a failed request or a pixel format we do not read.
QImage imageFromReply(xcb_connection_t* c, xcb_get_image_cookie_t cookie, const QRect& part, const QRect& r) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, &error);
    free(error); // on our own connection nobody else would ever read it
    if (!reply) return {};
    QImage result;
    const int length = xcb_get_image_data_length(reply);
    // 24- and 32-bit visuals come as 32-bit pixels, blue in the lowest
    // byte when the server sends least significant byte first.
    const bool lsbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst && (reply->depth == 24 || reply->depth == 32) &&
        length >= part.width() * part.height() * 4) {
        const QImage view(xcb_get_image_data(reply), part.width(), part.height(), part.width() * 4,
                          QImage::Format_RGB32);
        if (part == r) {
            result = view.convertToFormat(QImage::Format_ARGB32);
        } else {
            result = QImage(r.size(), QImage::Format_ARGB32);
            result.fill(0xFF000000u);
            const QPoint at = part.topLeft() - r.topLeft();
            for (int y = 0; y < part.height(); ++y) {
                const auto* in = reinterpret_cast<const quint32*>(view.constScanLine(y));
                auto* out = reinterpret_cast<quint32*>(result.scanLine(at.y() + y)) + at.x();
                for (int x = 0; x < part.width(); ++x)
                    out[x] = in[x] | 0xFF000000u;
            }
        }
    }
    free(reply);
    return result;
}

const xcb_screen_t* rootScreen(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

QRect rootRect(const xcb_screen_t* screen) {
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

xcb_get_image_cookie_t requestImage(xcb_connection_t* c, const xcb_screen_t* screen, const QRect& part) {
    return xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(part.x()), int16_t(part.y()),
                         uint16_t(part.width()), uint16_t(part.height()), ~0u);
}

// The colour of a 1 × 1 GetImage reply, read from its four bytes: the
// information line asks 25 times a second.
std::optional<quint32> pixelFromReply(xcb_connection_t* c, xcb_get_image_reply_t* reply) {
    if (!reply) return std::nullopt;
    std::optional<quint32> color;
    const bool lsbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst && (reply->depth == 24 || reply->depth == 32) && xcb_get_image_data_length(reply) >= 4) {
        const uint8_t* d = xcb_get_image_data(reply); // blue, green, red, unused
        color = 0xFF000000u | quint32(d[2]) << 16 | quint32(d[1]) << 8 | quint32(d[0]);
    }
    free(reply);
    return color;
}

std::optional<quint32> pixelFromReply(xcb_connection_t* c, xcb_get_image_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, &error);
    free(error);
    return pixelFromReply(c, reply);
}

// The reply to `request` (null for an error, which is freed): taken from
// the socket without waiting when it has come, else waited for.
void* takeReply(xcb_connection_t* c, unsigned int request) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(c, request, &reply, &error)) reply = xcb_wait_for_reply(c, request, &error);
    free(error);
    return reply;
}

} // namespace

std::optional<quint32> QtDesktop::pixelColor(QPoint p) const {
    if (xcb_connection_t* c = queryConnection()) {
        const xcb_screen_t* screen = rootScreen(c);
        const QRect pixel(p, QSize(1, 1));
        if (!rootRect(screen).contains(pixel)) return std::nullopt;
        return pixelFromReply(c, requestImage(c, screen, pixel));
    }
    const QImage img = grabScreen(QRect(p, QSize(1, 1)));
    if (img.isNull()) return std::nullopt;
    return img.pixel(0, 0) | 0xFF000000u;
}

QImage QtDesktop::grabScreen(const QRect& r) const {
    if (r.isEmpty()) return {};
    if (xcb_connection_t* c = queryConnection()) {
        // One GetImage of the root window for just the part of the rectangle
        // that lies on it (the server refuses a rectangle that sticks out).
        const xcb_screen_t* screen = rootScreen(c);
        const QRect part = r & rootRect(screen);
        if (part.isEmpty()) return {};
        return imageFromReply(c, requestImage(c, screen, part), part, r);
    }
    QScreen* s = screenAt(r.topLeft());
    if (!s) return {};
    const QPoint o = s->geometry().topLeft();
    QPixmap pm = s->grabWindow(0, r.x() - o.x(), r.y() - o.y(), r.width(), r.height());
    if (pm.isNull()) return {};
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

namespace {

// The pointer of a QueryPointer reply; empty for a failed request or a
// pointer on another screen.
std::optional<QPoint> pointerFromReply(xcb_query_pointer_reply_t* r) {
    if (!r) return std::nullopt;
    const bool onThisScreen = r->same_screen;
    const QPoint p(r->root_x, r->root_y);
    free(r);
    if (!onThisScreen) return std::nullopt;
    return p;
}

// A read-ahead older than this no longer says where the pointer is: the
// caller stopped asking for a while.
constexpr qint64 ReadAheadMaxAgeMs = 100;

} // namespace

Desktop::PointerPixel QtDesktop::pointerAndPixel(std::optional<QPoint> lastPointer) const {
    xcb_connection_t* c = queryConnection();
    if (!c) return Desktop::pointerAndPixel(lastPointer);
    if (m_watch) m_watch->pointerRead();
    const xcb_screen_t* screen = rootScreen(c);
    PointerPixel result;

    ReadAhead& ahead = m_readAhead;
    const bool useAhead = ahead.pending && ahead.sent.elapsed() <= ReadAheadMaxAgeMs;
    if (ahead.pending && !useAhead) {
        if (ahead.pixelAsked) xcb_discard_reply(c, ahead.pixelRequest);
        if (ahead.pointerAsked) xcb_discard_reply(c, ahead.pointerRequest);
    }
    ahead.pending = false;

    if (const std::optional<QPoint> known = m_watch ? m_watch->knownPointer() : std::nullopt) {
        // The pointer from the last mouse event on one of our windows: only
        // the pixel is asked for. As with a pointer read ahead, one that
        // moved since gets the colour of where it was at the last call (its
        // new place's is read at the next).
        std::optional<quint32> aheadColor;
        if (useAhead && ahead.pixelAsked)
            aheadColor =
                pixelFromReply(c, static_cast<xcb_get_image_reply_t*>(takeReply(c, ahead.pixelRequest)));
        if (useAhead && ahead.pointerAsked) xcb_discard_reply(c, ahead.pointerRequest);
        result.pointer = known;
        result.color = useAhead && ahead.pixelAsked ? aheadColor : pixelColor(*known);
        ahead.pixelAt = *known;
        ahead.pixelAsked = rootRect(screen).contains(*known);
        if (ahead.pixelAsked)
            ahead.pixelRequest = requestImage(c, screen, QRect(*known, QSize(1, 1))).sequence;
        ahead.pointerAsked = false;
        if (ahead.pixelAsked) {
            xcb_flush(c);
            ahead.sent.start();
            ahead.pending = true;
        }
        return result;
    }

    bool fromAhead = useAhead;
    if (useAhead && !ahead.pointerAsked) {
        // Only the pixel was read ahead (the pointer was known then).
        if (ahead.pixelAsked) xcb_discard_reply(c, ahead.pixelRequest);
        fromAhead = false;
    }
    if (fromAhead) {
        // Asked for at the end of the last call and answered since: taking
        // the replies needs no wait for the server (one read of the socket).
        std::optional<quint32> aheadColor;
        if (ahead.pixelAsked)
            aheadColor =
                pixelFromReply(c, static_cast<xcb_get_image_reply_t*>(takeReply(c, ahead.pixelRequest)));
        result.pointer =
            pointerFromReply(static_cast<xcb_query_pointer_reply_t*>(takeReply(c, ahead.pointerRequest)));
        // A pointer that moved since gets the colour of where it was: the
        // new place's pixel is asked for below and read at the next call,
        // so no call waits for a round trip to the server.
        if (result.pointer && ahead.pixelAsked) result.color = aheadColor;
    } else {
        // The pixel where the pointer was is asked for in the same write as
        // the pointer, so a pointer that has not moved costs one exchange
        // with the server. The server answers in order: the pixel, then the
        // pointer.
        const QRect last = lastPointer ? QRect(*lastPointer, QSize(1, 1)) : QRect();
        const bool askEarly = !last.isNull() && rootRect(screen).contains(last);
        const xcb_get_image_cookie_t early =
            askEarly ? requestImage(c, screen, last) : xcb_get_image_cookie_t{};
        const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(c, screen->root);
        const std::optional<quint32> earlyColor = askEarly ? pixelFromReply(c, early) : std::nullopt;
        xcb_generic_error_t* error = nullptr;
        result.pointer = pointerFromReply(xcb_query_pointer_reply(c, pointer, &error));
        free(error);
        if (result.pointer)
            result.color =
                askEarly && *result.pointer == *lastPointer ? earlyColor : pixelColor(*result.pointer);
    }

    // Ask now for the next call: the pixel under the pointer and the
    // pointer again. A reader that asks at a steady pace then finds the
    // answers waiting and never sleeps on a round trip; what it reads is as
    // old as its own interval.
    ahead.pixelAt = result.pointer.value_or(QPoint());
    ahead.pixelAsked = result.pointer && rootRect(screen).contains(ahead.pixelAt);
    if (ahead.pixelAsked)
        ahead.pixelRequest = requestImage(c, screen, QRect(ahead.pixelAt, QSize(1, 1))).sequence;
    ahead.pointerRequest = xcb_query_pointer(c, screen->root).sequence;
    ahead.pointerAsked = true;
    xcb_flush(c);
    ahead.sent.start();
    ahead.pending = true;
    return result;
}

std::optional<QPoint> QtDesktop::cursorPosForTimer() const {
    xcb_connection_t* c = queryConnection();
    if (!c) return cursorPos();
    if (m_watch) m_watch->pointerRead();
    PointerAhead& ahead = m_pointerAhead;
    if (const std::optional<QPoint> known = m_watch ? m_watch->knownPointer() : std::nullopt) {
        // Given by the last mouse event on one of our windows: no exchange.
        if (ahead.pending) xcb_discard_reply(c, ahead.request);
        ahead.pending = false;
        return known;
    }
    std::optional<QPoint> result;
    if (ahead.pending && ahead.sent.elapsed() <= ReadAheadMaxAgeMs) {
        result = pointerFromReply(static_cast<xcb_query_pointer_reply_t*>(takeReply(c, ahead.request)));
    } else {
        if (ahead.pending) xcb_discard_reply(c, ahead.request);
        result = cursorPos();
    }
    // Asked now, answered while the timer waits for its next tick.
    ahead.request = xcb_query_pointer(c, rootScreen(c)->root).sequence;
    xcb_flush(c);
    ahead.sent.start();
    ahead.pending = true;
    return result;
}

void QtDesktop::watchChanges(unsigned kinds, ChangeHandler handler) {
    if (!m_watch && kinds && qApp) {
        // Made at the first call, not at start-up: it opens a connection of
        // its own and asks the server for its extensions.
        auto* watch = new X11ChangeWatch(ownQueryConnection(), &m_shapes);
        watch->setParent(qApp); // gone with the application, its socket with it
        m_watch = watch;
    }
    if (m_watch) m_watch->watch(kinds, std::move(handler));
}

bool QtDesktop::reportsChanges(unsigned kinds) const {
    return m_watch && (m_watch->watched() & kinds) == kinds;
}

void QtDesktop::sendRequests() {
    if (xcb_connection_t* c = xcbConnection()) xcb_flush(c);
}

void QtDesktop::moveWindow(QWidget* w, QPoint p) {
    if (!w) return;
    xcb_connection_t* c = xcbConnection();
    // A window not shown yet gets its place from Qt, with its size hints.
    if (!c || !w->isWindow() || !w->isVisible() || !w->windowHandle()) {
        w->move(p);
        return;
    }
    // ConfigureWindow alone; Qt hears of the new place from the server's
    // ConfigureNotify, as of a move the window manager made.
    const uint32_t values[] = {uint32_t(p.x()), uint32_t(p.y())};
    xcb_configure_window(c, xcb_window_t(w->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

namespace {

// Atoms by name, asked for once: the program talks to one X server.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    const auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    const xcb_atom_t a = internAtom(c, name);
    if (a != XCB_ATOM_NONE) known.insert(key, a);
    return a;
}

// The 32-bit values of a property of type `type` (atoms, windows); empty
// when the window or the property is missing.
QVector<quint32> listProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    QVector<quint32> values;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), &error);
    free(error);
    if (!r) return values;
    if (r->format == 32 && r->type == type) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        for (int i = 0, n = xcb_get_property_value_length(r) / 4; i < n; ++i)
            values.push_back(v[i]);
    }
    free(r);
    return values;
}

// How a window of ours is put on top without activating it, by the window
// manager that runs (each tried).
enum class Restacking {
    // No window manager: the server restacks (XRaiseWindow).
    Server,
    // _NET_RESTACK_WINDOW as a pager sends it, which the window manager
    // follows without asking whose turn it is (openbox, metacity, Mutter,
    // KWin; openbox takes it from pagers only).
    NetRestackWindow,
    // A ConfigureRequest above a sibling (ICCCM: sent to the root window,
    // the window being reparented). xfwm4 takes a plain raise (no sibling)
    // for an activation and moves the keyboard focus to the raised window.
    AboveSibling,
    // A window manager that keeps no window on top (i3 stacks floating
    // windows in the order they came and by the focus, and leaves a raise
    // request unanswered).
    Unsupported,
};

Restacking restackingOn(xcb_connection_t* c, xcb_window_t root) {
    // A manager that ended leaves its check window's id behind.
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const QVector<quint32> wm = listProperty(c, root, check, XCB_ATOM_WINDOW);
    if (wm.isEmpty() || listProperty(c, wm.first(), check, XCB_ATOM_WINDOW) != wm) return Restacking::Server;
    const QVector<quint32> supported = listProperty(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported.contains(atom(c, "_NET_WM_STATE_ABOVE"))) return Restacking::Unsupported;
    if (supported.contains(atom(c, "_NET_RESTACK_WINDOW"))) return Restacking::NetRestackWindow;
    return Restacking::AboveSibling;
}

} // namespace

bool QtDesktop::raiseTopmost(QWidget* w) {
    if (!w || !w->isVisible()) return false;
    xcb_connection_t* c = xcbConnection();
    if (!c) {
        w->raise();
        return true;
    }
    // Qt's requests first (the map of a window just shown), then the reads on
    // the program's own connection, which see what the server has done.
    xcb_flush(c);
    xcb_connection_t* q = queryConnection();
    const auto win = xcb_window_t(w->winId());
    const xcb_window_t root = rootScreen(c)->root;
    // Popup menus and the tray's notice are no window manager's business
    // (Qt makes these windows override-redirect: no need to ask the server).
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || (w->windowFlags() & Qt::BypassWindowManagerHint)) {
        w->raise();
        xcb_flush(c);
        return true;
    }
    if (!m_pass.open) {
        // The window manager and its stacking are read once for the windows
        // put on top in one pass of the event loop (SetWinOrders).
        m_pass.open = true;
        // Which window manager runs changes only when one starts or ends:
        // asked at most once a second, not at every opening of the menu.
        if (!m_managerAsked.isValid() || m_managerAsked.elapsed() > 1000) {
            m_restacking = int(restackingOn(q, root));
            m_noManager = Restacking(m_restacking) == Restacking::Server;
            m_managerAsked.start();
        }
        m_pass.restacking = m_restacking;
        m_pass.lastOnTop = 0;
        QMetaObject::invokeMethod(
            qApp, [this] { m_pass.open = false; }, Qt::QueuedConnection);
    }
    switch (Restacking(m_pass.restacking)) {
    case Restacking::Server:
        w->raise(); // XRaiseWindow
        break;
    case Restacking::Unsupported:
        return false;
    case Restacking::NetRestackWindow: {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = win;
        ev.type = atom(c, "_NET_RESTACK_WINDOW");
        ev.data.data32[0] = 2; // from a pager: the user's own doing
        ev.data.data32[1] = XCB_NONE;
        ev.data.data32[2] = XCB_STACK_MODE_ABOVE;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        break;
    }
    case Restacking::AboveSibling: {
        // Above the window on top of the manager's stacking, or above the one
        // put on top just before in this pass, which the manager has not
        // restacked yet when it is asked for this one but will have by then.
        xcb_window_t sibling = m_pass.lastOnTop;
        if (!sibling) {
            const QVector<quint32> stack =
                listProperty(q, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
            sibling = stack.isEmpty() ? XCB_NONE : stack.last();
        }
        if (sibling != win && sibling != XCB_NONE) {
            xcb_configure_request_event_t ev{};
            ev.response_type = XCB_CONFIGURE_REQUEST;
            ev.stack_mode = XCB_STACK_MODE_ABOVE;
            ev.parent = root;
            ev.window = win;
            ev.sibling = sibling;
            ev.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        }
        m_pass.lastOnTop = win;
        break;
    }
    }
    // Sent at once: a window raised while the program then waits (a modal
    // dialog) would stay below until the next flush.
    xcb_flush(c);
    return true;
}

bool QtDesktop::setWindowShape(QWidget* w, const QRegion& region) {
    if (!w) return false;
    xcb_connection_t* c = xcbConnection();
    if (!c) {
        // Elsewhere Qt's mask is the nearest thing; it cannot be empty.
        if (region.isEmpty()) return false;
        w->setMask(region);
        return true;
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present) return false;
    QVector<xcb_rectangle_t> rects;
    for (const QRect& r : region)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    const auto win = xcb_window_t(w->winId());
    m_shapes.insert(w->windowHandle(), region);
    // The bounding shape decides what is drawn, the input shape where clicks
    // are taken; set both so that the rest of the window is neither.
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, win, 0, 0,
                             uint32_t(rects.size()), rects.constData());
    xcb_flush(c);
    return true;
}

bool QtDesktop::hideFromTaskbar(QWidget* w) {
    xcb_connection_t* c = xcbConnection();
    if (!w || !c) return false;
    const auto win = xcb_window_t(w->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t atoms[] = {internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || atoms[0] == XCB_ATOM_NONE || atoms[1] == XCB_ATOM_NONE) return false;
    if (!w->isVisible()) {
        // Qt keeps atoms it does not manage when it maps the window.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, win, state, XCB_ATOM_ATOM, 32, 2, atoms);
    } else {
        // A mapped window asks the window manager (EWMH client message).
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        for (xcb_atom_t a : atoms) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = win;
            ev.type = state;
            ev.data.data32[0] = 1; // _NET_WM_STATE_ADD
            ev.data.data32[1] = a;
            ev.data.data32[3] = 1;
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        }
    }
    xcb_flush(c);
    return true;
}

namespace {

// Whether an X window is one of the program's own.
bool ownWindow(xcb_window_t w) {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && xcb_window_t(window->winId()) == w) return true;
    return false;
}

// Sees the root window's children mapped and restacked (MapNotify and
// ConfigureNotify of SubstructureNotify) and reports those of other programs.
// Override-redirect windows (another program's menu or tooltip) are left on
// top.
class StackingWatch : public QAbstractNativeEventFilter {
  public:
    StackingWatch(xcb_window_t root, std::function<void()> otherRestacked)
        : m_root(root), m_otherRestacked(std::move(otherRestacked)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t parent = XCB_NONE, window = XCB_NONE;
        bool overrideRedirect = false;
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            parent = m->event;
            window = m->window;
            overrideRedirect = m->override_redirect;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            parent = c->event;
            window = c->window;
            overrideRedirect = c->override_redirect;
            break;
        }
        default:
            return false;
        }
        if (parent == m_root && !overrideRedirect && !ownWindow(window)) m_otherRestacked();
        return false; // Qt sees the event as well
    }

  private:
    xcb_window_t m_root;
    std::function<void()> m_otherRestacked;
};

} // namespace

void QtDesktop::watchStacking(std::function<void()> restack) {
    m_restack = std::move(restack);
    if (!m_restack) {
        // Gone before the application object is.
        if (m_stackingWatch && qApp) qApp->removeNativeEventFilter(m_stackingWatch.get());
        m_stackingWatch.reset();
        return;
    }
    xcb_connection_t* c = xcbConnection();
    if (m_stackingWatch || !c) return;
    const xcb_window_t root = rootScreen(c)->root;
    // Under a window manager, which keeps the topmost windows on top itself,
    // the root's children are its frames, and every move of the ruler would
    // bring an event: the watch is for a session without one.
    m_restacking = int(restackingOn(queryConnection(), root));
    m_noManager = Restacking(m_restacking) == Restacking::Server;
    m_managerAsked.start();
    if (!m_noManager) return;
    m_stackingWatch = std::make_unique<StackingWatch>(root, [this] { otherWindowRestacked(); });
    qApp->installNativeEventFilter(m_stackingWatch.get());
    // Added to the events Qt asks of the root window.
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    const uint32_t mask = (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    free(a);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

void QtDesktop::otherWindowRestacked() {
    // Once for all the events of a pass of the event loop.
    if (m_restackQueued) return;
    m_restackQueued = true;
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            m_restackQueued = false;
            xcb_connection_t* c = xcbConnection();
            if (!m_restack || !c) return;
            // A window manager keeps the topmost windows above the others
            // itself; the root's children are then its frames, which move
            // with every move of the ruler. Whether one runs changes only
            // when one starts or ends: asked at most once a second, not at
            // every move.
            if (!m_managerAsked.isValid() || m_managerAsked.elapsed() > 1000) {
                m_restacking = int(restackingOn(queryConnection(), rootScreen(c)->root));
                m_noManager = Restacking(m_restacking) == Restacking::Server;
                m_managerAsked.start();
            }
            if (m_noManager) m_restack();
        },
        Qt::QueuedConnection);
}

bool QtDesktop::showTopmost(QWidget* w) {
    if (!w) return false;
    const bool hidden = hideFromTaskbar(w);
    w->show();
    if (xcb_connection_t* c = xcbConnection()) {
        // Qt makes every tool window transient for the program's hidden
        // leader window when it maps it. KWin takes a tool window that
        // belongs to another window for part of it and hides it whenever no
        // window of the program is active; a tool window of its own stays.
        // The manager may have read the property already: it follows the
        // change.
        const auto win = xcb_window_t(w->winId());
        xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
        if (w->windowFlags() & Qt::WindowDoesNotAcceptFocus) {
            // Mapped without being activated (a user time of 0), which KWin
            // answers by marking the window as asking for attention; the
            // mark comes off again (the manager handles the map first).
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = win;
            ev.type = atom(c, "_NET_WM_STATE");
            ev.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
            ev.data.data32[1] = atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
            ev.data.data32[3] = 1;
            xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        }
        xcb_flush(c);
    }
    return hidden;
}

bool QtDesktop::trayAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// The autostart entry and the machine-wide settings follow the XDG rules
// (xdg/), programs start as on every POSIX system (posix/).
bool QtDesktop::autostartEntryExists(const QString& name) const {
    return xdgAutostartEntryExists(name);
}

bool QtDesktop::autostartCanStart(const QString& program) const {
    return xdgAutostartCanStart(program);
}

Result<void> QtDesktop::writeAutostartEntry(const QString& name, const QString& program) {
    return xdgWriteAutostartEntry(name, program);
}

Result<void> QtDesktop::removeAutostartEntry(const QString& name) {
    return xdgRemoveAutostartEntry(name);
}

Desktop::StartResult QtDesktop::startProgram(const QString& program, const QStringList& arguments,
                                             const QString& workingFolder) {
    return startDetachedProgram(program, arguments, workingFolder);
}

QString QtDesktop::systemSetting(const QString& organization, const QString& application,
                                 const QString& key) const {
    return xdgSystemSetting(organization, application, key);
}

QStringList QtDesktop::userLanguages() const {
    return LocaleLanguages(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                           qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

void preparePlatformEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    KeepScaleEnvironment();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    // Qt's backing store in shared memory waits for the server (a round
    // trip: two threads woken) before each window's picture goes out; the
    // program's pictures are small (a line of text, a magnifier), sent
    // whole over the socket they need no wait.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // Without a session bus libdbus would start one of its own for the
    // display (autolaunch through dbus-launch), left running until the X
    // server ends. The program does without one then: an address of an
    // unknown kind makes every connection fail at once, here and in the
    // programs it starts. A bus at the user's usual place
    // ($XDG_RUNTIME_DIR/bus) is still found by libdbus itself.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const auto socketThere = [](const QString& path) {
            const Result<FileKind> kind = fileKindAt(path);
            return kind && *kind == FileKind::Socket;
        };
        if (runtime.isEmpty() || !socketThere(runtime + QStringLiteral("/bus")))
            qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

namespace {
std::once_flag g_fontsRegistered;
// The fonts' files read, and fontconfig set up, by prepareFontsAhead.
std::future<QList<QByteArray>> g_fontsAhead;
} // namespace

void prepareFontsAhead() {
    if (g_fontsAhead.valid()) return;
    // Started after preparePlatformEnvironment has set the environment,
    // which fontconfig reads.
    g_fontsAhead = std::async(std::launch::async, [] {
        // The configuration and the caches of the system's fonts, kept by
        // fontconfig for the whole process: Qt's font database finds them
        // read when it is first used.
        FcInit();
        return systemFontsData();
    });
}

void registerFonts() {
    std::call_once(g_fontsRegistered, [] {
        // Waits for the files when prepareFontsAhead is still reading them.
        registerFontsData(g_fontsAhead.valid() ? g_fontsAhead.get() : systemFontsData());
    });
}
