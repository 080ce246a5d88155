/*
 * Turns scaling settings, handed in as raw text, into one limited factor, and sizes into pixels at
 * that factor. Throughout, 0 stands for "no usable value", so a weaker source is asked only while
 * the factor is still 0. No state is kept between calls.
 */
#include "platform/UiScale.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {
// A positive finite number, or 0.
double positive(const QByteArray& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : 0.0;
}

double screenFactor(const QByteArray& list, const QString& name, int index) {
    const QList<QByteArray> entries = list.split(';');
    // A named entry first: Qt takes the list as names when any entry has one.
    bool named = false;
    for (const QByteArray& e : entries) {
        const int eq = e.indexOf('=');
        if (eq < 0) continue;
        named = true;
        if (!name.isEmpty() && QString::fromUtf8(e.left(eq).trimmed()) == name)
            return positive(e.mid(eq + 1));
    }
    // With "DP-1=2;HDMI-1=1" a monitor called DP-2 gets 0 even at index 1: once a name is seen,
    // places no longer count.
    if (named || index < 0 || index >= entries.size()) return 0.0;
    return positive(entries[index]);
}
} // namespace

double UiScaleFor(const ScaleSources& s, const QString& screenName, int screenIndex) {
    double screen = screenFactor(s.qtScreenScaleFactors, screenName, screenIndex);
    // "192" gives 2; empty or malformed text gives 0 / 96, still 0, and so falls through to
    // GDK_SCALE.
    if (screen == 0) screen = positive(s.xftDpi) / 96.0;
    if (screen == 0) {
        bool ok = false;
        const int gdk = s.gdkScale.trimmed().toInt(&ok);
        screen = ok && gdk > 0 ? gdk : 0.0;
    }
    if (screen == 0) screen = 1.0;
    const double global = positive(s.qtScaleFactor);
    const double factor = screen * (global > 0 ? global : 1.0);
    // Limited after multiplying, so a screen factor of 3 with a global 0.5 gives 1.5, while 1 with
    // 0.5 is raised to 1.
    return std::clamp(factor, MinUiScale, MaxUiScale);
}

QByteArray XftDpiFromResources(const QByteArray& resources) {
    for (const QByteArray& line : resources.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0) continue;
        if (line.left(colon).trimmed() == "Xft.dpi") return line.mid(colon + 1).trimmed();
    }
    return {};
}

int ScalePx(int px, double s) {
    return int(std::lround(px * s));
}
