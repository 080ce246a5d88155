// The popup menu: shortcuts, radio groups, languages and the advanced items.
#include "model/MenuView.h"
#include "support/RulerFixture.h"

#include <QMenu>
#include <QtTest>

namespace {
// Every caption of a menu tree, by item name.
QMap<QString, QString> captions(MenuItem& root) {
    QMap<QString, QString> out;
    std::function<void(MenuItem&)> walk = [&](MenuItem& m) {
        for (int i = 0; i < m.Count(); ++i) {
            out[m.Items(i)->Name] = m.Items(i)->Caption;
            walk(*m.Items(i));
        }
    };
    walk(root);
    return out;
}
QStringList names(MenuItem& m) {
    QStringList out;
    for (int i = 0; i < m.Count(); ++i)
        out << m.Items(i)->Name;
    return out;
}
} // namespace

class TestMenu : public QObject {
    Q_OBJECT
  private slots:
    void shortcutGoesToTheFirstItemEvenWhenHidden();
    void disabledItemsIgnoreTheirShortcut();
    void monitorShortcutWithOneMonitor();
    void radioGroups_data();
    void radioGroups();
    void englishCaptionsAndComposedOnes();
    void languageRoundTripRestoresEveryCaption();
    void languageSubmenuOrderAndFlag();
    void noLanguageFiles();
    void advancedItemsRule();
    void keyPressReachesTheMenu();
    void qmenuMirrorsTheTree();
};

void TestMenu::shortcutGoesToTheFirstItemEvenWhenHidden() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false;      // no first-use notice
    f.m.menuAdvanced->Click(); // hides stick-to-mouse
    QVERIFY(!f.m.menuStickToMouse->Visible);
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_S)));
    QVERIFY(f.m.menuStickToMouse->Checked());
    QVERIFY(!f.m.menuScaleShow->Checked());
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_S)));
    QVERIFY(!f.m.menuStickToMouse->Checked());
    QVERIFY(!f.m.menuScaleShow->Checked());
}

void TestMenu::disabledItemsIgnoreTheirShortcut() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // The current colour (first scheme) is disabled: Ctrl+F1 is used up but does nothing.
    int clicks = 0;
    f.m.ColorItems[0]->OnClick = [&](MenuItem*) { ++clicks; };
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F1)));
    QCOMPARE(clicks, 0);
    // Ctrl+F3 selects the third scheme, whose item greys out.
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F3)));
    QVERIFY(!f.m.ColorItems[2]->Enabled);
    QVERIFY(f.m.ColorItems[1]->Enabled);
    QCOMPARE(f.s.CurrentShadow, 0xFFA05000u);
    // The current transparency (20 %) ignores Ctrl+Shift+F5; Ctrl+Shift+F1 makes it opaque.
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)));
    QCOMPARE(r.WindowAlpha(), 204);
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)));
    QCOMPARE(r.WindowAlpha(), 255);
    QVERIFY(!f.m.Menu20Percent->Checked() && f.m.Menu20Percent->Enabled);
    // A disabled parent blocks its children's shortcuts too.
    f.m.menuColorSubmenu->Enabled = false;
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F5)));
    QVERIFY(f.m.ColorItems[4]->Enabled);
    // A key nobody carries is not used up.
    QVERIFY(!DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

void TestMenu::monitorShortcutWithOneMonitor() {
    RulerFixture one(false);
    TfrmRuler& r = one.start();
    QVERIFY(!one.m.menuMonitor2->Visible && !one.m.menuMonitor2->Enabled);
    QVERIFY(!one.m.menuManualSeparator->Visible);
    QVERIFY(DispatchShortCut(one.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_2)));
    QVERIFY(one.m.menuMonitor1->Checked());
    QVERIFY(!one.m.menuMonitor2->Checked());

    RulerFixture two(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r2 = two.start();
    QVERIFY(two.m.menuMonitor2->Visible && two.m.menuMonitor2->Enabled);
    QVERIFY(!two.m.menuMonitor3->Visible);
    QVERIFY(two.m.menuManualSeparator->Visible);
}

void TestMenu::radioGroups_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("before");
    QTest::newRow("units") << "menuCM"
                           << "menuPixels";
    QTest::newRow("resolution") << "menu600dpi"
                                << "menu72dpi";
    QTest::newRow("ruler size") << "menu050Size"
                                << "menu075Size";
    QTest::newRow("zoom") << "menuZoom15X"
                          << "menuZoom5X";
    QTest::newRow("precise size") << "menuPreciseLarge"
                                  << "menuPreciseSmall";
    QTest::newRow("transparency") << "Menu40Percent"
                                  << "Menu20Percent";
}

