#pragma once

#include "platform/Desktop.h"
#include "platform/wayland/StreamMap.h"

#include <QPointer>
#include <memory>

class ScreenCastPortal;
class PipeWireStreams;

// The desktop of a Wayland session. The program's windows live on XWayland,
// so everything about them is the X11 desktop's; what differs is what the
// program may see of the screen.
//
// With screenCast on, the first read of the pointer or the screen asks the
// ScreenCast portal for the monitors (asynchronously; until it answers, and
// when it fails, the reads go on as below). While the cast runs, pixels come
// from the latest frames and the pointer from the streams' cursor metadata
// where the portal offers it.
//
// Otherwise XWayland: it knows the pointer only while it lies over an X11
// window and elsewhere keeps the last position it saw, so this desktop gives
// no position then (and says the pointer is hidden) rather than a stale one;
// its pixels are those of the X11 windows.
class WaylandDesktop : public Desktop {
  public:
    explicit WaylandDesktop(Desktop& x11, bool screenCast = false);
    ~WaylandDesktop() override;

    QVector<QRect> monitors() const override { return m_x11.monitors(); }
    std::optional<QPoint> cursorPos() const override;
    std::optional<quint32> pixelColor(QPoint p) const override;
    PointerPixel pointerAndPixel(std::optional<QPoint> lastPointer) const override;
    std::optional<QPoint> cursorPosForTimer() const override { return cursorPos(); }
    bool pointerHidden() const override { return m_hidden; }
    QImage grabScreen(const QRect& r) const override;
    ScreenReading screenReading() const override;
    QString screenCastToken() const override { return m_token; }
    void setScreenCastToken(const QString& token) override { m_token = token; }
    void sendRequests() override { m_x11.sendRequests(); }
    bool raiseTopmost(QWidget* w) override { return m_x11.raiseTopmost(w); }
    bool setWindowShape(QWidget* w, const QRegion& region) override {
        return m_x11.setWindowShape(w, region);
    }
    bool hideFromTaskbar(QWidget* w) override { return m_x11.hideFromTaskbar(w); }
    bool showTopmost(QWidget* w) override { return m_x11.showTopmost(w); }
    void watchStacking(std::function<void()> restack) override { m_x11.watchStacking(std::move(restack)); }
    bool trayAvailable() const override { return m_x11.trayAvailable(); }
    bool openUrl(const QUrl& url) override { return m_x11.openUrl(url); }
    bool autostartEntryExists(const QString& name) const override { return m_x11.autostartEntryExists(name); }
    bool autostartCanStart(const QString& program) const override { return m_x11.autostartCanStart(program); }
    std::optional<QString> writeAutostartEntry(const QString& name, const QString& program) override {
        return m_x11.writeAutostartEntry(name, program);
    }
    std::optional<QString> removeAutostartEntry(const QString& name) override {
        return m_x11.removeAutostartEntry(name);
    }
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override {
        return m_x11.startProgram(program, arguments, workingFolder);
    }
    QString systemSetting(const QString& organization, const QString& application,
                          const QString& key) const override {
        return m_x11.systemSetting(organization, application, key);
    }

  protected:
    // XWayland's pointer: its position, and whether it lies over an X11
    // window (over none it is the last position XWayland saw). Nothing when
    // the read failed.
    struct XPointer {
        QPoint position;
        bool overXWindow = false;
    };
    virtual std::optional<XPointer> xwaylandPointer() const;

  private:
    void startCast() const;
    // The running streams, or nothing (a stream set that ended is let go).
    const PipeWireStreams* streams() const;
    // The stream showing screen point p and the frame pixel there.
    struct Located {
        int stream;
        QPoint pixel;
    };
    std::optional<Located> locate(const PipeWireStreams& s, const QVector<QRect>& places, QPoint p) const;

    Desktop& m_x11;
    const bool m_castWanted;
    mutable bool m_castAsked = false;
    mutable QPointer<ScreenCastPortal> m_portal;
    mutable std::unique_ptr<PipeWireStreams> m_streams;
    mutable QVector<StreamInfo> m_streamInfo;
    mutable bool m_cursorMetadata = false;
    mutable ScreenReading m_reading = ScreenReading::Pending;
    mutable QString m_token;
    mutable bool m_hidden = false;
};

// The Wayland desktop over the X11 one, made on first use, with the screen
// cast.
Desktop& waylandDesktop(Desktop& x11);
