/*
 * Finds Qt's X connection and opens a second one beside it, which is handed out only after its
 * first root window and the server's release and vendor match those seen through Qt.
 */
#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

xcb_connection_t* xcbConnection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_connection_t* connectToQtServer() {
    xcb_connection_t* qt = xcbConnection();
    if (!qt) return nullptr;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the failed one must be disconnected too.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    // The new connection took its display from DISPLAY, while Qt may have been given another.
    const xcb_screen_t* a = xcb_setup_roots_iterator(xcb_get_setup(qt)).data;
    const xcb_screen_t* b = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_setup_t* sa = xcb_get_setup(qt);
    const xcb_setup_t* sb = xcb_get_setup(c);
    const bool same = a && b && a->root == b->root && sa->release_number == sb->release_number &&
                      QByteArray(xcb_setup_vendor(sa), xcb_setup_vendor_length(sa)) ==
                          QByteArray(xcb_setup_vendor(sb), xcb_setup_vendor_length(sb));
    if (!same) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}
