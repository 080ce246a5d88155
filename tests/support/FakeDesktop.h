#pragma once

#include "platform/Desktop.h"

#include <QHash>
#include <QStringList>
#include <functional>

// Scripted desktop for tests: monitors, pointer and screen pixels are plain
// fields; every call that would reach the shell is recorded.
class FakeDesktop : public Desktop {
  public:
    FakeDesktop() { setDesktop(this); }
    ~FakeDesktop() override { setDesktop(nullptr); }

    QVector<QRect> fakeMonitors{QRect(0, 0, 1920, 1080)};
    std::optional<QPoint> fakeCursor = QPoint(0, 0);
    QImage fakeScreen; // virtual-screen picture, top-left at screenOrigin
    QPoint screenOrigin;
    bool openUrlResult = true;

    QVector<QWidget*> raised;
    QVector<QWidget*> hiddenFromTaskbar;
    QList<QUrl> openedUrls;
    QHash<const QWidget*, QRegion> shapes;

    QVector<QRect> monitors() const override { return fakeMonitors; }
    std::optional<QPoint> cursorPos() const override { return fakeCursor; }
    std::optional<quint32> pixelColor(QPoint p) const override;
    QImage grabScreen(const QRect& r) const override;
    bool raiseTopmost(QWidget* w) override;
    bool setWindowShape(QWidget* w, const QRegion& region) override {
        if (!w) return false;
        shapes[w] = region;
        return true;
    }
    bool hideFromTaskbar(QWidget* w) override;
    bool openUrl(const QUrl& url) override {
        openedUrls << url;
        return openUrlResult;
    }
};
