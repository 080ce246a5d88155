#pragma once

#include <QByteArray>
#include <QString>

// The size factor of the user interface on one monitor, found the way Qt and
// GTK programs on X11 find it. The program keeps Qt's own scaling off, so
// every geometry stays in device pixels, and multiplies its sizes by this
// factor itself: the ruler's measure never changes, only how big its
// pictures, texts and windows are drawn.
struct ScaleSources {
    QByteArray xftDpi;               // Xft.dpi of the X resources ("192"), empty when not set
    QByteArray qtScaleFactor;        // QT_SCALE_FACTOR
    QByteArray qtScreenScaleFactors; // QT_SCREEN_SCALE_FACTORS: "2;1" or "DP-1=2;HDMI-1=1"
    QByteArray gdkScale;             // GDK_SCALE (whole numbers only, as GTK reads it)
};

// The lowest and highest factor taken. Below 1 the 11-pixel texts would
// become unreadable, and a desktop that asks for less has meant 1 so far.
constexpr double MinUiScale = 1.0;
constexpr double MaxUiScale = 8.0;

// The factor for the monitor named screenName, index screenIndex in the
// system's order. The monitor's own factor comes from QT_SCREEN_SCALE_FACTORS
// (its name, else its place in the list), else from Xft.dpi / 96, else from
// GDK_SCALE, else 1; QT_SCALE_FACTOR multiplies it, as in Qt. Values that are
// no positive number are left out; the result lies in [MinUiScale, MaxUiScale].
double UiScaleFor(const ScaleSources& sources, const QString& screenName, int screenIndex);

// The value of Xft.dpi in the text of the X server's RESOURCE_MANAGER
// property ("Xft.dpi:\t192\n..."), empty when it has none.
QByteArray XftDpiFromResources(const QByteArray& resources);

// The one rounding of a 1x size to the device pixels at scale s: to the
// nearest whole pixel, halves away from zero (a 60-pixel ruler is 75 pixels
// at 1.25, 90 at 1.5, 105 at 1.75; 11-pixel text 14 at 1.25).
int ScalePx(int px, double s);
