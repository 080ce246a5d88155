// The ruler window under the offscreen platform with a scripted desktop.
#include "customize/CustomizeUnit.h"
#include "platform/Desktop.h"
#include "render/CommonFunctions.h"
#include "support/RulerFixture.h"

#include <QtTest>

class TestRulerWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void sizeAndPlace_data();
    void sizeAndPlace();
    void windowKind();
    void pictureShownAfterTheWindow();
    void laterWindowsAfterTheFirstFrame_data();
    void laterWindowsAfterTheFirstFrame();
    void imageAndLayers();
    void shutdownRunsOnce();
    void sessionCommitOnlyWritesTheSettings();
    void scaleCommandsRepaint();
};

void TestRulerWindow::sizeAndPlace_data() {
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(240, 510, 1440, 60);
    // 1366 * 3 / 4 = 1024 (4098 div 4); centred: 683 - 512 = 171, 384 - 30 = 354.
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QRect(171, 354, 1024, 60);
    QTest::newRow("left of the primary") << QRect(-1280, 0, 1280, 1024) << QRect(-1120, 482, 960, 60);
}

void TestRulerWindow::sizeAndPlace() {
    QFETCH(QRect, monitor);
    RulerFixture f(false, {monitor, QRect(monitor.right() + 1, 0, 800, 600)});
    TfrmRuler& ruler = f.start();
    QTEST(ruler.geometry(), "geometry");
    QCOMPARE(ruler.RulerImage->geometry(), QRect(QPoint(0, 0), ruler.size()));
    QCOMPARE(ruler.RulerImage->Bitmap.Width(), ruler.width());
    QCOMPARE(ruler.RulerImage->Bitmap.Height(), 60);
    QVERIFY(ruler.isVisible());
}

void TestRulerWindow::windowKind() {
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    const Qt::WindowFlags flags = ruler.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(ruler.WindowAlpha(), 204);
    QCOMPARE(qRound(ruler.windowOpacity() * 255), 204);
    QVERIFY(f.m.Menu20Percent->Checked());
    QVERIFY(!f.m.Menu20Percent->Enabled);
    QVERIFY(f.fake.hiddenFromTaskbar.contains(&ruler));
    QCOMPARE(ruler.windowTitle(), QString("Scalimo"));
}

namespace {
// Records, for each Image32 shown, whether its window was already mapped
// (the native window shown; the widget counts as visible before that).
struct ShowOrder : QObject {
    QList<bool> windowShownFirst;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* image = qobject_cast<Image32*>(o)) {
                const QWindow* native = image->window()->windowHandle();
                windowShownFirst << (native && native->isVisible());
            }
        return false;
    }
};
} // namespace

// The window is mapped before its picture widget is shown: showing the first
// widget sets up accessibility (a session bus connection), which must not
// hold the window back.
void TestRulerWindow::pictureShownAfterTheWindow() {
    ShowOrder order;
    qApp->installEventFilter(&order);
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    qApp->removeEventFilter(&order);
    QVERIFY(ruler.isVisible());
    QVERIFY(ruler.RulerImage->isVisible());
    QCOMPARE(order.windowShownFirst, QList<bool>{true});
}

void TestRulerWindow::laterWindowsAfterTheFirstFrame_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("shown: after the first frame") << "shown";
    QTest::newRow("shown: a shortcut before it") << "shortcut";
    QTest::newRow("in the tray: at once") << "tray";
}

// The magnifiers, crosshairs and dialogs are made after the ruler has drawn
// itself, unless the user asks for one of them first or there is no frame
// to wait for.
void TestRulerWindow::laterWindowsAfterTheFirstFrame() {
    QFETCH(QString, start);
    RulerFixture f(false);
    if (start == "tray") {
        f.fake.fakeTray = true;
        QFile ini(f.iniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Display]\nMinimized=1\n");
    }
    TfrmRuler& ruler = f.startOnly();
    const auto made = [&] { return ruler.PreciseTool() && ruler.frmCustomize && ruler.frmMultiMonSetup; };
    if (start == "tray") {
        QVERIFY(!ruler.isVisible());
        QVERIFY(made());
    } else if (start == "shortcut") {
        QVERIFY(!made());
        QTest::keyClick(&ruler, Qt::Key_C, Qt::ControlModifier); // custom settings
        QVERIFY(made());
        QVERIFY(ruler.frmCustomize->isVisible());
    } else {
        QVERIFY(!made());
        QTRY_VERIFY(made()); // the first frame is painted once the window is exposed
        QVERIFY(!ruler.PreciseTool()->Zoom1().isVisible() && !ruler.frmCustomize->isVisible());
    }
}

