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
// window and elsewhere keeps the last position it saw (and names the window
// it last saw), so this desktop believes its position only while the pointer
// lies on one of the program's own windows, as their motion and leave
// events tell; elsewhere it gives no position (and says the pointer is hidden)
// rather than a stale one. Its pixels are those of the X11 windows.
//
// When the cast ends while the monitor table changed (the compositor ends
// every cast when the monitors change), a new cast is started with the
// token, without asking the user; a cast that ended otherwise (the user
// stopped sharing) stays ended for the run.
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
    // A token that no portal would issue (the portal's are UUIDs) is not
    // kept: see usableRestoreToken.
    void setScreenCastToken(const QString& token) override;
    void onScreenCastTokenChanged(TokenChanged changed) override { m_tokenChanged = std::move(changed); }
    void sendRequests() override { m_x11.sendRequests(); }
    void moveWindow(QWidget* w, QPoint p) override { m_x11.moveWindow(w, p); }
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
    Result<void> writeAutostartEntry(const QString& name, const QString& program) override {
        return m_x11.writeAutostartEntry(name, program);
    }
    Result<void> removeAutostartEntry(const QString& name) override {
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
    QStringList userLanguages() const override { return m_x11.userLanguages(); }

  protected:
    // XWayland's pointer as QueryPointer gives it: where it is while it lies
    // on an X11 window, and elsewhere the last position XWayland saw.
    // Nothing when the read failed.
    virtual std::optional<QPoint> xwaylandPointer() const;
    // After the cast ended: whether to wait for the monitors' change before
    // deciding, and how long (tests make it short).
    virtual int castEndGraceMs() const { return 1500; }

  private:
    void startCast() const;
    // The cast ended (its session closed or every stream ended).
    void castEnded() const;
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
    TokenChanged m_tokenChanged;
    void keepToken(const QString& token) const; // and tells the program
    mutable bool m_hidden = false;
    // The monitor table when the cast started, and how often it was brought
    // back after the monitors changed.
    mutable QVector<QRect> m_castMonitors;
    mutable int m_restarts = 0;
    mutable bool m_restarting = false;
    // Where the cast's metadata last put the pointer: stream and frame pixel
    // (its colour is read there, not at the pixel its screen position maps
    // back to, which at a fractional scale is another one).
    mutable std::optional<std::pair<int, QPoint>> m_cursorPixel;
    class PointerOnOwnWindows* m_ownWindows = nullptr;
};

// Whether `token` can be a restore token: printable ASCII without blanks,
// at most 256 characters (the portals issue UUIDs).
bool usableRestoreToken(const QString& token);

// The Wayland desktop over the X11 one, made on first use, with the screen
// cast.
Desktop& waylandDesktop(Desktop& x11);
