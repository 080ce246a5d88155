#pragma once

#include "platform/Desktop.h"

class QtDesktop : public Desktop {
public:
    QVector<QRect> monitors() const override;
    std::optional<QPoint> cursorPos() const override;
    std::optional<quint32> pixelColor(QPoint p) const override;
    QImage grabScreen(const QRect& r) const override;
    bool raiseTopmost(QWidget* w) override;
    bool hideFromTaskbar(QWidget* w) override;
    bool openUrl(const QUrl& url) override;
};

// Process set-up that must happen before QApplication exists: X11 through
// xcb (Wayland forbids placing windows and reading the pointer) and one
// widget pixel per screen pixel.
void preparePlatformEnvironment();

// Registers the Tahoma fonts when the system has them.
void registerFonts();