void TestMenu::radioGroups() {
    QFETCH(QString, chosen);
    QFETCH(QString, before);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    MenuItem* item = f.m.RightMenu.Find(chosen);
    MenuItem* old = f.m.RightMenu.Find(before);
    QVERIFY(item && old);
    QVERIFY(old->Checked());
    item->Click();
    QVERIFY(item->Checked());
    QVERIFY(!old->Checked());
    int checked = 0;
    for (int i = 0; i < item->Parent()->Count(); ++i)
        checked += item->Parent()->Items(i)->Checked();
    QCOMPARE(checked, 1);
}

void TestMenu::englishCaptionsAndComposedOnes() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QCOMPARE(f.m.menuStickToMouse->Caption, QString("Stick to Mouse"));
    QCOMPARE(f.m.menuAxisLocked->Caption, QString("Vertical Moves Only"));
    QCOMPARE(f.m.menuMonitor2->Caption, QString("Use Monitor \"2\""));
    QCOMPARE(f.m.menuCustomUnits->Caption, QString("Custom: Kilometers [km]"));
    QCOMPARE(f.m.menuCustomResolution->Caption, QString("Custom: 150 dpi"));
    QCOMPARE(f.m.menuCustomSize->Caption, QString("Custom: 640 px"));
    QCOMPARE(f.m.menuCustomTransparency->Caption, QString("Custom: 60 %"));
    QCOMPARE(f.m.ColorItems[13]->Caption, QString("Adriatic Sea"));
    QCOMPARE(f.m.Menu5Percent->Caption, QString("5%"));
    QCOMPARE(f.m.menuTrayRestore->Caption, QString("Show Scalimo"));
    QCOMPARE(f.m.MenuTrayExit->Caption, QString("Exit"));
    f.s.Custom.CustomSizeInPixels = false;
    f.s.Custom.CustomSize = 50;
    f.m.menuRotate->SetChecked(true);
    r.SetLanguage();
    QCOMPARE(f.m.menuCustomSize->Caption, QString("Custom: 50 %"));
    QCOMPARE(f.m.menuAxisLocked->Caption, QString("Horizontal Moves Only"));
}

void TestMenu::languageRoundTripRestoresEveryCaption() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    QCOMPARE(f.m.LanguageItems.size(), 2);
    const auto english = captions(f.m.RightMenu);
    const auto englishTray = captions(f.m.TrayMenu);
    for (MenuItem* lang : f.m.LanguageItems) {
        lang->Click();
        QVERIFY(lang->Checked());
        QVERIFY(!f.m.menuEN->Checked());
        const auto translated = captions(f.m.RightMenu);
        QVERIFY(translated["menuExit"] != english["menuExit"]);
        QVERIFY(translated["menuCustomUnits"] != english["menuCustomUnits"]);
        QVERIFY(captions(f.m.TrayMenu)["menuTrayRestore"] != englishTray["menuTrayRestore"]);
        // Fixed captions stay as they are.
        QCOMPARE(translated["menuEN"], QString("English"));
        QCOMPARE(translated["Menu50Percent"], QString("50%"));
        QCOMPARE(translated["menuSiteOnline"], english["menuSiteOnline"]);
        f.m.menuEN->Click();
        QCOMPARE(LanguageCode, QString("EN"));
        QCOMPARE(captions(f.m.RightMenu), english);
        QCOMPARE(captions(f.m.TrayMenu), englishTray);
    }
}

