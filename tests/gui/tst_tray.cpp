// Minimising to the notification area and back, with and without a tray.
#include "model/IniFile.h"
#include "support/RulerFixture.h"

#include <QMenu>
#include <QtTest>

class TestTray : public QObject {
    Q_OBJECT
  private slots:
    void minimiseAndRestore_data();
    void minimiseAndRestore();
    void withoutATrayTheRulerStays();
    void startsInTheTrayOnlyWithATray_data();
    void startsInTheTrayOnlyWithATray();
    void menuHoldsItsEntriesWithoutBeingShown_data();
    void menuHoldsItsEntriesWithoutBeingShown();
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
    f.m.menuPreciseMinimize->SetChecked(withRuler);
    QTest::keyClick(&r, Qt::Key_P, Qt::ControlModifier); // the precise tool
    QVERIFY(r.PreciseTool()->Zoom1().isVisible() && r.PreciseTool()->Zoom2().isVisible());
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!r.isVisible());
    QVERIFY(r.Tray()->isVisible() && f.s.TrayIconVisible);
    QCOMPARE(r.Tray()->toolTip(), QString("Scalimo 3.28"));
    QCOMPARE(r.PreciseTool()->Zoom1().isVisible(), !withRuler);
    QCOMPARE(r.PreciseTool()->Zoom2().isVisible(), !withRuler);
    // Painting while in the tray does not bring the ruler back.
    r.PaintRuler();
    QVERIFY(!r.isVisible());
    f.m.menuTrayRestore->Click();
    QVERIFY(r.isVisible() && !r.Tray()->isVisible() && !f.s.TrayIconVisible);
    QVERIFY(r.PreciseTool()->Zoom1().isVisible() && r.PreciseTool()->Zoom2().isVisible());
    // The state is kept at exit.
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    r.close();
    QCOMPARE(IniFile(f.iniPath()).ReadString("Display", "Minimized", ""), QString("1"));
}

void TestTray::withoutATrayTheRulerStays() {
    RulerFixture f(false);
    f.fake.fakeTray = false;
    TfrmRuler& r = f.start();
    QVERIFY(!f.m.menuMinimize->Enabled);
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(r.isVisible());
    QVERIFY(!r.Tray()->isVisible());
    // A tray that appears later makes the command available.
    f.fake.fakeTray = true;
    QTest::keyClick(&r, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(f.m.menuMinimize->Enabled);
    QVERIFY(!r.isVisible() && r.Tray()->isVisible());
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
    QCOMPARE(r.Tray()->isVisible(), tray);
    QCOMPARE(f.s.TrayIconVisible, tray);
    if (tray) {
        r.Tray()->activated(QSystemTrayIcon::Trigger); // a left click on the icon
        QVERIFY(r.isVisible() && !r.Tray()->isVisible());
    }
}

// Where the icon is a StatusNotifierItem, Qt exports the tray menu's actions
// as they stand, and the notification area may read them without the menu
// ever being about to show: they hold the tree's entries, in the language in
// use, at every moment.
enum class TrayStart { Shown, InTheTray, AfterAScreenGoes };
Q_DECLARE_METATYPE(TrayStart)

void TestTray::menuHoldsItsEntriesWithoutBeingShown_data() {
    QTest::addColumn<TrayStart>("start");
    QTest::newRow("started shown") << TrayStart::Shown;
    QTest::newRow("started in the tray") << TrayStart::InTheTray;
    QTest::newRow("its menu made again after a screen goes") << TrayStart::AfterAScreenGoes;
}

void TestTray::menuHoldsItsEntriesWithoutBeingShown() {
    QFETCH(TrayStart, start);
    RulerFixture f;
    if (start == TrayStart::InTheTray) {
        QFile ini(f.iniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Display]\nMinimized=1\n");
    }
    TfrmRuler& r = f.start();
    QCOMPARE(r.Tray()->isVisible(), start == TrayStart::InTheTray);
    if (start == TrayStart::AfterAScreenGoes) {
        emit qApp->screenRemoved(QGuiApplication::primaryScreen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto entries = [&r] {
        QStringList out;
        QMenu* menu = r.Tray()->contextMenu();
        if (!menu) return out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return out;
    };
    QCOMPARE(entries(), QStringList({"Show Scalimo", "-", "Exit"}));
    QCOMPARE(f.m.LanguageItems[0]->Name, QString("menuLangDE"));
    f.m.LanguageItems[0]->Click();
    QCOMPARE(entries(), QStringList({"Scalimo anzeigen", "-", "Beenden"}));
    f.m.menuEN->Click();
    QCOMPARE(entries(), QStringList({"Show Scalimo", "-", "Exit"}));
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
