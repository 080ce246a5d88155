/*
 * Plays the desktop for the tests. Screen reads are served from the image fakeScreen, while raised
 * windows, taskbar hiding and autostart changes are logged in lists that a test compares. An error
 * text set beforehand makes an autostart call fail.
 */
#include "support/FakeDesktop.h"

#include <QWidget>

std::optional<quint32> FakeDesktop::pixelColor(QPoint p) const {
    // From desktop to image coordinates: with screenOrigin (100, 0), point (105, 3) reads pixel
    // (5, 3).
    const QPoint q = p - screenOrigin;
    if (fakeScreen.isNull() || !fakeScreen.rect().contains(q)) return std::nullopt;
    return fakeScreen.pixel(q) | 0xFF000000u;
}

QImage FakeDesktop::grabScreen(const QRect& r) const {
    ++grabs;
    if (fakeScreen.isNull()) return {};
    QImage out(r.size(), QImage::Format_ARGB32);
    // Parts of r outside the screen image stay opaque black.
    out.fill(0xFF000000u);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QPoint q = r.topLeft() + QPoint(x, y) - screenOrigin;
            if (fakeScreen.rect().contains(q)) out.setPixel(x, y, fakeScreen.pixel(q) | 0xFF000000u);
        }
    return out;
}

bool FakeDesktop::raiseTopmost(QWidget* w) {
    if (!w || !w->isVisible()) return false;
    raised << w;
    return true;
}

bool FakeDesktop::hideFromTaskbar(QWidget* w) {
    if (!w) return false;
    hiddenFromTaskbar << w;
    return true;
}

bool FakeDesktop::showTopmost(QWidget* w) {
    if (!hideFromTaskbar(w)) return false;
    w->show();
    return true;
}

Result<void> FakeDesktop::writeAutostartEntry(const QString& name, const QString& program) {
    // Logged before the error check, so a failed attempt counts too.
    autostartWrites << name + '=' + program;
    if (autostartWriteError) return Failure{*autostartWriteError};
    autostartEntries << name;
    return {};
}

Result<void> FakeDesktop::removeAutostartEntry(const QString& name) {
    autostartRemovals << name;
    if (autostartRemoveError) return Failure{*autostartRemoveError};
    autostartEntries.removeAll(name);
    return {};
}
