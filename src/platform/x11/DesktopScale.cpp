// The desktop's interface scale on X11 (and on XWayland, which hands the
// compositor's scale to X programs the same way): Xft.dpi of the X
// resources, the Qt and GTK variables, per monitor where they name one.
#include "platform/x11/DesktopScale.h"
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {
ScaleSources& kept() {
    static ScaleSources s;
    return s;
}
bool g_kept = false;

// RESOURCE_MANAGER of the first screen's root window, where xrdb and the
// desktops' settings daemons put Xft.dpi.
QByteArray resourceText() {
    xcb_connection_t* c = xcbConnection();
    if (!c) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return {};
    const QByteArray text(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}
} // namespace

void KeepScaleEnvironment() {
    if (g_kept) return;
    g_kept = true;
    ScaleSources& s = kept();
    s.qtScaleFactor = qgetenv("QT_SCALE_FACTOR");
    s.qtScreenScaleFactors = qgetenv("QT_SCREEN_SCALE_FACTORS");
    s.gdkScale = qgetenv("GDK_SCALE");
    // Qt's styles grow some of their parts with Xft.dpi on their own (the
    // radio buttons and check boxes of a dialog, not its texts); at 96 they
    // keep their 1x sizes and the program scales all parts alike.
    qputenv("QT_FONT_DPI", "96");
}

double Desktop::uiScale(QPoint p) const {
    ScaleSources s = kept();
    if (!g_kept) { // tests that set no platform up: the variables as they are
        s.qtScaleFactor = qgetenv("QT_SCALE_FACTOR");
        s.qtScreenScaleFactors = qgetenv("QT_SCREEN_SCALE_FACTORS");
        s.gdkScale = qgetenv("GDK_SCALE");
    }
    // Read once: a changed Xft.dpi takes effect at the next start, as in
    // most X programs.
    static const QByteArray xftDpi = XftDpiFromResources(resourceText());
    s.xftDpi = xftDpi;
    const QList<QScreen*> screens = QGuiApplication::screens();
    int index = 0;
    QString name;
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i]->geometry().contains(p)) {
            index = i;
            name = screens[i]->name();
            break;
        }
    return UiScaleFor(s, name, index);
}
