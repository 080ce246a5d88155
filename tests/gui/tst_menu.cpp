// The popup menu: shortcuts, radio groups, languages, the advanced items and
// the colour submenu's two columns.
#include "model/MenuColumns.h"
#include "model/MenuView.h"
#include "support/RulerFixture.h"

#include <QFrame>
#include <QMenu>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QStyleOptionMenuItem>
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

// The ruler's menu on screen with its colour submenu opened from the keyboard,
// as a user does it: Down to the colour item, then Right.
struct OpenMenu {
    explicit OpenMenu(RulerFixture& f) {
        QCursor::setPos(0, 0); // away from the menus: no stray highlight
        BuildQMenu(f.m.RightMenu, root, f.m.ilMenuIcons);
        colours = root.findChild<QMenu*>("menuColorSubmenu");
        root.popup(QPoint(10, 10));
        for (int i = 0; i < 100 && root.activeAction() != colours->menuAction(); ++i)
            QTest::keyClick(&root, Qt::Key_Down);
        QTest::keyClick(&root, Qt::Key_Right);
        columns = colours->findChild<MenuColumns*>();
    }
    MenuColumnItem* item(const QString& name) const { return colours->findChild<MenuColumnItem*>(name); }
    QString highlighted() const {
        return columns->Highlighted() ? columns->Highlighted()->objectName() : QString();
    }
    // Keys go where the window system sends them: to the innermost open menu.
    void type(const QString& keys) const {
        for (const QString& k : keys.split(' ', Qt::SkipEmptyParts))
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, QKeySequence::fromString(k)[0].key());
    }

    QMenu root;
    QMenu* colours = nullptr;
    MenuColumns* columns = nullptr;
};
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
    void columnsForABreakAfterTheFirstItem_data();
    void columnsForABreakAfterTheFirstItem();
    void rightToLeftColumns();
    void colourSubmenuInTwoColumns();
    void colourSubmenuMouse_data();
    void colourSubmenuMouse();
    void colourSubmenuHighlightFollowsTheMouse();
    void colourSubmenuKeyboard_data();
    void colourSubmenuKeyboard();
    void repaintedMenusAddNothingToThePixmapCache();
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
    QCOMPARE(f.m.LanguageItems.size(), 11); // every shipped language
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
             QStringList({"menuEN", "menuLangSeparator", "menuLangDE", "menuLangES", "menuLangFR",
                          "menuLangIT", "menuLangJA", "menuLangNL", "menuLangPL", "menuLangPT-BR",
                          "menuLangRU", "menuLangUK", "menuLangZH-CN", "N9", "menuMore"}));
    QVERIFY(f.m.menuLangSeparator->Visible);
    QCOMPARE(f.m.LanguageItems[0]->Caption, LanguageNameAt(0));
    QCOMPARE(f.m.menuLanguage->ImageIndex, 9);
    f.m.LanguageItems[2]->Click();
    QCOMPARE(LanguageCode, QString("FR"));
    QCOMPARE(f.m.LanguageItems[2]->ImageIndex, 16); // flags follow the 14 built-in pictures
    QCOMPARE(f.m.menuLanguage->ImageIndex, 16);
    QVERIFY(!f.m.ilMenuIcons[16].isNull());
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

void TestMenu::columnsForABreakAfterTheFirstItem_data() {
    QTest::addColumn<QList<int>>("breaks"); // among five items
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<bool>("withSubmenu");
    QTest::addColumn<QStringList>("tops"); // the first item of each column; none: plain actions
    QTest::newRow("no break") << QList<int>{} << QList<int>{} << false << QStringList{};
    QTest::newRow("break on the first item") << QList<int>{0} << QList<int>{} << false << QStringList{};
    QTest::newRow("break on the first shown item")
        << QList<int>{1} << QList<int>{0} << false << QStringList{};
    QTest::newRow("one break") << QList<int>{2} << QList<int>{} << false << QStringList{"item0", "item2"};
    QTest::newRow("two breaks") << QList<int>{1, 3} << QList<int>{} << false
                                << QStringList{"item0", "item1", "item3"};
    QTest::newRow("a hidden item passes its break on")
        << QList<int>{2} << QList<int>{2} << false << QStringList{"item0", "item3"};
    QTest::newRow("a nested submenu keeps one column")
        << QList<int>{2} << QList<int>{} << true << QStringList{};
}

