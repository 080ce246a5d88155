// The choice of the Wayland desktop and what it makes of XWayland's pointer:
// a position only while the pointer lies over an X11 window, elsewhere none
// and a hidden pointer (XWayland keeps the last position it saw there).
#include "platform/wayland/WaylandDesktop.h"
#include "support/FakeDesktop.h"

#include <QtTest>

namespace {
// The Wayland desktop over a scripted X11 one, with a scripted XWayland
// pointer.
class ScriptedWayland : public WaylandDesktop {
  public:
    using WaylandDesktop::WaylandDesktop;
    std::optional<XPointer> pointer;
    std::optional<XPointer> xwaylandPointer() const override { return pointer; }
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

void TestWaylandDesktop::xwaylandPointer_data() {
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("overXWindow");
    QTest::addColumn<std::optional<QPoint>>("position");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("over an X11 window") << true << true << std::optional<QPoint>(QPoint(300, 40)) << false;
    QTest::newRow("over another client: stale") << true << false << std::optional<QPoint>() << true;
    QTest::newRow("read failed") << false << false << std::optional<QPoint>() << false;
}

void TestWaylandDesktop::xwaylandPointer() {
    QFETCH(bool, read);
    QFETCH(bool, overXWindow);
    QFETCH(std::optional<QPoint>, position);
    QFETCH(bool, hidden);
    FakeDesktop x11;
    x11.fakeScreen = QImage(400, 100, QImage::Format_ARGB32);
    x11.fakeScreen.fill(0xFF204060);
    setDesktop(nullptr);
    ScriptedWayland w(x11);
    if (read) w.pointer = {QPoint(300, 40), overXWindow};
    QCOMPARE(w.cursorPos(), position);
    QCOMPARE(w.pointerHidden(), hidden);
    QCOMPARE(w.cursorPosForTimer(), position);
    const Desktop::PointerPixel pp = w.pointerAndPixel(QPoint(1, 1));
    QCOMPARE(pp.pointer, position);
    QCOMPARE(pp.color, position ? std::optional<quint32>(0xFF204060u) : std::optional<quint32>());
    // Seen over an X11 window again: no longer hidden.
    w.pointer = {QPoint(5, 6), true};
    QCOMPARE(w.cursorPos(), std::optional<QPoint>(QPoint(5, 6)));
    QVERIFY(!w.pointerHidden());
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

QTEST_MAIN(TestWaylandDesktop)
#include "tst_waylanddesktop.moc"
