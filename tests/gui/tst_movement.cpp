// Moving, turning and sizing the ruler window, sticking to the pointer, the
// information line and the monitors, on a scripted desktop.
#include "services/unitDialog.h"
#include "support/CursorSteps.h"
#include "support/RulerFixture.h"

#include <QLabel>
#include <QMenu>
#include <QtTest>

class TestMovement : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void rotateTwiceComesBackCentred();
    void sizeCommandsSwitchTheAxisLock();
    void cursorKeys_data();
    void cursorKeys();
    void rightDragMovesThenOpensTheMenu();
    void stickNoticeOnceAndTheTick();
    void infoLineDrawnWhenItChanges();
    void vanishedMonitorFallsBackToTheFirst();
    void doubleClickActions_data();
    void doubleClickActions();
};

namespace {
int drawnPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) != 0;
    return n;
}

// Runs `answer` on the first modal dialog or popup menu that opens, once.
void whenShown(std::function<void(QWidget*)> answer) {
    // Looks every 10 ms until something opens, so call it only when a window is sure to follow,
    // and keep whatever `answer` refers to alive until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (!w) return;
        // Stopped before the answer runs, since an answer that handles events could otherwise be
        // called twice. deleteLater keeps the timer, and this lambda with it, alive meanwhile.
        timer->deleteLater();
        timer->stop();
        answer(w);
    });
    timer->start(10);
}
} // namespace

void TestMovement::rotateTwiceComesBackCentred() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // Moved off centre first, to show that turning centres the ruler and does not keep its place.
    r.move(100, 900);
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.m.menuRotate->Checked());
    // Three quarters of the monitor's height, 1080 * 3 / 4 = 810, centred: (1920 - 60) / 2 = 930
    // and (1080 - 810) / 2 = 135.
    QCOMPARE(r.geometry(), QRect(930, 135, 60, 810));
    QVERIFY(f.m.menuRight->Enabled && !f.m.menuUp->Enabled);
    QCOMPARE(f.m.menuAxisLocked->Caption, QString("Horizontal Moves Only"));
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.geometry(), QRect(240, 510, 1440, 60));
    QCOMPARE(f.m.menuAxisLocked->Caption, QString("Vertical Moves Only"));
}

void TestMovement::sizeCommandsSwitchTheAxisLock() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.m.menuFullSize->Checked() && f.m.menuAxisLocked->Checked());
    QCOMPARE(r.geometry(), QRect(0, 510, 1920, 60));
    QTest::keyClick(&r, Qt::Key_Right); // locked horizontally: the left stays
    QTest::keyClick(&r, Qt::Key_Down);
    QCOMPARE(r.pos(), QPoint(0, 511));
    f.m.menu050Size->Click();
    QVERIFY(!f.m.menuAxisLocked->Checked());
    // Half of 1920 is 960, centred at (1920 - 960) / 2 = 480. The top keeps the 511 reached by the
    // key, so sizing centres only along the length.
    QCOMPARE(r.geometry(), QRect(480, 511, 960, 60));
}

void TestMovement::cursorKeys_data() {
    addCursorStepRows();
    QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 1;
}

void TestMovement::cursorKeys() {
    QFETCH(int, modifiers);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    const QPoint before = r.pos();
    QTest::keyClick(&r, Qt::Key_Right, Qt::KeyboardModifiers(modifiers));
    QTEST(r.x() - before.x(), "dx");
    QCOMPARE(r.y(), before.y());
    // Not while the ruler sticks to the pointer.
    f.s.FirstRun = false;
    f.m.menuStickToMouse->SetChecked(true);
    QTest::keyClick(&r, Qt::Key_Right, Qt::KeyboardModifiers(modifiers));
    // The same distance as before, so the second key press added nothing.
    QTEST(r.x() - before.x(), "dx");
}

