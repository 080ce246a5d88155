// The precise measuring tool in the program: showing it, its magnifiers'
// targets, keys, drags and pictures, its commands and the guide lines, on a
// scripted desktop.
#include "measure/PreciseTool.h"
#include "support/CursorSteps.h"
#include "support/RulerFixture.h"

#include <QMenu>
#include <QtTest>

class TestPreciseTool : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void ctrlPShowsBothCentredOverTheRuler();
    void guideLinesBlinkTogether();
    void aimBlinksInTheKeptPicture();
    void fourDoubleClicksBringTheTargetBack();
    void arrowKeys_data();
    void arrowKeys();
    void lockedToAHorizontalRuler();
    void magnifiedPatternHasTheExpectedBlocks();
    void sizeTransparencyAndSettings();
    void anotherMonitorRestoresTheTool();
    void startsShownFromTheSettings();
};

namespace {
// Runs `answer` on the first popup menu that opens, once.
void whenPopup(std::function<void(QWidget*)> answer) {
    // Looks every 10 ms and passes over modal dialogs. Call it before the click that opens the
    // menu, and keep what `answer` refers to alive until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* w = QApplication::activePopupWidget();
        if (!w) return;
        // Stopping first keeps a second tick from answering again while the answer handles events;
        // the deferred deletion keeps this lambda valid until it is done.
        timer->deleteLater();
        timer->stop();
        answer(w);
    });
    timer->start(10);
}

// Counts pixels that are not fully transparent. The tests hold it against a low bound such as 100,
// which does not depend on glyph shapes.
int drawnPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) != 0;
    return n;
}

// The ruler starts at 240, 510, 1440 x 60; a small magnifier centred over it
// is at 867, 493 and its first target ten pixels up and left of that.
const QPoint FirstPlace(867, 493);
} // namespace

void TestPreciseTool::ctrlPShowsBothCentredOverTheRuler() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    TfrmZoom1& z1 = r.PreciseTool()->Zoom1();
    TfrmZoom2& z2 = r.PreciseTool()->Zoom2();
    QVERIFY(!z1.isVisible() && !z2.isVisible() && !r.PreciseTool()->CrossHair1().isVisible());
    QVERIFY(!r.PMTLInesRefresh.isActive());

    f.fake.raised.clear();
    QTest::keyClick(&r, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(f.m.menuPreciseShow->Checked());
    QVERIFY(r.PMTLInesRefresh.isActive());
    for (ZoomWindow* z : {static_cast<ZoomWindow*>(&z1), static_cast<ZoomWindow*>(&z2)}) {
        QVERIFY(z->isVisible() && z->CrossHair().isVisible());
        QCOMPARE(z->geometry(), QRect(FirstPlace, QSize(185, 95)));
        QCOMPARE(z->CrossHair().geometry(), QRect(FirstPlace - QPoint(15, 15), QSize(11, 11)));
        QCOMPARE(z->TargetPoint, FirstPlace - QPoint(10, 10));
        QVERIFY(f.fake.hiddenFromTaskbar.contains(z) && f.fake.hiddenFromTaskbar.contains(&z->CrossHair()));
        QVERIFY(z->windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool));
    }
    QCOMPARE(z1.windowTitle(), QString("Scalimo Magnifier 1"));
    QCOMPARE(z2.windowTitle(), QString("Scalimo Magnifier 2"));
    // Stacking: the ruler, both magnifiers, then both crosshairs, so that
    // each crosshair lies above either magnifier where they overlap.
    const QVector<QWidget*> order{&r, &z1, &z2, &r.PreciseTool()->CrossHair1(),
                                  &r.PreciseTool()->CrossHair2()};
    QCOMPARE(f.fake.raised.mid(f.fake.raised.size() - 5), order);
    // Until the first blink the crosshairs show nothing and take no clicks.
    QVERIFY(f.fake.shapes.value(&r.PreciseTool()->CrossHair1(), AimRegion()).isEmpty());
    QVERIFY(f.fake.shapes.value(&r.PreciseTool()->CrossHair2(), AimRegion()).isEmpty());

    // Hidden again (here by the shortcut typed on a magnifier), and shown
    // again where it was left.
    z1.move(300, 300);
    QTest::keyClick(&z1, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!f.m.menuPreciseShow->Checked() && !r.PMTLInesRefresh.isActive());
    QVERIFY(!z1.isVisible() && !z2.isVisible());
    QVERIFY(!r.PreciseTool()->CrossHair1().isVisible() && !r.PreciseTool()->CrossHair2().isVisible());
    QTest::keyClick(&r, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(z1.pos(), QPoint(300, 300));
    QCOMPARE(z1.TargetPoint, QPoint(290, 290));

    // A right-click on a magnifier opens the ruler's menu.
    QString popup;
    whenPopup([&](QWidget* w) {
        popup = w->metaObject()->className();
        w->close();
    });
    QTest::mouseClick(z2.imgZoom, Qt::RightButton, {}, QPoint(40, 40));
    QCOMPARE(popup, QString("QMenu"));

    // The shutdown puts the tool away.
    r.FormDestroy();
    QVERIFY(!z1.isVisible() && !z2.isVisible());
    QVERIFY(!r.PreciseTool()->CrossHair1().isVisible() && !r.PreciseTool()->CrossHair2().isVisible());
    QVERIFY(!r.PMTLInesRefresh.isActive());
}

