#include "platform/wayland/WaylandDesktop.h"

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

std::optional<QPoint> WaylandDesktop::cursorPos() const {
    const std::optional<XPointer> x = xwaylandPointer();
    m_hidden = x && !x->overXWindow;
    if (!x || m_hidden) return std::nullopt;
    return x->position;
}

Desktop::PointerPixel WaylandDesktop::pointerAndPixel(std::optional<QPoint>) const {
    PointerPixel r;
    r.pointer = cursorPos();
    if (r.pointer) r.color = pixelColor(*r.pointer);
    return r;
}

Desktop& waylandDesktop(Desktop& x11) {
    static WaylandDesktop d(x11);
    return d;
}
