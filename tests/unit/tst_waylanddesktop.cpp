// The choice of the Wayland desktop and what it makes of XWayland's pointer:
// a position only while the pointer lies over an X11 window, elsewhere none
// and a hidden pointer (XWayland keeps the last position it saw there).
#include "platform/wayland/WaylandDesktop.h"
#include "support/FakeDesktop.h"

#include <QWindow>
#include <QtTest>

namespace {
// The Wayland desktop over a scripted X11 one, with a scripted XWayland
// pointer.
class ScriptedWayland : public WaylandDesktop {
  public:
    using WaylandDesktop::WaylandDesktop;
    std::optional<QPoint> pointer;
    std::optional<QPoint> xwaylandPointer() const override { return pointer; }
};
// An event of the kind Qt sends a window for the pointer.
void send(QWindow& w, QEvent::Type type) {
    const QPointF at(1, 1);
    if (type == QEvent::MouseMove) {
        QMouseEvent e(type, at, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    } else if (type == QEvent::Enter) {
        QEnterEvent e(at, at, at);
        QCoreApplication::sendEvent(&w, &e);
    } else {
        QEvent e(type);
        QCoreApplication::sendEvent(&w, &e);
    }
}
} // namespace

// Lets the type travel through the test data columns, which hold their values as QVariant.
Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestWaylandDesktop : public QObject {
    Q_OBJECT
  private slots:
    void session_data();
    void session();
    void xwaylandPointer_data();
    void xwaylandPointer();
    void restoreTokens_data();
    void restoreTokens();
    void windowsStayTheX11Desktops();
    void changesWithoutCast();
};

void TestWaylandDesktop::session_data() {
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("X11") << ""
                         << "x11" << false;
    QTest::newRow("nothing set") << ""
                                 << "" << false;
    QTest::newRow("tty") << ""
                         << "tty" << false;
    // Either sign is enough: a display name decides for Wayland even against a session type of
    // x11, and without one the type is compared regardless of capitals.
    QTest::newRow("display set") << "wayland-1"
                                 << "" << true;
    QTest::newRow("display set, type x11") << "wayland-0"
                                           << "x11" << true;
    QTest::newRow("type only") << ""
                               << "wayland" << true;
    QTest::newRow("type in capitals") << ""
                                      << "Wayland" << true;
}

void TestWaylandDesktop::session() {
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QTEST(isWaylandSession(waylandDisplay, sessionType), "wayland");
}

// XWayland's position counts only between a motion on one of the program's
// windows and the pointer leaving it: XWayland goes on naming the window the
// pointer left, and sends an enter event when a window is mapped under its
// sprite (in the screen's middle) wherever the real pointer is.
void TestWaylandDesktop::xwaylandPointer_data() {
    QTest::addColumn<bool>("read");
    QTest::addColumn<QList<int>>("events"); // on window 0 or 1: QEvent types
    QTest::addColumn<std::optional<QPoint>>("position");
    QTest::addColumn<bool>("hidden");
    const std::optional<QPoint> at(QPoint(300, 40));
    auto e = [](std::initializer_list<int> l) { return QList<int>(l); };
    QTest::newRow("never entered: stale") << true << e({}) << std::optional<QPoint>() << true;
    QTest::newRow("an enter alone: a window mapped under the sprite")
        << true << e({QEvent::Enter}) << std::optional<QPoint>() << true;
    QTest::newRow("a move on the window") << true << e({QEvent::Enter, QEvent::MouseMove}) << at << false;
    QTest::newRow("moved and left") << true << e({QEvent::MouseMove, QEvent::Leave})
                                    << std::optional<QPoint>() << true;
    QTest::newRow("into the other before leaving the first")
        << true << e({QEvent::MouseMove, 100 + QEvent::MouseMove, QEvent::Leave}) << at << false;
    QTest::newRow("left both") << true
                               << e({QEvent::MouseMove, 100 + QEvent::MouseMove, QEvent::Leave,
                                     100 + QEvent::Leave})
                               << std::optional<QPoint>() << true;
    QTest::newRow("the window under it hidden")
        << true << e({QEvent::MouseMove, QEvent::Hide}) << std::optional<QPoint>() << true;
    QTest::newRow("read failed") << false << e({QEvent::MouseMove}) << std::optional<QPoint>() << false;
}

void TestWaylandDesktop::xwaylandPointer() {
    QFETCH(bool, read);
    QFETCH(QList<int>, events);
    QFETCH(std::optional<QPoint>, position);
    QFETCH(bool, hidden);
    FakeDesktop x11;
    x11.fakeScreen = QImage(400, 100, QImage::Format_ARGB32);
    x11.fakeScreen.fill(0xFF204060);
    setDesktop(nullptr);
    ScriptedWayland w(x11);
    QWindow windows[2];
    for (int t : events)
        send(windows[t / 100], QEvent::Type(t % 100));
    if (read) w.pointer = QPoint(300, 40);
    QCOMPARE(w.cursorPos(), position);
    QCOMPARE(w.pointerHidden(), hidden);
    QCOMPARE(w.cursorPosForTimer(), position);
    const Desktop::PointerPixel pp = w.pointerAndPixel(QPoint(1, 1));
    QCOMPARE(pp.pointer, position);
    QCOMPARE(pp.color, position ? std::optional<quint32>(0xFF204060u) : std::optional<quint32>());
    // Moved on a window of ours: no longer hidden.
    send(windows[1], QEvent::MouseMove);
    w.pointer = QPoint(5, 6);
    QCOMPARE(w.cursorPos(), std::optional<QPoint>(QPoint(5, 6)));
    QVERIFY(!w.pointerHidden());
}

// A token no portal issues is not kept (nor written back to the settings).
void TestWaylandDesktop::restoreTokens_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a UUID") << "6f1c1e4a-0d4b-4c61-9f2e-3d8b9a2c7e10" << true;
    QTest::newRow("the stand-in's") << "token-123-1" << true;
    QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << true;
    QTest::newRow("257 characters") << QString(257, QLatin1Char('a')) << false;
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('a')) << false;
    QTest::newRow("a blank") << "to ken" << false;
    QTest::newRow("a line break") << "to\nken" << false;
    QTest::newRow("not ASCII") << QStringLiteral("t\u00f6ken") << false;
}

