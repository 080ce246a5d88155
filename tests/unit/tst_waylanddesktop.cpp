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
} // namespace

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

// XWayland's position counts only between an enter and a leave of one of
// the program's windows: it goes on naming the window the pointer left, and
// names one before the pointer ever entered.
void TestWaylandDesktop::xwaylandPointer_data() {
    QTest::addColumn<bool>("read");
    QTest::addColumn<QList<int>>("events"); // on window 0 or 1: QEvent types
    QTest::addColumn<std::optional<QPoint>>("position");
    QTest::addColumn<bool>("hidden");
    const std::optional<QPoint> at(QPoint(300, 40));
    auto e = [](std::initializer_list<int> l) { return QList<int>(l); };
    QTest::newRow("never entered: stale") << true << e({}) << std::optional<QPoint>() << true;
    QTest::newRow("entered") << true << e({QEvent::Enter}) << at << false;
    QTest::newRow("entered and left")
        << true << e({QEvent::Enter, QEvent::Leave}) << std::optional<QPoint>() << true;
    QTest::newRow("a move on the window") << true << e({QEvent::MouseMove}) << at << false;
    QTest::newRow("into the other before leaving the first")
        << true << e({QEvent::Enter, 100 + QEvent::Enter, QEvent::Leave}) << at << false;
    QTest::newRow("left both") << true
                               << e({QEvent::Enter, 100 + QEvent::Enter, QEvent::Leave, 100 + QEvent::Leave})
                               << std::optional<QPoint>() << true;
    QTest::newRow("the window under it hidden")
        << true << e({QEvent::Enter, QEvent::Hide}) << std::optional<QPoint>() << true;
    QTest::newRow("read failed") << false << e({QEvent::Enter}) << std::optional<QPoint>() << false;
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
    for (int t : events) {
        QEvent ev(QEvent::Type(t % 100));
        QCoreApplication::sendEvent(&windows[t / 100], &ev);
    }
    if (read) w.pointer = QPoint(300, 40);
    QCOMPARE(w.cursorPos(), position);
    QCOMPARE(w.pointerHidden(), hidden);
    QCOMPARE(w.cursorPosForTimer(), position);
    const Desktop::PointerPixel pp = w.pointerAndPixel(QPoint(1, 1));
    QCOMPARE(pp.pointer, position);
    QCOMPARE(pp.color, position ? std::optional<quint32>(0xFF204060u) : std::optional<quint32>());
    // Back on a window of ours: no longer hidden.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&windows[1], &enter);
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
    QCOMPARE(x11.shapes.value(&widget), QRegion(0, 0, 5, 5));
    QVERIFY(w.openUrl(QUrl("http://127.0.0.1:1/")));
    QCOMPARE(x11.openedUrls.size(), 1);
}

QTEST_MAIN(TestWaylandDesktop)
#include "tst_waylanddesktop.moc"