void TestMovement::rightDragMovesThenOpensTheMenu() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    Image32* image = r.RulerImage;
    // The first move after the start-up sizing ends nothing. Sent to the
    // picture itself: Qt routes a synthetic move by the buttons it believes
    // held, and an earlier test in the process (a double-click that took the
    // ruler away before its release) may have left one held.
    QMouseEvent firstMove(QEvent::MouseMove, QPointF(30, 30), image->mapToGlobal(QPointF(30, 30)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &firstMove);
    const QPoint start = r.pos();
    QTest::mousePress(image, Qt::RightButton, {}, QPoint(30, 30));
    // The pointer is where the event says; the desktop is not asked.
    f.fake.fakeCursor.reset();
    QTest::mouseMove(image, image->mapFromGlobal(start + QPoint(30 + 100, 30 - 200)));
    QCOMPARE(r.pos(), start + QPoint(100, -200));
    QString menuShown;
    whenShown([&](QWidget* w) {
        menuShown = w->metaObject()->className();
        w->close();
    });
    QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(31, 31));
    QCOMPARE(menuShown, QString("QMenu"));
    QVERIFY(!f.s.Dragging);
}

void TestMovement::stickNoticeOnceAndTheTick() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QVERIFY(f.s.FirstRun);
    QString notice;
    whenShown([&](QWidget* w) {
        if (auto* d = qobject_cast<TfrmDialog*>(w)) notice = d->MessageLabel()->text();
        static_cast<QDialog*>(w)->done(1);
    });
    QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.m.menuStickToMouse->Checked() && r.StickTimer.isActive());
    QVERIFY(notice.contains("Stick to mouse"));
    QVERIFY(!f.s.FirstRun);
    // The tick: centred on the pointer along its length, 50 pixels below it.
    f.fake.fakeCursor = QPoint(960, 500);
    r.StickTimerTimer();
    QCOMPARE(r.pos(), QPoint(240, 520));
    // A click flips it above the pointer.
    QTest::mouseClick(r.RulerImage, Qt::LeftButton, {}, QPoint(200, 30));
    QTRY_COMPARE(f.s.StickOffset, -50); // once no second click can follow
    r.StickTimerTimer();
    QCOMPARE(r.pos(), QPoint(240, 420));
    // Switched off: no notice any more, the timer stops.
    notice.clear();
    QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!r.StickTimer.isActive());
    QVERIFY(notice.isEmpty());
}

void TestMovement::infoLineDrawnWhenItChanges() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QVERIFY(r.HintTimer.isActive());
    f.fake.fakeCursor = QPoint(3, 4);
    // Ten pixels square is enough, as the pointer at 3, 4 lies inside it.
    f.fake.fakeScreen = QImage(10, 10, QImage::Format_ARGB32);
    f.fake.fakeScreen.fill(0xFF123456);
    r.HintTimerTimer();
    // 0x12, 0x34 and 0x56 are 18, 52 and 86: one colour in both notations.
    QCOMPARE(f.s.LastInfoText, QString::fromUtf8("Mouse: (3, 4) \u2022 RGB: 18, 52, 86 (#123456)"));
    const QImage line = r.InfoLayer->Bitmap.Image().copy(16, 35, 200, 16);
    int drawn = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            drawn += qAlpha(line.pixel(x, y)) != 0;
    // A low bound, so the test does not hang on the exact shape of the glyphs.
    QVERIFY(drawn > 50);
    // The same text again: nothing is drawn (a cleared layer stays clear).
    r.InfoLayer->Bitmap.Clear(0);
    r.HintTimerTimer();
    QCOMPARE(r.InfoLayer->Bitmap.Pixel(20, 40), 0u);
    // Turned: never shown.
    f.m.menuRotate->Click();
    // A new position would change the text, so an empty layer cannot be put down to the text being
    // the same.
    f.fake.fakeCursor = QPoint(5, 5);
    r.HintTimerTimer();
    QCOMPARE(drawnPixels(r.InfoLayer->Bitmap.Image()), 0);
    // All four items off: the timer stops and the line is emptied.
    for (MenuItem* i : {f.m.menuInfoScale, f.m.menuInfoMouse, f.m.menuInfoRGB, f.m.menuInfoHints})
        i->Click();
    QVERIFY(!r.HintTimer.isActive());
    QVERIFY(f.s.LastInfoText.isEmpty());
    // One item switched on again is enough to restart the timer.
    f.m.menuInfoMouse->Click();
    QVERIFY(r.HintTimer.isActive());
}