void TestPreciseTool::guideLinesBlinkTogether() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = QImage(1920, 1080, QImage::Format_ARGB32);
    f.fake.fakeScreen.fill(0xFF336699);
    f.m.menuPreciseShow->Click();
    const ZoomArea z = r.PreciseTool()->Zoom1().ZoomRect;
    const int mid = (z.Left + z.Right) / 2;
    for (TColor32 expected : {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}) {
        r.PMTLInesRefreshTimer();
        QCOMPARE(f.s.GuideColor, expected);
        for (CrossHairWindow* c : {static_cast<CrossHairWindow*>(&r.PreciseTool()->CrossHair1()),
                                   static_cast<CrossHairWindow*>(&r.PreciseTool()->CrossHair2())}) {
            QCOMPARE(f.fake.shapes.value(c), AimRegion());
            for (const QPoint& p : AimPixels())
                QCOMPARE(TColor32(c->imgAim.pixel(p)), expected);
        }
        for (ZoomWindow* w : {static_cast<ZoomWindow*>(&r.PreciseTool()->Zoom1()),
                              static_cast<ZoomWindow*>(&r.PreciseTool()->Zoom2())}) {
            QCOMPARE(w->imgZoom->Bitmap.Pixel(z.Left, mid), expected);
            QCOMPARE(w->imgZoom->Bitmap.Pixel(mid, z.Top), expected);
            QCOMPARE(w->imgZoom->Bitmap.Pixel(z.Left, z.Top), 0xFF336699u);
        }
    }
    // "Apply Ruler Transparency" leaves the crosshairs opaque.
    f.m.Menu50Percent->Click();
    f.m.menuPreciseTransparency->Click();
    QCOMPARE(r.PreciseTool()->CrossHair1().windowOpacity(), 1.0);
    QCOMPARE(r.PreciseTool()->CrossHair2().windowOpacity(), 1.0);
}

