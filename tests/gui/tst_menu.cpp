// The popup menu: shortcuts, radio groups, languages and the advanced items.
#include "support/RulerFixture.h"

#include <QMenu>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QtTest>

namespace {
// Every caption of a menu tree, by item name.
QMap<QString, QString> captions(TMenuItem& root) {
    QMap<QString, QString> out;
    std::function<void(TMenuItem&)> walk = [&](TMenuItem& m) {
        for (int i = 0; i < m.Count(); ++i) {
            out[m.Items(i)->Name] = m.Items(i)->Caption;
            walk(*m.Items(i));
        }
    };
    walk(root);
    return out;
}
QStringList names(TMenuItem& m) {
    QStringList out;
    for (int i = 0; i < m.Count(); ++i)
        out << m.Items(i)->Name;
    return out;
}
// Paints the menu once with each enabled submenu's entry highlighted, and
// that submenu, as they look while it is open. Returns how many submenus
// were painted.
int paintSubmenus(QMenu& menu) {
    int painted = 0;
    for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (!sub->isEnabled()) continue;
        menu.setActiveAction(sub->menuAction());
        menu.grab();
        sub->grab();
        painted += 1 + paintSubmenus(*sub);
    }
    return painted;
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
    void repaintedMenusAddNothingToThePixmapCache();
};

void TestMenu::shortcutGoesToTheFirstItemEvenWhenHidden() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    r.menuAdvanced->Click(); // hides stick-to-mouse
    QVERIFY(!r.menuStickToMouse->Visible);
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_S)));
    QVERIFY(r.menuStickToMouse->Checked());
    QVERIFY(!r.menuScaleShow->Checked());
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_S)));
    QVERIFY(!r.menuStickToMouse->Checked());
    QVERIFY(!r.menuScaleShow->Checked());
}

void TestMenu::disabledItemsIgnoreTheirShortcut() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // The current colour (first scheme) is disabled: Ctrl+F1 is used up but does nothing.
    int clicks = 0;
    r.ColorItems[0]->OnClick = [&](TMenuItem*) { ++clicks; };
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F1)));
    QCOMPARE(clicks, 0);
    // Ctrl+F3 selects the third scheme, whose item greys out.
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F3)));
    QVERIFY(!r.ColorItems[2]->Enabled);
    QVERIFY(r.ColorItems[1]->Enabled);
    QCOMPARE(r.CurrentShadow, 0xFFA05000u);
    // The current transparency (20 %) ignores Ctrl+Shift+F5; Ctrl+Shift+F1 makes it opaque.
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)));
    QCOMPARE(r.WindowAlpha(), 204);
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)));
    QCOMPARE(r.WindowAlpha(), 255);
    QVERIFY(!r.Menu20Percent->Checked() && r.Menu20Percent->Enabled);
    // A disabled parent blocks its children's shortcuts too.
    r.menuColorSubmenu->Enabled = false;
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F5)));
    QVERIFY(r.ColorItems[4]->Enabled);
    // A key nobody carries is not used up.
    QVERIFY(!DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

void TestMenu::monitorShortcutWithOneMonitor() {
    RulerFixture one(false);
    TfrmRuler& r = one.start();
    QVERIFY(!r.menuMonitor2->Visible && !r.menuMonitor2->Enabled);
    QVERIFY(!r.menuManualSeparator->Visible);
    QVERIFY(DispatchShortCut(r.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_2)));
    QVERIFY(r.menuMonitor1->Checked());
    QVERIFY(!r.menuMonitor2->Checked());

    RulerFixture two(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r2 = two.start();
    QVERIFY(r2.menuMonitor2->Visible && r2.menuMonitor2->Enabled);
    QVERIFY(!r2.menuMonitor3->Visible);
    QVERIFY(r2.menuManualSeparator->Visible);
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
    TMenuItem* item = r.RightMenu.Find(chosen);
    TMenuItem* old = r.RightMenu.Find(before);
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
    QCOMPARE(r.menuStickToMouse->Caption, QString("Stick to Mouse"));
    QCOMPARE(r.menuAxisLocked->Caption, QString("Vertical Moves Only"));
    QCOMPARE(r.menuMonitor2->Caption, QString("Use Monitor \"2\""));
    QCOMPARE(r.menuCustomUnits->Caption, QString("Custom: Kilometers [km]"));
    QCOMPARE(r.menuCustomResolution->Caption, QString("Custom: 150 dpi"));
    QCOMPARE(r.menuCustomSize->Caption, QString("Custom: 640 px"));
    QCOMPARE(r.menuCustomTransparency->Caption, QString("Custom: 60 %"));
    QCOMPARE(r.ColorItems[13]->Caption, QString("Adriatic Sea"));
    QCOMPARE(r.Menu5Percent->Caption, QString("5%"));
    QCOMPARE(r.menuTrayRestore->Caption, QString("Show Scalimo"));
    QCOMPARE(r.MenuTrayExit->Caption, QString("Exit"));
    r.CustomSizeInPixels = false;
    r.CustomSize = 50;
    r.menuRotate->SetChecked(true);
    r.SetLanguage();
    QCOMPARE(r.menuCustomSize->Caption, QString("Custom: 50 %"));
    QCOMPARE(r.menuAxisLocked->Caption, QString("Horizontal Moves Only"));
}

void TestMenu::languageRoundTripRestoresEveryCaption() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    QCOMPARE(r.LanguageItems.size(), 2);
    const auto english = captions(r.RightMenu);
    const auto englishTray = captions(r.TrayMenu);
    for (TMenuItem* lang : r.LanguageItems) {
        lang->Click();
        QVERIFY(lang->Checked());
        QVERIFY(!r.menuEN->Checked());
        const auto translated = captions(r.RightMenu);
        QVERIFY(translated["menuExit"] != english["menuExit"]);
        QVERIFY(translated["menuCustomUnits"] != english["menuCustomUnits"]);
        QVERIFY(captions(r.TrayMenu)["menuTrayRestore"] != englishTray["menuTrayRestore"]);
        // Fixed captions stay as they are.
        QCOMPARE(translated["menuEN"], QString("English"));
        QCOMPARE(translated["Menu50Percent"], QString("50%"));
        QCOMPARE(translated["menuSiteOnline"], english["menuSiteOnline"]);
        r.menuEN->Click();
        QCOMPARE(LanguageCode, QString("EN"));
        QCOMPARE(captions(r.RightMenu), english);
        QCOMPARE(captions(r.TrayMenu), englishTray);
    }
}

