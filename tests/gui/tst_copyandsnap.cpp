// The keys that no menu item carries, in the program on a scripted desktop:
// copying the colour and the measurement with their notice, snapping a
// magnifier's target to the next edge, and the menu from the keyboard.
#include "services/Notice.h"
#include "support/RulerFixture.h"

#include <QClipboard>
#include <QMenu>
#include <QtTest>

class TestCopyAndSnap : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }
    void copyColor();
    void copyMeasurement();
    void nothingToCopy();
    void noticeInTheCurrentLanguage();
    void snapToTheNextEdges();
    void snapLockedAndSticking();
    void menuFromTheKeyboard_data();
    void menuFromTheKeyboard();
};

namespace {

constexpr QRgb Background = 0xFF204080, Box = 0xFFC03020;
constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The screen: one colour with a 300 x 200 box at 1000, 400.
QImage BoxScreen() {
    QImage img(1920, 1080, QImage::Format_ARGB32);
    img.fill(Background);
    for (int y = 400; y < 600; ++y)
        for (int x = 1000; x < 1300; ++x)
            img.setPixel(x, y, Box);
    return img;
}

QString Clipboard() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// Puts a magnifier's window so that its target (top-left corner) is at p.
void TargetTo(ZoomWindow& z, QPoint p) {
    z.move(p + QPoint(10, 10));
    z.RepositionTarget();
    QCOMPARE(z.TargetPoint, p);
}

// The key alone, without the presses of Ctrl and Shift before it that
// QTest::keyClick sends (each of which redraws a magnifier, as any key does).
void PressSnapKey(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, CtrlShift);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, CtrlShift);
    QApplication::sendEvent(w, &release);
}

int drawnPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) != 0;
    return n;
}

} // namespace

void TestCopyAndSnap::copyColor() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = BoxScreen();
    f.fake.fakeScreen.setPixel(700, 300, 0xFF123456);
    f.fake.fakeCursor = QPoint(700, 300);

    // On the ruler: the colour under the pointer, as the information line
    // writes it, and a notice below the ruler that closes itself.
    QTest::keyClick(&r, Qt::Key_C, CtrlShift);
    QCOMPARE(Clipboard(), "#123456");
    QVERIFY(r.frmNotice && r.frmNotice->isVisible());
    TfrmNotice& n = *r.frmNotice;
    QCOMPARE(n.text(), "Copied to the clipboard:\n#123456");
    QCOMPARE(n.pos(), QPoint(240, 574));
    QVERIFY(n.HideTimer.isActive() && n.HideTimer.isSingleShot());
    QCOMPARE(n.HideTimer.interval(), TfrmNotice::NoticeShownMs);
    QVERIFY(n.windowFlags().testFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus));
    QVERIFY(!n.isActiveWindow());
    n.HideTimerTimer();
    QVERIFY(!n.isVisible());
    QVERIFY(!f.m.menuCustomize->Checked()); // Ctrl+C's item was not touched

    // On a magnifier: the colour at its target, whatever lies under the
    // pointer; on the ruler still the pointer's.
    f.m.menuPreciseShow->Click();
    TfrmZoom2& z = r.PreciseTool()->Zoom2();
    TargetTo(z, QPoint(1100, 500));
    QTest::keyClick(&z, Qt::Key_C, CtrlShift);
    QCOMPARE(Clipboard(), "#C03020");
    QCOMPARE(n.pos(), z.pos() + QPoint(0, 95 + 4));
    QTest::keyClick(&r, Qt::Key_C, CtrlShift);
    QCOMPARE(Clipboard(), "#123456");
}