void TestMenu::columnsForABreakAfterTheFirstItem() {
    QFETCH(QList<int>, breaks);
    QFETCH(QList<int>, hidden);
    QFETCH(bool, withSubmenu);
    QFETCH(QStringList, tops);
    MenuItem root("root", ItemKind::Submenu);
    for (int i = 0; i < 5; ++i) {
        MenuItem* item = root.Add(QStringLiteral("item%1").arg(i), ItemKind::Command);
        item->Caption = QStringLiteral("Item %1").arg(i);
        item->Break = breaks.contains(i);
        item->Visible = !hidden.contains(i);
    }
    if (withSubmenu) root.Add("nested", ItemKind::Submenu)->Add("inner", ItemKind::Command);
    QMenu menu;
    BuildQMenu(root, menu, {});
    MenuColumns* grid = menu.findChild<MenuColumns*>();
    QCOMPARE(grid != nullptr, !tops.isEmpty());
    QCOMPARE(menu.findChild<QAction*>("item4") != nullptr, tops.isEmpty());
    if (!grid) return;
    QCOMPARE(menu.actions().size(), 1);
    QStringList firsts;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        firsts << grid->Column(c).front()->objectName();
    QCOMPARE(firsts, tops);
    QCOMPARE(int(grid->Bars().size()), tops.size() - 1);
    for (int i : hidden)
        QVERIFY(!menu.findChild<MenuColumnItem*>(QStringLiteral("item%1").arg(i)));
}

void TestMenu::rightToLeftColumns() {
    MenuItem root("root", ItemKind::Submenu);
    for (int i = 0; i < 4; ++i)
        root.Add(QStringLiteral("item%1").arg(i), ItemKind::Command)->Caption =
            QStringLiteral("Item %1").arg(i);
    root.Items(2)->Break = true;
    QMenu menu;
    menu.setLayoutDirection(Qt::RightToLeft);
    BuildQMenu(root, menu, {});
    menu.popup(QPoint(10, 10));
    const auto item = [&](const char* name) { return menu.findChild<MenuColumnItem*>(name); };
    QVERIFY(item("item2")->geometry().right() < item("item0")->geometry().left());
    QCOMPARE(item("item3")->x(), item("item2")->x());
    // The arrows go the way the columns are seen.
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Left);
    QVERIFY(item("item3")->IsHighlighted());
    QTest::keyClick(&menu, Qt::Key_Right);
    QVERIFY(item("item1")->IsHighlighted());
}

void TestMenu::colourSubmenuInTwoColumns() {
    RulerFixture f(false);
    f.start();
    OpenMenu m(f);
    QVERIFY(m.colours->isVisible());
    QVERIFY(m.columns);
    QCOMPARE(m.root.findChildren<MenuColumns*>().size(), 1); // only the colour submenu
    const QRect shown = m.colours->rect();
    for (int i = 0; i < 16; ++i) {
        MenuColumnItem* item = m.item(QStringLiteral("ColorItem%1").arg(i + 1));
        QVERIFY(item && item->isVisible());
        QCOMPARE(&item->Item(), f.m.ColorItems[i]);
        const QRect g = item->geometry();
        QVERIFY(shown.contains(QRect(m.columns->mapTo(m.colours, g.topLeft()), g.size())));
        const QRect top = m.item(i < 8 ? "ColorItem1" : "ColorItem9")->geometry();
        QCOMPARE(g.x(), top.x());
        QCOMPARE(g.width(), top.width());
        if (i % 8) QCOMPARE(g.top(), m.item(QStringLiteral("ColorItem%1").arg(i))->geometry().bottom() + 1);
        if (i >= 8) QCOMPARE(g.top(), m.item(QStringLiteral("ColorItem%1").arg(i - 7))->geometry().top());
    }
    const QRect left = m.item("ColorItem1")->geometry().united(m.item("ColorItem8")->geometry());
    const QRect right = m.item("ColorItem9")->geometry().united(m.item("ColorItem16")->geometry());
    QVERIFY(right.left() > left.right());
    const QList<QFrame*> bars = m.columns->findChildren<QFrame*>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0]->frameShape(), QFrame::VLine);
    QVERIFY(bars[0]->isVisible());
    QVERIFY(bars[0]->geometry().left() > left.right() && bars[0]->geometry().right() < right.left());
    QVERIFY(bars[0]->geometry().top() <= left.top() && bars[0]->geometry().bottom() >= left.bottom());
    // Drawn like the items of the other submenus: icon, caption, shortcut after a tab.
    const auto shortcut = [](const char* key) {
        return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const QStyleOptionMenuItem first = m.item("ColorItem1")->StyleOption();
    QCOMPARE(first.text, f.m.ColorItems[0]->Caption + shortcut("Ctrl+F1"));
    QVERIFY(!first.icon.isNull());
    QVERIFY(!(first.state & QStyle::State_Enabled)); // the current scheme
    QVERIFY(first.reservedShortcutWidth > 0);
    const QStyleOptionMenuItem glacier = m.item("ColorItem9")->StyleOption();
    QCOMPARE(glacier.text, f.m.ColorItems[8]->Caption);
    QVERIFY(glacier.state & QStyle::State_Enabled);
    const QStyleOptionMenuItem last = m.item("ColorItem16")->StyleOption();
    QCOMPARE(last.text, f.m.ColorItems[15]->Caption + shortcut("Ctrl+F9"));
    QVERIFY(last.reservedShortcutWidth > 0);
}

