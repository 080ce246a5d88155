// A pointer the desktop cannot see (a Wayland desktop over another program's
// window): the information line shows what it knows without a stale position
// or a dangling separator, and a sticking ruler holds still. Why the desktop
// sees only X11 windows is said once, without blocking anything.
#include "services/unitDialog.h"
#include "support/RulerFixture.h"

#include <QLabel>

#include <QtTest>

class TestHiddenPointer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void infoLine_data();
    void infoLine();
    void stickingRulerHoldsStill();
    void noticeOnceWithoutBlocking();
};

void TestHiddenPointer::infoLine_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("text");
    // A read that failed keeps the separators written before it, as ever.
    QTest::newRow("read failed") << false << QString::fromUtf8("Scale: px \u2022  \u2022 ");
    QTest::newRow("hidden") << true << "Scale: px";
}

void TestHiddenPointer::infoLine() {
    QFETCH(bool, hidden);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuScaleShow->Click();
    QVERIFY(f.m.menuScaleShow->Checked() && f.m.menuInfoScale->Checked());
    f.fake.fakeCursor = QPoint(3, 4);
    f.fake.fakeScreen = QImage(10, 10, QImage::Format_ARGB32);
    f.fake.fakeScreen.fill(0xFF123456);
    r.HintTimerTimer();
    QCOMPARE(f.s.LastInfoText,
             QString::fromUtf8("Scale: px \u2022 Mouse: (3, 4) \u2022 RGB: 18, 52, 86 (#123456)"));
    f.fake.fakeCursor.reset();
    f.fake.fakePointerHidden = hidden;
    r.HintTimerTimer();
    QTEST(f.s.LastInfoText, "text");
    // Only the mouse part chosen: nothing at all while hidden.
    f.m.menuInfoRGB->Click();
    f.m.menuInfoScale->Click();
    r.HintTimerTimer();
    QCOMPARE(f.s.LastInfoText, QString());
    // Seen again: the line comes back.
    f.fake.fakeCursor = QPoint(7, 8);
    f.fake.fakePointerHidden = false;
    r.HintTimerTimer();
    QCOMPARE(f.s.LastInfoText, QString("Mouse: (7, 8)"));
}

void TestHiddenPointer::stickingRulerHoldsStill() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no notice on switching it on
    f.m.menuStickToMouse->Click();
    QVERIFY(r.StickTimer.isActive());
    f.fake.fakeCursor = QPoint(960, 500);
    r.StickTimerTimer();
    QCOMPARE(r.pos(), QPoint(240, 520));
    f.fake.fakeCursor.reset();
    f.fake.fakePointerHidden = true;
    r.StickTimerTimer();
    r.HintTimerTimer();
    QCOMPARE(r.pos(), QPoint(240, 520));
    QVERIFY(!f.s.LastInfoText.contains("Mouse"));
    f.fake.fakeCursor = QPoint(900, 300);
    f.fake.fakePointerHidden = false;
    r.StickTimerTimer();
    QCOMPARE(r.pos(), QPoint(180, 320));
}

namespace {
QList<TfrmDialog*> shownDialogs() {
    QList<TfrmDialog*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfrmDialog*>(w); d && d->isVisible()) r << d;
    return r;
}
} // namespace

void TestHiddenPointer::noticeOnceWithoutBlocking() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.fake.fakeScreenReading = Desktop::ScreenReading::Pending;
    r.HintTimerTimer();
    QVERIFY(shownDialogs().isEmpty());
    f.fake.fakeScreenReading = Desktop::ScreenReading::Declined;
    r.HintTimerTimer();
    QCOMPARE(shownDialogs().size(), 1);
    TfrmDialog* notice = shownDialogs().first();
    QCOMPARE(notice->MessageLabel()->text().remove('\r').remove('\n'),
             QString("On this Wayland desktop Scalimo reads the pointer and the screen only over X11 windows:"
                     "screen sharing was declined."));
    QVERIFY(!notice->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // Another reason later: nothing more.
    f.fake.fakeScreenReading = Desktop::ScreenReading::Ended;
    r.HintTimerTimer();
    QCOMPARE(shownDialogs().size(), 1);
    notice->done(1);
}

QTEST_MAIN(TestHiddenPointer)
#include "tst_hiddenpointer.moc"