void TestMovement::vanishedMonitorFallsBackToTheFirst() {
    RulerFixture f(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_2, Qt::ControlModifier);
    QVERIFY(f.m.menuMonitor2->Checked());
    // Three quarters of 1280 is 960, centred at (1280 - 960) / 2 = 160 from that monitor's left
    // edge and (1024 - 60) / 2 = 482 from its top.
    QCOMPARE(r.geometry(), QRect(1920 + 160, 482, 960, 60));
    f.fake.fakeMonitors = {QRect(0, 0, 1920, 1080)};
    r.MonitorsChanged();
    QVERIFY(f.m.menuMonitor1->Checked());
    QVERIFY(!f.m.menuMonitor2->Visible);
    // Place and length are worked out anew for the remaining monitor, giving the starting geometry
    // again.
    QCOMPARE(r.geometry(), QRect(240, 510, 1440, 60));
    // With a hand-entered table the change is left alone.
    f.s.Monitors.ManualCfg = true;
    // The ruler would not fit on 800 x 600, so unchanged geometry shows that the new list was
    // ignored.
    f.fake.fakeMonitors = {QRect(0, 0, 800, 600)};
    r.MonitorsChanged();
    QCOMPARE(r.geometry(), QRect(240, 510, 1440, 60));
}

void TestMovement::doubleClickActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("checkedAfter"); // item names checked after the double-click
    QTest::addColumn<QStringList>("uncheckedAfter");
    QTest::newRow("lock axis") << "menuDoubleLock" << QStringList{"menuAxisLocked"} << QStringList{};
    QTest::newRow("resize: 3/4 to full")
        << "menuDoubleResize" << QStringList{"menuFullSize", "menuAxisLocked"} << QStringList{"menu075Size"};
    QTest::newRow("rotate") << "menuDoubleRotate" << QStringList{"menuRotate"} << QStringList{};
    QTest::newRow("scale and information")
        << "menuDoubleScale" << QStringList{"menuScaleShow", "menuInfoMouse", "menuInfoRGB", "menuInfoHints"}
        << QStringList{};
    QTest::newRow("next monitor: 1 to 2")
        << "menuDoubleNext" << QStringList{"menuMonitor2"} << QStringList{"menuMonitor1"};
}

void TestMovement::doubleClickActions() {
    QFETCH(QString, action);
    RulerFixture f(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r = f.start();
    f.s.FirstRun = false;
    f.fake.fakeCursor = r.pos() + QPoint(300, 30);
    MenuItem* chosen = f.m.RightMenu.Find(action);
    chosen->Click(); // choosing only selects it
    QVERIFY(chosen->Checked());
    QCOMPARE(r.geometry(), QRect(240, 510, 1440, 60));
    QVERIFY(!f.m.menuAxisLocked->Checked() && !f.m.menuRotate->Checked());
    const int offset = f.s.StickOffset;
    f.m.menuStickToMouse->SetChecked(true); // a click would flip the offset
    QTest::mouseDClick(r.RulerImage, Qt::LeftButton, {}, QPoint(300, 30));
    f.m.menuStickToMouse->SetChecked(false);
    QFETCH(QStringList, checkedAfter);
    QFETCH(QStringList, uncheckedAfter);
    for (const QString& name : checkedAfter)
        QVERIFY2(f.m.RightMenu.Find(name)->Checked(), qPrintable(name));
    for (const QString& name : uncheckedAfter)
        QVERIFY2(!f.m.RightMenu.Find(name)->Checked(), qPrintable(name));
    // Neither of the two clicks counted as a click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(f.s.StickOffset, offset);
}

QTEST_MAIN(TestMovement)
#include "tst_movement.moc"