void TestMenu::colourSubmenuMouse_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("scheme"); // current after the click
    QTest::addColumn<bool>("closes");
    QTest::newRow("left column") << "ColorItem5" << 4 << true;
    QTest::newRow("right column") << "ColorItem16" << 15 << true;
    QTest::newRow("the current scheme is disabled") << "ColorItem1" << 0 << false;
}

void TestMenu::colourSubmenuMouse() {
    QFETCH(QString, item);
    QFETCH(int, scheme);
    QFETCH(bool, closes);
    RulerFixture f(false);
    f.start();
    OpenMenu m(f);
    QVERIFY(m.colours->isVisible());
    QTest::mouseClick(m.item(item), Qt::LeftButton);
    QCOMPARE(f.m.CurrentColorIndex(), scheme);
    QVERIFY(!f.m.ColorItems[scheme]->Enabled);
    QCOMPARE(m.colours->isVisible(), !closes);
    QCOMPARE(m.root.isVisible(), !closes);
}

void TestMenu::colourSubmenuHighlightFollowsTheMouse() {
    RulerFixture f(false);
    f.start();
    OpenMenu m(f);
    QCOMPARE(m.highlighted(), QString("ColorItem2"));
    for (const char* name : {"ColorItem12", "ColorItem1", "ColorItem3"}) {
        QTest::mouseMove(m.item(name));
        const bool enabled = m.item(name)->isEnabled();
        QCOMPARE(m.highlighted(), enabled ? QString(name) : QString());
        QCOMPARE(bool(m.item(name)->StyleOption().state & QStyle::State_Selected), enabled);
    }
}

void TestMenu::colourSubmenuKeyboard_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("highlighted"); // empty: none
    QTest::addColumn<int>("scheme");          // current afterwards
    QTest::addColumn<bool>("submenuOpen");
    QTest::addColumn<bool>("rootOpen");
    // The first scheme is current, so its item is skipped.
    QTest::newRow("opened from the keyboard") << ""
                                              << "ColorItem2" << 0 << true << true;
    QTest::newRow("down") << "Down"
                          << "ColorItem3" << 0 << true << true;
    QTest::newRow("up goes round the column") << "Up"
                                              << "ColorItem8" << 0 << true << true;
    QTest::newRow("right keeps the row") << "Down Right"
                                         << "ColorItem11" << 0 << true << true;
    QTest::newRow("round the right column") << "Right Up Up"
                                            << "ColorItem16" << 0 << true << true;
    QTest::newRow("left goes back") << "Right Down Left"
                                    << "ColorItem3" << 0 << true << true;
    QTest::newRow("nothing right of the last column") << "Right Right"
                                                      << "ColorItem10" << 0 << true << true;
    QTest::newRow("Return chooses") << "Down Right Return"
                                    << "" << 10 << false << false;
    QTest::newRow("Enter chooses") << "Down Enter"
                                   << "" << 2 << false << false;
    QTest::newRow("Space chooses") << "Space"
                                   << "" << 1 << false << false;
    QTest::newRow("Left leaves the submenu") << "Left"
                                             << "" << 0 << false << true;
    QTest::newRow("Escape leaves the submenu") << "Escape"
                                               << "" << 0 << false << true;
}

void TestMenu::colourSubmenuKeyboard() {
    QFETCH(QString, keys);
    QFETCH(QString, highlighted);
    QFETCH(int, scheme);
    QFETCH(bool, submenuOpen);
    QFETCH(bool, rootOpen);
    RulerFixture f(false);
    f.start();
    OpenMenu m(f);
    QVERIFY(m.colours->isVisible());
    m.type(keys);
    QCOMPARE(m.highlighted(), highlighted);
    QCOMPARE(f.m.CurrentColorIndex(), scheme);
    QCOMPARE(m.colours->isVisible(), submenuOpen);
    QCOMPARE(m.root.isVisible(), rootOpen);
}

// The style keeps pictures of menu parts in QPixmapCache. Menus built and
// painted again must find the pictures of the first time instead of adding
// new ones: a marker put into a small cache after the first time is still
// there after many more, whereas fresh entries would push it out as the
// least recently used one. No event loop runs meanwhile, so the cache's own
// ageing timer cannot interfere.
void TestMenu::repaintedMenusAddNothingToThePixmapCache() {
    RulerFixture f;
    f.start();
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
    auto paintAll = [&f] {
        QMenu menu;
        BuildQMenu(f.m.RightMenu, menu, f.m.ilMenuIcons);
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