void TestWaylandDesktop::restoreTokens() {
    QFETCH(QString, token);
    QFETCH(bool, kept);
    FakeDesktop x11;
    setDesktop(nullptr);
    ScriptedWayland w(x11, true);
    w.setScreenCastToken(token);
    QCOMPARE(w.screenCastToken(), kept ? token : QString());
}

void TestWaylandDesktop::windowsStayTheX11Desktops() {
    FakeDesktop x11;
    x11.fakeMonitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    setDesktop(nullptr);
    ScriptedWayland w(x11);
    QCOMPARE(w.monitors(), x11.fakeMonitors);
    QWidget widget;
    QVERIFY(w.hideFromTaskbar(&widget));
    QVERIFY(w.setWindowShape(&widget, QRegion(0, 0, 5, 5)));
    QCOMPARE(x11.hiddenFromTaskbar.size(), 1);
    QVERIFY(w.showTopmost(&widget));
    QCOMPARE(x11.hiddenFromTaskbar.size(), 2);
    QVERIFY(widget.isVisible());
    QCOMPARE(x11.shapes.value(&widget), QRegion(0, 0, 5, 5));
    QVERIFY(w.openUrl(QUrl("http://127.0.0.1:1/")));
    QCOMPARE(x11.openedUrls.size(), 1);
}

// Without a running cast the readers keep asking at their own pace (nothing
// claims to report every change), yet the pointer's motion over the
// program's windows and its leaving them are reported as pointer changes.
void TestWaylandDesktop::changesWithoutCast() {
    FakeDesktop x11;
    x11.fakeMonitors = {QRect(0, 0, 1920, 1080)};
    ScriptedWayland w(x11); // no cast wanted
    QStringList heard;
    w.watchChanges(Desktop::PointerChanges | Desktop::ScreenChanges, [&](Desktop::ChangeKind k,
                                                                         const QRect& r) {
        heard << QString("%1 %2,%3 %4x%5").arg(int(k)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    });
    QVERIFY(!w.reportsChanges(Desktop::PointerChanges));
    QVERIFY(!w.reportsChanges(Desktop::ScreenChanges));
    QVERIFY(!w.reportsChanges(0));
    QWindow win;
    send(win, QEvent::Enter);
    QCOMPARE(heard, QStringList());
    send(win, QEvent::MouseMove);
    send(win, QEvent::MouseMove);
    QCOMPARE(heard, QStringList({"1 0,0 0x0", "1 0,0 0x0"}));
    send(win, QEvent::Leave);
    QCOMPARE(heard.size(), 3);
    send(win, QEvent::Leave); // left already: nothing changed
    QCOMPARE(heard.size(), 3);
    // Pointer changes no longer asked for: motion is not reported.
    w.watchChanges(Desktop::ScreenChanges, [&](Desktop::ChangeKind, const QRect&) { heard << "screen"; });
    send(win, QEvent::MouseMove);
    QCOMPARE(heard.size(), 3);
    w.watchChanges(0, {});
    send(win, QEvent::MouseMove);
    QCOMPARE(heard.size(), 3);
}

// A QWidget needs a QApplication, which this macro creates.
QTEST_MAIN(TestWaylandDesktop)
#include "tst_waylanddesktop.moc"