void TestRulerWindow::imageAndLayers() {
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    Image32* image = ruler.RulerImage;
    QCOMPARE(image->LayerCount(), 2);
    QCOMPARE(image->Layer(0), ruler.InfoLayer); // information line below
    QCOMPARE(image->Layer(1), ruler.LogoLayer); // logo on top
    QCOMPARE(ruler.InfoLayer->Location, QRectF(0, 0, 1440, 60));
    QCOMPARE(ruler.InfoLayer->Bitmap.Width(), 1440);
    QCOMPARE(ruler.LogoLayer->Location, QRectF(1440 - 121, 11, 101, 38));
    QVERIFY(ruler.LogoLayer->Visible);
    QCOMPARE(f.s.LastInfoText, QString("Refresh, please. :)"));

    // First colour scheme, embossed, no scale: gradient rows and frame.
    const QImage shown = image->Composed();
    QCOMPARE(shown.pixel(700, 30), 0xFFD8D8D8u);
    QCOMPARE(shown.pixel(700, 29), 0xFFD8D8D8u);
    QCOMPARE(shown.pixel(700, 0), 0xFFFFFFFFu);
    QCOMPARE(shown.pixel(700, 59), 0xFF000000u);
    QCOMPARE(shown.pixel(1439, 0), 0xFF808080u); // top-right corner untouched by the frame
    // The logo is blended over the right end.
    QVERIFY(shown.pixel(1440 - 121 + 50, 11 + 19) != image->Bitmap.Pixel(1440 - 121 + 50, 11 + 19));

    f.m.menuHideLogo->SetChecked(true);
    ruler.PaintRuler();
    QVERIFY(!ruler.LogoLayer->Visible);
    QCOMPARE(image->Composed().pixel(1440 - 71, 30), image->Bitmap.Pixel(1440 - 71, 30));
}

void TestRulerWindow::shutdownRunsOnce() {
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    ruler.HintTimer.start();
    QVERIFY(!ruler.ShutDownDone());
    ruler.close();
    QVERIFY(ruler.ShutDownDone());
    QVERIFY(!ruler.HintTimer.isActive());
    QCOMPARE(ruler.RulerImage->LayerCount(), 0);
    ruler.FormDestroy(); // a second request (SIGTERM after close) is harmless
    QVERIFY(ruler.ShutDownDone());
}

// A commit request of the session may be followed by a cancelled logout: the
// program must go on working with every layer in place.
void TestRulerWindow::sessionCommitOnlyWritesTheSettings() {
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    ruler.HintTimer.start();
    ruler.CommitData();
    QVERIFY(QFileInfo(f.iniPath()).size() > 0);
    QVERIFY(!ruler.ShutDownDone());
    QVERIFY(ruler.HintTimer.isActive());
    QCOMPARE(ruler.RulerImage->LayerCount(), 2);
    const QImage before = ruler.RulerImage->Composed();
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F3)));
    QCOMPARE(f.m.CurrentColorIndex(), 2);
    QVERIFY(ruler.RulerImage->Composed() != before);
}

void TestRulerWindow::scaleCommandsRepaint() {
    RulerFixture f(false);
    TfrmRuler& ruler = f.start();
    f.s.FirstRun = false; // no first-use notice
    const QImage before = ruler.RulerImage->Bitmap.Image().copy();
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_S)) == true);
    // Ctrl+S belongs to stick-to-mouse first, so the scale stays hidden.
    QVERIFY(f.m.menuStickToMouse->Checked());
    QVERIFY(!f.m.menuScaleShow->Checked());
    f.m.menuScaleShow->Click();
    QVERIFY(f.m.menuScaleShow->Checked());
    QVERIFY(ruler.RulerImage->Bitmap.Image() != before);
    // Centimetres at 72 dpi: the resolution submenu is enabled, 28.35 px per cm.
    f.m.menuCM->Click();
    QVERIFY(f.m.menuCM->Checked() && !f.m.menuPixels->Checked());
    QVERIFY(f.m.menuResolution->Enabled);
    QCOMPARE(f.s.Resolution, 72);
    QCOMPARE(f.s.PixelsPerUnit, 72 / 2.54);
    f.m.menu300dpi->Click();
    QCOMPARE(f.s.Resolution, 300);
    QVERIFY(!f.m.menu72dpi->Checked());
    // Back to pixels: the resolution stays checked but has no effect.
    f.m.menuPixels->Click();
    QVERIFY(!f.m.menuResolution->Enabled);
    QVERIFY(f.m.menu300dpi->Checked());
    QCOMPARE(f.s.PixelsPerUnit, 1.0);
    f.m.menuCM->Click();
    QCOMPARE(f.s.Resolution, 300);
}

QTEST_MAIN(TestRulerWindow)
#include "tst_rulerwindow.moc"