// A desktop that reports changes of the screen: the picture is not copied
// again at a blink, yet the aim in it blinks as the crosshair on the screen
// does (the colour it was painted in, one blink behind the lines).
void TestPreciseTool::aimBlinksInTheKeptPicture() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = QImage(1920, 1080, QImage::Format_ARGB32);
    f.fake.fakeScreen.fill(0xFF336699);
    f.fake.fakeReportedKinds = Desktop::ScreenChanges;
    f.m.menuPreciseShow->Click();
    TfrmZoom1& z = r.PreciseTool()->Zoom1();
    const ZoomArea a = z.ZoomRect;
    const int mid = (a.Left + a.Right) / 2;
    // The first picture column and row whose source is the aim pixel five
    // above the target (the aim's column 5, row 0).
    const QRect square = ZoomSourceRect(z.TargetPoint, a, f.m.Zooms.Value(5));
    const QPoint s = z.TargetPoint + QPoint(0, -CrossHairCentre) - square.topLeft();
    const int x = a.Left + (s.x() * a.Width() + square.width() - 1) / square.width();
    const int y = a.Top + (s.y() * a.Height() + square.height() - 1) / square.height();
    QVERIFY(x != mid && y != mid);
    r.PMTLInesRefreshTimer(); // the aim drawn black, not yet on the screen
    QCOMPARE(z.imgZoom->Bitmap.Pixel(x, y), 0xFF336699u);
    const int grabs = f.fake.grabs;
    for (TColor32 shown : {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(); // the crosshairs paint
        QCOMPARE(r.PreciseTool()->CrossHair1().PaintedAim(), std::optional<TColor32>(shown));
        r.PMTLInesRefreshTimer();
        QCOMPARE(z.imgZoom->Bitmap.Pixel(x, y), shown);
        QCOMPARE(z.imgZoom->Bitmap.Pixel(mid, y), f.s.GuideColor);
        QCOMPARE(z.imgZoom->Bitmap.Pixel(a.Left, a.Top), 0xFF336699u);
    }
    QCOMPARE(f.fake.grabs, grabs);
}

