#pragma once

#include "platform/Desktop.h"

// The desktop on X11, through Qt and xcb.
class QtDesktop : public Desktop {
  public:
    QVector<QRect> monitors() const override;
    std::optional<QPoint> cursorPos() const override;
    std::optional<quint32> pixelColor(QPoint p) const override;
    QImage grabScreen(const QRect& r) const override;
    bool raiseTopmost(QWidget* w) override;
    bool setWindowShape(QWidget* w, const QRegion& region) override;
    bool hideFromTaskbar(QWidget* w) override;
    bool openUrl(const QUrl& url) override;
};