void TestCopyAndSnap::copyMeasurement() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeCursor = QPoint(-12, 34);
    // A second monitor that only Ctrl+D's item ("Reset to Default
    // Settings") would find.
    f.fake.fakeMonitors << QRect(1920, 0, 1280, 1024);
    // Without the tool: where the pointer is.
    QTest::keyClick(&r, Qt::Key_D, CtrlShift);
    QCOMPARE(Clipboard(), "(-12, 34)");
    QCOMPARE(r.frmNotice->text(), "Copied to the clipboard:\n(-12, 34)");
    QCOMPARE(f.s.Monitors.MonitorCount, 1);

    // With it, from either window: both targets with the read-outs' values.
    f.m.menuPreciseShow->Click();
    TargetTo(r.PreciseTool()->Zoom1(), QPoint(812, 403));
    TargetTo(r.PreciseTool()->Zoom2(), QPoint(1112, 403));
    QTest::keyClick(&r.PreciseTool()->Zoom2(), Qt::Key_D, CtrlShift);
    QCOMPARE(Clipboard(),
             QStringLiteral("(812, 403) \u2013 (1112, 403): dX 300 px, dY 0 px, D 300 px, 0.0°"));
    QCOMPARE(r.frmNotice->text(), "Copied to the clipboard:\n" + Clipboard());
    // In the ruler's unit, with the read-outs' decimals.
    f.m.menuCM->Click();
    f.m.menu72dpi->Click();
    TargetTo(r.PreciseTool()->Zoom1(), QPoint(10, 10));
    TargetTo(r.PreciseTool()->Zoom2(), QPoint(40, 50));
    QTest::keyClick(&r, Qt::Key_D, CtrlShift);
    QCOMPARE(Clipboard(),
             QStringLiteral("(10, 10) \u2013 (40, 50): dX 1.058 cm, dY 1.411 cm, D 1.764 cm, 53.1°"));
}

void TestCopyAndSnap::nothingToCopy() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeCursor.reset(); // the pointer cannot be read
    QTest::keyClick(&r, Qt::Key_C, CtrlShift);
    QCOMPARE(Clipboard(), "before");
    QCOMPARE(r.frmNotice->text(), "Nothing was copied: the screen cannot be read here.");
    QTest::keyClick(&r, Qt::Key_D, CtrlShift);
    QCOMPARE(Clipboard(), "before");
    // A pointer over no screen pixel that can be read.
    f.fake.fakeCursor = QPoint(10, 10);
    QTest::keyClick(&r, Qt::Key_C, CtrlShift);
    QCOMPARE(Clipboard(), "before");
    QVERIFY(r.frmNotice->isVisible());
}

void TestCopyAndSnap::noticeInTheCurrentLanguage() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = BoxScreen();
    f.fake.fakeCursor = QPoint(1000, 400);
    const auto choose = [&](const QString& code) {
        for (MenuItem* item : f.m.LanguageItems)
            if (LanguageCodeAt(f.m.LanguageItems.indexOf(item)) == code) item->Click();
        QCOMPARE(CurrentLanguageCode(), code);
    };
    choose("DE");
    QTest::keyClick(&r, Qt::Key_C, CtrlShift);
    QCOMPARE(r.frmNotice->text(), "In die Zwischenablage kopiert:\n#C03020");
    choose("FR");
    f.fake.fakeCursor.reset();
    QTest::keyClick(&r, Qt::Key_D, CtrlShift);
    QCOMPARE(r.frmNotice->text(), "Rien n'a été copié : l'écran ne peut pas être lu ici.");
}

