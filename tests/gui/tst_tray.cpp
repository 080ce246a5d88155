// Minimising to the notification area and back, with and without a tray.
#include "model/IniFile.h"
#include "support/RulerFixture.h"

#include <QtTest>

// Drives a ruler window on a scripted desktop with key presses, menu clicks and tray-icon signals,
// then checks which windows show and what the shared state says. Each test builds its own fixture,
// so every data row starts with a fresh folder, state and fake desktop. Where start-up itself is
// tested, the fake tray flag and the ini file have to be set before start().
class TestTray : public QObject {
    Q_OBJECT
  private slots:
    void minimiseAndRestore_data();
    void minimiseAndRestore();
    void withoutATrayTheRulerStays();
    void startsInTheTrayOnlyWithATray_data();
    void startsInTheTrayOnlyWithATray();
};

void TestTray::minimiseAndRestore_data() {
    QTest::addColumn<bool>("withRuler"); // "Minimize with Ruler"
    QTest::newRow("tool goes with the ruler") << true;
    QTest::newRow("tool stays") << false;
}

void TestTray::minimiseAndRestore() {
    QFETCH(bool, withRuler);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // Set before Ctrl+T, because it decides whether the two zoom windows hide along with the
    // ruler. With true they go, with false they stay, hence the !withRuler below.
    f.m.menuPreciseMinimize->SetChecked(withRuler);
    QTest::keyClick(&r, Qt::Key_P, Qt::ControlModifier); // the precise tool
    QVERIFY(r.frmZoom1->isVisible() && r.frmZoom2->isVisible());
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!r.isVisible());
    QVERIFY(r.TrayIcon->isVisible() && f.s.TrayIconVisible);
    QCOMPARE(r.TrayIcon->toolTip(), QString("Scalimo 3.28"));
    QCOMPARE(r.frmZoom1->isVisible(), !withRuler);
    QCOMPARE(r.frmZoom2->isVisible(), !withRuler);
    // Painting while in the tray does not bring the ruler back.
    r.PaintRuler();
    QVERIFY(!r.isVisible());
    f.m.menuTrayRestore->Click();
    QVERIFY(r.isVisible() && !r.TrayIcon->isVisible() && !f.s.TrayIconVisible);
    QVERIFY(r.frmZoom1->isVisible() && r.frmZoom2->isVisible());
    // The state is kept at exit.
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    r.close();
    // Read back only after close(), from the file in the fixture's folder, so the check covers
    // what was stored and not just the state in memory.
    QCOMPARE(IniFile(f.iniPath()).ReadString("Display", "Minimized", ""), QString("1"));
}

void TestTray::withoutATrayTheRulerStays() {
    RulerFixture f(false);
    f.fake.fakeTray = false;
    TfrmRuler& r = f.start();
    QVERIFY(!f.m.menuMinimize->Enabled);
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(r.isVisible());
    QVERIFY(!r.TrayIcon->isVisible());
    // A tray that appears later makes the command available.
    f.fake.fakeTray = true;
    // Changing the field announces nothing, so this key press is what makes the ruler notice the
    // tray. The shortcut thus has to work although the menu item was disabled until now.
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(f.m.menuMinimize->Enabled);
    QVERIFY(!r.isVisible() && r.TrayIcon->isVisible());
}

void TestTray::startsInTheTrayOnlyWithATray_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("with a tray: starts there") << true;
    QTest::newRow("without: starts shown") << false;
}

void TestTray::startsInTheTrayOnlyWithATray() {
    QFETCH(bool, tray);
    RulerFixture f(false);
    f.fake.fakeTray = tray;
    QFile ini(f.iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Display]\nMinimized=1\n");
    ini.close();
    TfrmRuler& r = f.start();
    QCOMPARE(r.isVisible(), !tray);
    QCOMPARE(r.TrayIcon->isVisible(), tray);
    QCOMPARE(f.s.TrayIconVisible, tray);
    if (tray) {
        r.TrayIcon->activated(QSystemTrayIcon::Trigger); // a left click on the icon
        QVERIFY(r.isVisible() && !r.TrayIcon->isVisible());
    }
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
