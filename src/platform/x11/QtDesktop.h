#pragma once

#include "platform/Desktop.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

class X11ChangeWatch;
#include <memory>

class QAbstractNativeEventFilter;

// The desktop on X11, through Qt and xcb.
class QtDesktop : public Desktop {
  public:
    QVector<QRect> monitors() const override;
    std::optional<QPoint> cursorPos() const override;
    std::optional<quint32> pixelColor(QPoint p) const override;
    PointerPixel pointerAndPixel(std::optional<QPoint> lastPointer) const override;
    std::optional<QPoint> cursorPosForTimer() const override;
    QImage grabScreen(const QRect& r) const override;
    void watchChanges(unsigned kinds, ChangeHandler handler) override;
    bool reportsChanges(unsigned kinds) const override;
    void sendRequests() override;
    void moveWindow(QWidget* w, QPoint p) override;
    bool raiseTopmost(QWidget* w) override;
    bool setWindowShape(QWidget* w, const QRegion& region) override;
    bool hideFromTaskbar(QWidget* w) override;
    bool showTopmost(QWidget* w) override;
    void watchStacking(std::function<void()> restack) override;
    bool openUrl(const QUrl& url) override;
    bool trayAvailable() const override;
    bool autostartEntryExists(const QString& name) const override;
    bool autostartCanStart(const QString& program) const override;
    Result<void> writeAutostartEntry(const QString& name, const QString& program) override;
    Result<void> removeAutostartEntry(const QString& name) override;
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override;
    QString systemSetting(const QString& organization, const QString& application,
                          const QString& key) const override;
    QStringList userLanguages() const override;

  private:
    // The pointer and its pixel asked for at the end of the last
    // pointerAndPixel, answered while the caller waits for its next turn.
    struct ReadAhead {
        bool pending = false;
        unsigned int pointerRequest = 0;
        bool pointerAsked = false;
        unsigned int pixelRequest = 0;
        bool pixelAsked = false;
        QPoint pixelAt;
        QElapsedTimer sent;
    };
    mutable ReadAhead m_readAhead;
    // The pointer asked for at the end of the last cursorPosForTimer.
    struct PointerAhead {
        bool pending = false;
        unsigned int request = 0;
        QElapsedTimer sent;
    };
    mutable PointerAhead m_pointerAhead;
    // Made when changes are first asked for; the application owns it.
    QPointer<X11ChangeWatch> m_watch;
    // The shapes given to windows: what of them shows (the rest shows the
    // screen below, whose changes are others').
    QHash<const QObject*, QRegion> m_shapes;
    // What raiseTopmost learnt in this pass of the event loop: how the
    // window manager restacks, and the window put on top last.
    struct RestackPass {
        bool open = false;
        int restacking = 0;
        unsigned int lastOnTop = 0;
    };
    RestackPass m_pass;
    // watchStacking: the handler, the filter that sees the root window's
    // children come and restack, and whether a call is on its way.
    std::function<void()> m_restack;
    std::unique_ptr<QAbstractNativeEventFilter> m_stackingWatch;
    bool m_restackQueued = false;
    // Whether no window manager ran when last asked, and when that was.
    bool m_noManager = false;
    int m_restacking = 0;
    QElapsedTimer m_managerAsked;
    void otherWindowRestacked();
};