void TestMenu::languageSubmenuOrderAndFlag() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    QCOMPARE(names(*f.m.menuLanguage),
             QStringList({"menuEN", "menuLangSeparator", "menuLangDE", "menuLangFR", "N9", "menuMore"}));
    QVERIFY(f.m.menuLangSeparator->Visible);
    QCOMPARE(f.m.LanguageItems[0]->Caption, LanguageNameAt(0));
    QCOMPARE(f.m.menuLanguage->ImageIndex, 9);
    f.m.LanguageItems[1]->Click();
    QCOMPARE(LanguageCode, QString("FR"));
    QCOMPARE(f.m.LanguageItems[1]->ImageIndex, 15); // flags follow the 14 built-in pictures
    QCOMPARE(f.m.menuLanguage->ImageIndex, 15);
    QVERIFY(!f.m.ilMenuIcons[15].isNull());
    f.m.menuMore->Click();
    QCOMPARE(f.fake.openedUrls.size(), 1);
    QVERIFY(f.fake.openedUrls[0].toString().endsWith("/download-languages.htm"));
    f.m.menuEN->Click();
}

void TestMenu::noLanguageFiles() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QVERIFY(f.m.LanguageItems.isEmpty());
    QVERIFY(!f.m.menuLangSeparator->Visible);
    QCOMPARE(names(*f.m.menuLanguage), QStringList({"menuEN", "menuLangSeparator", "N9", "menuMore"}));
}

void TestMenu::advancedItemsRule() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    auto visible = captions(f.m.RightMenu).keys();
    auto visibleItems = [&] {
        QStringList out;
        for (const QString& n : visible)
            if (f.m.RightMenu.Find(n)->Visible) out << n;
        return out;
    };
    const QStringList before = visibleItems();
    f.m.menuStickToMouse->SetChecked(true);
    f.m.menuAdvanced->Click();
    QVERIFY(!f.m.menuAdvanced->Checked());
    QStringList hidden;
    for (const QString& n : before)
        if (!f.m.RightMenu.Find(n)->Visible) hidden << n;
    hidden.sort();
    QStringList expected = {"menuStickToMouse", "menuDoubleClick",       "menuMultiMon",
                            "menuCustomUnits",  "menuCustomResolution",  "menuPosition",
                            "menuNoOffset",     "menuPrecise",           "menuShowInfo",
                            "MenuEmbossed",     "menuHideLogo",          "menuCustomize",
                            "menuAutostart",    "menuSaveSettingsOnExit"};
    expected.sort();
    QCOMPARE(hidden, expected);
    QVERIFY(f.m.menuStickToMouse->Checked()); // states stay
    f.m.menuAdvanced->Click();
    QCOMPARE(visibleItems(), before);
}

void TestMenu::keyPressReachesTheMenu() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false;                                // no first-use notice
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier); // turns the ruler
    QVERIFY(f.m.menuRotate->Checked());
    QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.m.menuStickToMouse->Checked());
    QTest::keyClick(&r, Qt::Key_F4, Qt::AltModifier); // Exit
    QVERIFY(r.ShutDownDone());
}

void TestMenu::qmenuMirrorsTheTree() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.m.menuAdvanced->Click();
    QMenu menu;
    BuildQMenu(f.m.RightMenu, menu, f.m.ilMenuIcons);
    QVERIFY(!menu.findChild<QAction*>("menuStickToMouse"));
    QAction* exit = menu.findChild<QAction*>("menuExit");
    QVERIFY(exit);
    QCOMPARE(exit->text(),
             QString("Exit\t") + QKeySequence(Qt::ALT | Qt::Key_F4).toString(QKeySequence::NativeText));
    QAction* cm = menu.findChild<QAction*>("menuCM");
    QVERIFY(cm && cm->isCheckable() && !cm->isChecked());
    QMenu* resolution = menu.findChild<QMenu*>("menuResolution");
    QVERIFY(resolution && !resolution->isEnabled());
    cm->trigger();
    QVERIFY(f.m.menuCM->Checked());
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