void TestPreciseTool::fourDoubleClicksBringTheTargetBack() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuPreciseShow->Click();
    TfrmZoom1& z = r.PreciseTool()->Zoom1();
    z.move(500, 400);
    z.RepositionTarget();
    const QPoint first = z.TargetPoint;
    QCOMPARE(first, QPoint(490, 390));
    const QPoint corners[] = {{500 + 185 + 9, 390}, {694, 400 + 95 + 9}, {490, 504}, {490, 390}};
    for (int i = 0; i < 4; ++i) {
        QTest::mouseDClick(z.imgZoom, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseRelease(z.imgZoom, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(z.TargetCorner, (i + 1) % 4);
        QCOMPARE(z.TargetPoint, corners[i]);
        QCOMPARE(r.PreciseTool()->CrossHair1().pos(), corners[i] - QPoint(5, 5));
        QCOMPARE(z.pos(), QPoint(500, 400));
    }
    QCOMPARE(z.TargetPoint, first);
    QCOMPARE(r.PreciseTool()->Zoom2().TargetCorner, 0);
}

void TestPreciseTool::arrowKeys_data() {
    addCursorStepRows();
    // Ctrl+Shift snaps to the next edge instead (tst_copyandsnap); this
    // screen cannot be read, so nothing moves.
    QTest::newRow("ctrl+shift snaps, nothing to read") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
}

void TestPreciseTool::arrowKeys() {
    QFETCH(int, modifiers);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuPreciseShow->Click();
    TfrmZoom2& z = r.PreciseTool()->Zoom2();
    const QPoint before = z.pos();
    QTest::keyClick(&z, Qt::Key_Right, Qt::KeyboardModifiers(modifiers));
    QTEST(z.x() - before.x(), "dx");
    QCOMPARE(z.y(), before.y());
    QCOMPARE(z.TargetPoint, z.pos() - QPoint(10, 10));
    // Not while the ruler sticks to the pointer.
    f.s.FirstRun = false;
    f.m.menuStickToMouse->SetChecked(true);
    QTest::keyClick(&z, Qt::Key_Right, Qt::KeyboardModifiers(modifiers));
    QTEST(z.x() - before.x(), "dx");
}

void TestPreciseTool::lockedToAHorizontalRuler() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuPreciseShow->Click();
    TfrmZoom1& z = r.PreciseTool()->Zoom1();
    z.move(300, 800);
    QTest::keyClick(&r, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(f.m.menuPreciseLock->Checked());
    // Centred across the ruler, keeping the left.
    QCOMPARE(z.pos(), QPoint(300, 493));
    QCOMPARE(z.TargetPoint, QPoint(290, 483));

    // Up and down only redraw.
    z.TextLayer->Bitmap.Clear(0);
    QTest::keyClick(&z, Qt::Key_Up);
    QTest::keyClick(&z, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(z.pos(), QPoint(300, 493));
    QVERIFY(drawnPixels(z.TextLayer->Bitmap.Image()) > 100);
    QTest::keyClick(&z, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(z.pos(), QPoint(280, 493));

    // A drag only slides along the ruler.
    QTest::mousePress(z.imgZoom, Qt::LeftButton, {}, QPoint(50, 50));
    // The pointer is where the event says; the desktop is not asked.
    f.fake.fakeCursor.reset();
    QTest::mouseMove(z.imgZoom, z.imgZoom->mapFromGlobal(QPoint(280 + 50 + 100, 493 + 50 + 150)));
    QCOMPARE(z.pos(), QPoint(380, 493));
    QTest::mouseRelease(z.imgZoom, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!z.Dragging);

    // The ruler moved down: both magnifiers follow it; sideways they stay.
    QTest::keyClick(&r, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(z.pos(), QPoint(380, 503));
    QCOMPARE(r.PreciseTool()->Zoom2().pos(), FirstPlace + QPoint(0, 10));
    QCOMPARE(z.TargetPoint, QPoint(370, 493));
    QTest::keyClick(&r, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(z.pos(), QPoint(380, 503));

    // Unlocked, the keys move it up and down again.
    f.m.menuPreciseLock->Click();
    QTest::keyClick(&z, Qt::Key_Up);
    QCOMPARE(z.pos(), QPoint(380, 502));
}

void TestPreciseTool::magnifiedPatternHasTheExpectedBlocks() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuZoom15X->Click();
    f.m.menuPreciseShow->Click();
    TfrmZoom1& z = r.PreciseTool()->Zoom1();
    // A grey screen with a 5 x 5 pattern centred on the target.
    f.fake.fakeScreen = QImage(1920, 1080, QImage::Format_ARGB32);
    f.fake.fakeScreen.fill(0xFF808080);
    const QPoint t = z.TargetPoint;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            f.fake.fakeScreen.setPixel(t.x() - 2 + i, t.y() - 2 + j, Color32(40 * i, 40 * j, 200));
    r.PMTLInesRefreshTimer();
    const TBitmap32& bmp = z.imgZoom->Bitmap;
    for (int y = 5; y < 90; ++y)
        for (int x = 5; x < 90; ++x) {
            const TColor32 expected =
                x == 47 || y == 47 ? 0xFF000000u : Color32(40 * ((x - 5) / 17), 40 * ((y - 5) / 17), 200);
            if (bmp.Pixel(x, y) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2: %3").arg(x).arg(y).arg(bmp.Pixel(x, y), 8, 16)));
        }
    // A new zoom level takes effect at the next refresh.
    f.m.menuZoom5X->Click();
    QCOMPARE(bmp.Pixel(6, 6), Color32(0, 0, 200));
    r.PMTLInesRefreshTimer();
    QCOMPARE(bmp.Pixel(6, 6), 0xFF808080u);
}

void TestPreciseTool::sizeTransparencyAndSettings() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    TfrmZoom1& z1 = r.PreciseTool()->Zoom1();
    f.m.menuPreciseShow->Click();
    f.m.menuPreciseLarge->Click();
    QVERIFY(f.m.menuPreciseLarge->Checked() && !f.m.menuPreciseSmall->Checked());
    for (ZoomWindow* z :
         {static_cast<ZoomWindow*>(&z1), static_cast<ZoomWindow*>(&r.PreciseTool()->Zoom2())}) {
        QCOMPARE(z->size(), QSize(225, 135));
        QCOMPARE(z->ZoomRect, (ZoomArea{5, 5, 130, 130}));
        QCOMPARE(z->imgZoom->Bitmap.Width(), 225);
        QCOMPARE(z->TextLayer->Bitmap.Height(), 135);
        QCOMPARE(z->TargetPoint, z->pos() - QPoint(10, 10));
    }
    // Transparency: opaque until "Apply Ruler Transparency", then the
    // ruler's alpha, following every change.
    f.m.Menu50Percent->Click();
    QCOMPARE(r.WindowAlpha(), 128);
    QCOMPARE(z1.windowOpacity(), 1.0);
    f.m.menuPreciseTransparency->Click();
    QVERIFY(f.m.menuPreciseTransparency->Checked());
    QVERIFY(qAbs(z1.windowOpacity() - 128 / 255.0) < 0.01);
    QVERIFY(qAbs(r.PreciseTool()->Zoom2().windowOpacity() - 128 / 255.0) < 0.01);
    f.m.Menu10Percent->Click();
    QVERIFY(qAbs(z1.windowOpacity() - 230 / 255.0) < 0.01);
    f.m.menuPreciseTransparency->Click();
    QCOMPARE(z1.windowOpacity(), 1.0);

    // A unit command redraws the read-outs.
    z1.TextLayer->Bitmap.Clear(0);
    r.PreciseTool()->Zoom2().TextLayer->Bitmap.Clear(0);
    f.m.menuCM->Click();
    QVERIFY(drawnPixels(z1.TextLayer->Bitmap.Image()) > 100);
    QVERIFY(drawnPixels(r.PreciseTool()->Zoom2().TextLayer->Bitmap.Image()) > 100);

    // The options are kept in the settings file.
    f.m.menuPreciseLock->Click();
    f.m.menuZoom10X->Click();
    f.m.menuPreciseMinimize->Click();
    f.m.menuPreciseTransparency->Click();
    QVERIFY(!r.WriteSettings());
    QFile ini(f.iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    for (const char* line : {"PMTShow=1", "PMTLocked=1", "PMTSize=Large", "PMTZoomLevel=10x",
                             "PMTTransparency=1", "PMTMinimize=0"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
}

void TestPreciseTool::anotherMonitorRestoresTheTool() {
    RulerFixture f(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r = f.start();
    f.m.menuPreciseShow->Click();
    f.m.menuPreciseLock->Click();
    QTest::keyClick(&r, Qt::Key_2, Qt::ControlModifier);
    QVERIFY(f.m.menuMonitor2->Checked());
    QVERIFY(f.m.menuPreciseShow->Checked() && f.m.menuPreciseLock->Checked());
    QVERIFY(r.PreciseTool()->Zoom1().isVisible() && r.PreciseTool()->Zoom2().isVisible() &&
            r.PMTLInesRefresh.isActive());
    QCOMPARE(r.geometry(), QRect(1920 + 160, 482, 960, 60));
    // Across the ruler again; kept on the new monitor with their targets.
    for (ZoomWindow* z : {static_cast<ZoomWindow*>(&r.PreciseTool()->Zoom1()),
                          static_cast<ZoomWindow*>(&r.PreciseTool()->Zoom2())}) {
        QCOMPARE(z->y(), 482 + 30 - 47);
        QVERIFY(z->x() >= 1920 + 10);
        QCOMPARE(z->TargetPoint, z->pos() - QPoint(10, 10));
    }
}

void TestPreciseTool::startsShownFromTheSettings() {
    RulerFixture f(false);
    QFile ini(f.iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Display]\nPMTShow=1\nPMTSize=Medium\nPMTTransparency=1\nTransparency=50%\n");
    ini.close();
    TfrmRuler& r = f.start();
    QVERIFY(r.PreciseTool()->Zoom1().isVisible() && r.PreciseTool()->Zoom2().isVisible());
    QVERIFY(r.PreciseTool()->CrossHair1().isVisible() && r.PreciseTool()->CrossHair2().isVisible());
    QVERIFY(r.PMTLInesRefresh.isActive());
    QCOMPARE(r.PreciseTool()->Zoom2().size(), QSize(205, 115));
    QCOMPARE(r.PreciseTool()->Zoom2().pos(), QPoint(240 + (1440 - 205) / 2, 510 + (60 - 115) / 2));
    QVERIFY(qAbs(r.PreciseTool()->Zoom1().windowOpacity() - 128 / 255.0) < 0.01);
}

QTEST_MAIN(TestPreciseTool)
#include "tst_precisetool.moc"
