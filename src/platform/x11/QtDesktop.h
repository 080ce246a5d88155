#pragma once

#include "platform/Desktop.h"

// The desktop on X11, through Qt and xcb.
class QtDesktop : public Desktop {
  public:
    QVector<QRect> monitors() const override;
    std::optional<QPoint> cursorPos() const override;
    std::optional<quint32> pixelColor(QPoint p) const override;
    PointerPixel pointerAndPixel(std::optional<QPoint> lastPointer) const override;
    QImage grabScreen(const QRect& r) const override;
    bool raiseTopmost(QWidget* w) override;
    bool setWindowShape(QWidget* w, const QRegion& region) override;
    bool hideFromTaskbar(QWidget* w) override;
    bool openUrl(const QUrl& url) override;
    bool trayAvailable() const override;
    bool autostartEntryExists(const QString& name) const override;
    std::optional<QString> writeAutostartEntry(const QString& name, const QString& program) override;
    bool removeAutostartEntry(const QString& name) override;
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override;
    QString systemSetting(const QString& organization, const QString& application,
                          const QString& key) const override;
};
