#include "platform/x11/QtDesktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

QScreen* screenAt(QPoint p) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().contains(p)) return s;
    return nullptr;
}

xcb_connection_t* xcbConnection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    xcb_atom_t a = reply->atom;
    free(reply);
    return a;
}

} // namespace

Desktop& systemDesktop() {
    static QtDesktop d;
    return d;
}

QVector<QRect> QtDesktop::monitors() const {
    QVector<QRect> result;
    for (QScreen* s : QGuiApplication::screens())
        result.push_back(s->geometry());
    return result;
}

std::optional<QPoint> QtDesktop::cursorPos() const {
    if (xcb_connection_t* c = xcbConnection()) {
        // One QueryPointer on the root window: root co-ordinates are
        // virtual-screen pixels.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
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

std::optional<quint32> QtDesktop::pixelColor(QPoint p) const {
    const QImage img = grabScreen(QRect(p, QSize(1, 1)));
    if (img.isNull() || img.width() < 1 || img.height() < 1) return std::nullopt;
    return img.pixel(0, 0) | 0xFF000000u;
}

QImage QtDesktop::grabScreen(const QRect& r) const {
    if (r.isEmpty()) return {};
    if (xcb_connection_t* c = xcbConnection()) {
        // One GetImage of the root window for just the rectangle.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const QRect root(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        if (!root.contains(r)) return {};
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(r.x()),
                                              int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()), ~0u),
                                nullptr);
        if (!reply) return {};
        QImage result;
        const int length = xcb_get_image_data_length(reply);
        // 24- and 32-bit visuals come as 32-bit pixels, blue in the lowest
        // byte when the server sends least significant byte first.
        const bool lsbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        if (lsbFirst && (reply->depth == 24 || reply->depth == 32) && length >= r.width() * r.height() * 4) {
            const QImage view(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4,
                              QImage::Format_RGB32);
            result = view.convertToFormat(QImage::Format_ARGB32);
        }
        free(reply);
        return result;
    }
    QScreen* s = screenAt(r.topLeft());
    if (!s) return {};
    const QPoint o = s->geometry().topLeft();
    QPixmap pm = s->grabWindow(0, r.x() - o.x(), r.y() - o.y(), r.width(), r.height());
    if (pm.isNull()) return {};
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

bool QtDesktop::raiseTopmost(QWidget* w) {
    if (!w || !w->isVisible()) return false;
    // XRaiseWindow: restacks without moving, sizing or giving the focus.
    w->raise();
    // Qt buffers the request; a window raised while the program then waits
    // (a modal dialog) would stay below until the next flush.
    if (xcb_connection_t* c = xcbConnection()) xcb_flush(c);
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

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void preparePlatformEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

void registerFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList dirs = {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/wine"};
    for (const QString& dir : dirs)
        for (const char* f : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString path = QDir(dir).filePath(QString::fromLatin1(f));
            if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
        }
}

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};
void (*g_terminationHandler)() = nullptr;

void onSignal(int) {
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] ssize_t n = ::write(g_signalFds[0], &c, 1);
}
} // namespace

bool installTerminationHandler(void (*handler)()) {
    if (g_signalFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0) return false;
    g_terminationHandler = handler;
    auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(g_signalFds[1], &c, 1);
        if (g_terminationHandler) g_terminationHandler();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
    return true;
}
#else
bool installTerminationHandler(void (*)()) {
    return false;
}
#endif
