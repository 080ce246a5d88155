#pragma once

#include "platform/Desktop.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <functional>

// Scripted desktop for tests: monitors, pointer and screen pixels are plain
// fields; every call that would reach the shell is recorded.
class FakeDesktop : public Desktop {
  public:
    FakeDesktop() { setDesktop(this); }
    ~FakeDesktop() override { setDesktop(nullptr); }

    QVector<QRect> fakeMonitors{QRect(0, 0, 1920, 1080)};
    double fakeScale = 1.0; // the interface scale of every monitor
    double uiScale(QPoint) const override { return fakeScale; }
    std::optional<QPoint> fakeCursor = QPoint(0, 0);
    QImage fakeScreen; // virtual-screen picture, top-left at screenOrigin
    QPoint screenOrigin;
    bool openUrlResult = true;
    QStringList autostartEntries;                // names of the entries that exist
    std::optional<QString> autostartWriteError;  // the reason a write fails with
    std::optional<QString> autostartRemoveError; // the reason a removal fails with
    bool autostartStartable = true;              // the answer of autostartCanStart
    StartResult startProgramResult = StartResult::Started;
    QMap<QString, QString> systemSettings; // "organization/application/key" -> value
    QStringList fakeUserLanguages;         // none: the built-in English

    // Set with fakeCursor empty: a pointer where the desktop cannot see it.
    bool fakePointerHidden = false;
    ScreenReading fakeScreenReading = ScreenReading::Everything;
    QString fakeScreenCastToken;

    mutable int grabs = 0; // screen copies asked for (grabScreen)
    // The kinds of change the program is told of (watchChanges): none by
    // default, so that every reader asks at its own pace.
    unsigned fakeReportedKinds = 0;
    QVector<QWidget*> raised;
    QVector<QWidget*> hiddenFromTaskbar;
    QList<QUrl> openedUrls;
    QHash<const QWidget*, QRegion> shapes;
    QStringList autostartWrites; // "name=program", one per write asked for
    QStringList autostartRemovals;
    struct Started {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<Started> startedPrograms;

    QVector<QRect> monitors() const override { return fakeMonitors; }
    std::optional<QPoint> cursorPos() const override { return fakeCursor; }
    bool pointerHidden() const override { return fakePointerHidden; }
    ScreenReading screenReading() const override { return fakeScreenReading; }
    QString screenCastToken() const override { return fakeScreenCastToken; }
    void setScreenCastToken(const QString& token) override { fakeScreenCastToken = token; }
    void onScreenCastTokenChanged(TokenChanged changed) override { fakeTokenChanged = std::move(changed); }
    TokenChanged fakeTokenChanged; // a test plays the portal's new token through it
    std::optional<quint32> pixelColor(QPoint p) const override;
    QImage grabScreen(const QRect& r) const override;
    bool reportsChanges(unsigned kinds) const override { return (fakeReportedKinds & kinds) == kinds; }
    bool raiseTopmost(QWidget* w) override;
    bool setWindowShape(QWidget* w, const QRegion& region) override {
        if (!w) return false;
        shapes[w] = region;
        return true;
    }
    bool hideFromTaskbar(QWidget* w) override;
    bool showTopmost(QWidget* w) override; // hideFromTaskbar, then show
    bool fakeTray = true;
    bool trayAvailable() const override { return fakeTray; }
    bool openUrl(const QUrl& url) override {
        openedUrls << url;
        return openUrlResult;
    }
    bool autostartEntryExists(const QString& name) const override { return autostartEntries.contains(name); }
    bool autostartCanStart(const QString&) const override { return autostartStartable; }
    Result<void> writeAutostartEntry(const QString& name, const QString& program) override;
    Result<void> removeAutostartEntry(const QString& name) override;
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override {
        startedPrograms << Started{program, arguments, workingFolder};
        return startProgramResult;
    }
    QString systemSetting(const QString& organization, const QString& application,
                          const QString& key) const override {
        return systemSettings.value(organization + '/' + application + '/' + key);
    }
    QStringList userLanguages() const override { return fakeUserLanguages; }
};