void TestMenu::languageSubmenuOrderAndFlag() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    QCOMPARE(names(*r.menuLanguage),
             QStringList({"menuEN", "menuLangSeparator", "menuLangDE", "menuLangFR", "N9", "menuMore"}));
    QVERIFY(r.menuLangSeparator->Visible);
    QCOMPARE(r.LanguageItems[0]->Caption, LanguageNameAt(0));
    QCOMPARE(r.menuLanguage->ImageIndex, 9);
    r.LanguageItems[1]->Click();
    QCOMPARE(LanguageCode, QString("FR"));
    QCOMPARE(r.LanguageItems[1]->ImageIndex, 15); // flags follow the 14 built-in pictures
    QCOMPARE(r.menuLanguage->ImageIndex, 15);
    QVERIFY(!r.ilMenuIcons[15].isNull());
    r.menuMore->Click();
    QCOMPARE(f.fake.openedUrls.size(), 1);
    QVERIFY(f.fake.openedUrls[0].toString().endsWith("/download-languages.htm"));
    r.menuEN->Click();
}

void TestMenu::noLanguageFiles() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QVERIFY(r.LanguageItems.isEmpty());
    QVERIFY(!r.menuLangSeparator->Visible);
    QCOMPARE(names(*r.menuLanguage), QStringList({"menuEN", "menuLangSeparator", "N9", "menuMore"}));
}

void TestMenu::advancedItemsRule() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    auto visible = captions(r.RightMenu).keys();
    auto visibleItems = [&] {
        QStringList out;
        for (const QString& n : visible)
            if (r.RightMenu.Find(n)->Visible) out << n;
        return out;
    };
    const QStringList before = visibleItems();
    r.menuStickToMouse->SetChecked(true);
    r.menuAdvanced->Click();
    QVERIFY(!r.menuAdvanced->Checked());
    QStringList hidden;
    for (const QString& n : before)
        if (!r.RightMenu.Find(n)->Visible) hidden << n;
    hidden.sort();
    QStringList expected = {"menuStickToMouse", "menuDoubleClick",       "menuMultiMon",
                            "menuCustomUnits",  "menuCustomResolution",  "menuPosition",
                            "menuNoOffset",     "menuPrecise",           "menuShowInfo",
                            "MenuEmbossed",     "menuHideLogo",          "menuCustomize",
                            "menuAutostart",    "menuSaveSettingsOnExit"};
    expected.sort();
    QCOMPARE(hidden, expected);
    QVERIFY(r.menuStickToMouse->Checked()); // states stay
    r.menuAdvanced->Click();
    QCOMPARE(visibleItems(), before);
}

void TestMenu::keyPressReachesTheMenu() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier); // carried by an item without a handler yet: harmless
    QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(r.menuStickToMouse->Checked());
    QTest::keyClick(&r, Qt::Key_F4, Qt::AltModifier); // Exit
    QVERIFY(r.ShutDownDone());
}

void TestMenu::qmenuMirrorsTheTree() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    r.menuAdvanced->Click();
    QMenu menu;
    BuildQMenu(r.RightMenu, menu, r.ilMenuIcons);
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
    QVERIFY(r.menuCM->Checked());
}

// The style keeps pictures of menu parts in QPixmapCache. Menus built and
// painted again must find the pictures of the first time instead of adding
// new ones: a marker put into a small cache after the first time is still
// there after many more, whereas fresh entries would push it out as the
// least recently used one. No event loop runs meanwhile, so the cache's own
// ageing timer cannot interfere.
void TestMenu::repaintedMenusAddNothingToThePixmapCache() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    const int limit = QPixmapCache::cacheLimit();
    const auto restore = qScopeGuard([limit] {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(limit);
    });
    QPixmapCache::clear();
    // In KB, each entry counting at least 1: room for what one painting
    // leaves (under 48 entries here) and the marker, but not for one new
    // entry in each of the repeated paintings below.
    constexpr int CacheLimit = 128, Repeats = 100;
    QPixmapCache::setCacheLimit(CacheLimit);
    auto paintAll = [&r] {
        QMenu menu;
        BuildQMenu(r.RightMenu, menu, r.ilMenuIcons);
        int enabled = 0;
        for (QMenu* sub : menu.findChildren<QMenu*>())
            enabled += sub->isEnabled();
        return std::pair(paintSubmenus(menu), enabled);
    };
    const auto [painted, enabled] = paintAll();
    QVERIFY(painted >= 10);
    QCOMPARE(painted, enabled);

    const QString marker = QStringLiteral("tst_menu marker");
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    QVERIFY(QPixmapCache::insert(marker, pm));
    for (int i = 0; i < Repeats; ++i)
        paintAll();
    QVERIFY2(QPixmapCache::find(marker, &pm), "painting the menus again added new pixmap cache entries");
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