void TestCopyAndSnap::snapToTheNextEdges() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = BoxScreen();
    f.m.menuPreciseShow->Click();
    TfrmZoom2& z = r.PreciseTool()->Zoom2();
    TfrmZoom1& other = r.PreciseTool()->Zoom1();
    TargetTo(z, QPoint(950, 450));
    // Each press: one copy of the screen, which also gives the picture; the
    // window keeps its place beside the target; both read-outs redraw.
    const struct {
        Qt::Key key;
        QPoint target;
    } presses[] = {
        {Qt::Key_Right, {1000, 450}}, // onto the box
        {Qt::Key_Right, {1300, 450}}, // across it, to the first pixel beyond
        {Qt::Key_Left, {1299, 450}},  // back onto its last column
        {Qt::Key_Down, {1299, 600}},  // down to below it
        {Qt::Key_Up, {1299, 599}},    // and up onto it again
        {Qt::Key_Up, {1299, 399}},    // above it
        {Qt::Key_Up, {1299, 399}},    // nothing differs up to the monitor's top
    };
    for (const auto& p : presses) {
        const int grabs = f.fake.grabs;
        other.TextLayer->Bitmap.Clear(0);
        z.imgZoom->Bitmap.Clear(0);
        PressSnapKey(&z, p.key);
        QCOMPARE(z.TargetPoint, p.target);
        QCOMPARE(z.pos(), p.target + QPoint(10, 10));
        QCOMPARE(r.PreciseTool()->CrossHair2().pos(), p.target - QPoint(5, 5));
        QCOMPARE(f.fake.grabs, grabs + 1);
        QVERIFY(drawnPixels(other.TextLayer->Bitmap.Image()) > 100);
        // The picture shows the target's pixel in the middle.
        const ZoomArea a = z.ZoomRect;
        QCOMPARE(z.imgZoom->Bitmap.Pixel((a.Left + a.Right) / 2 - 1, (a.Top + a.Bottom) / 2 - 1) |
                     0xFF000000u,
                 TColor32(f.fake.fakeScreen.pixel(p.target)));
    }
    // The box's width, measured with two snaps of the other magnifier.
    TargetTo(other, QPoint(950, 500));
    QTest::keyClick(&other, Qt::Key_Right, CtrlShift);
    TargetTo(z, QPoint(1150, 500));
    QTest::keyClick(&z, Qt::Key_Right, CtrlShift);
    QTest::keyClick(&z, Qt::Key_D, CtrlShift);
    QCOMPARE(Clipboard(),
             QStringLiteral("(1000, 500) \u2013 (1300, 500): dX 300 px, dY 0 px, D 300 px, 0.0°"));

    // The window follows by its placement rules: it stays on the monitor,
    // so a target beyond its top-left corner stops short of an edge in the
    // monitor's last column.
    TargetTo(z, QPoint(1500, 690));
    f.fake.fakeScreen.setPixel(1919, 690, Box);
    QTest::keyClick(&z, Qt::Key_Right, CtrlShift);
    QCOMPARE(z.pos(), QPoint(1920 - 185, 700));
    QCOMPARE(z.TargetPoint, QPoint(1725, 690));
}

void TestCopyAndSnap::snapLockedAndSticking() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreen = BoxScreen();
    f.m.menuPreciseShow->Click();
    TfrmZoom1& z = r.PreciseTool()->Zoom1();
    QTest::keyClick(&r, Qt::Key_B, Qt::ControlModifier); // bound to the horizontal ruler
    const QPoint t = z.TargetPoint;
    QCOMPARE(t, QPoint(857, 483));
    // Across the ruler: nothing is read and nothing moves; the read-outs
    // redraw as for the arrow keys.
    const int grabs = f.fake.grabs;
    z.TextLayer->Bitmap.Clear(0);
    PressSnapKey(&z, Qt::Key_Down);
    QCOMPARE(z.TargetPoint, t);
    QVERIFY(drawnPixels(z.TextLayer->Bitmap.Image()) > 100);
    QCOMPARE(f.fake.grabs, grabs + 1); // the picture only
    // Along it: the box's left column (its rows 400 to 599 hold row 483).
    PressSnapKey(&z, Qt::Key_Right);
    QCOMPARE(z.TargetPoint, QPoint(1000, 483));
    QCOMPARE(f.fake.grabs, grabs + 2);
    // Not while the ruler sticks to the pointer.
    f.s.FirstRun = false;
    f.m.menuStickToMouse->SetChecked(true);
    QTest::keyClick(&z, Qt::Key_Right, CtrlShift);
    QCOMPARE(z.TargetPoint, QPoint(1000, 483));
}

void TestCopyAndSnap::menuFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onMagnifier");
    QTest::newRow("shift+f10 on the ruler") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("menu key on the ruler") << int(Qt::Key_Menu) << 0 << false;
    QTest::newRow("shift+f10 on a magnifier") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("menu key on a magnifier") << int(Qt::Key_Menu) << 0 << true;
}
void TestCopyAndSnap::menuFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onMagnifier);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuPreciseShow->Click();
    r.PreciseTool()->Zoom1().move(300, 100);
    QWidget* target = onMagnifier ? static_cast<QWidget*>(&r.PreciseTool()->Zoom1()) : &r;

    // Once it shows: where it opened, then its own keys choose "Rotate 90°".
    QMenu* menu = nullptr;
    int left = -1;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        look.stop();
        menu = m;
        left = m->x();
        for (int i = 0; i < 100 && (!m->activeAction() || m->activeAction()->objectName() != "menuRotate");
             ++i)
            QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    look.start(0);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(menu);
    QCOMPARE(left, onMagnifier ? 300 : 240);
    QVERIFY(f.m.menuRotate->Checked());
    QVERIFY(!menu->isVisible());
}

QTEST_MAIN(TestCopyAndSnap)
#include "tst_copyandsnap.moc"
