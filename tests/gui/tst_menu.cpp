// The popup menu: shortcuts, radio groups, languages, the advanced items,
// the colour submenu's two columns, and the menus kept from one opening to
// the next.
#include "menuview/KeptMenu.h"
#include "menuview/MenuColumns.h"
#include "menuview/MenuItemLook.h"
#include "menuview/MenuView.h"
#include "support/RulerFixture.h"

#include <QBackingStore>
#include <QFrame>
#include <QMenu>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// Every caption of a menu tree, by item name.
QMap<QString, QString> captions(MenuItem& root) {
    // Entries are sorted by item name, not by place in the menu, so two snapshots compare equal
    // whenever names and captions match. Names have to be unique in the tree: a second item with
    // the same name would overwrite the first one's caption.
    QMap<QString, QString> out;
    // A std::function rather than auto, because the lambda has to call itself for each item's
    // children. Capturing by reference is enough: it runs only inside this call.
    std::function<void(MenuItem&)> walk = [&](MenuItem& m) {
        for (int i = 0; i < m.Count(); ++i) {
            out[m.Items(i)->Name] = m.Items(i)->Caption;
            walk(*m.Items(i));
        }
    };
    walk(root);
    return out;
}
// Direct children only, in menu order, with hidden items and separators included. That lets a test
// check the order of items that are not on show.
QStringList names(MenuItem& m) {
    QStringList out;
    for (int i = 0; i < m.Count(); ++i)
        out << m.Items(i)->Name;
    return out;
}

// The ruler's menu on screen with its colour submenu opened from the keyboard,
// as a user does it: Down to the colour item, then Right.
struct OpenMenu {
    // The order matters: the submenu can be found only after BuildQMenu has made it, and popup
    // returns at once, so the keys below reach a menu that is already open. The members are filled
    // here once; the menus close when this object goes.
    explicit OpenMenu(RulerFixture& f) {
        QCursor::setPos(0, 0); // away from the menus: no stray highlight
        BuildQMenu(f.m.RightMenu, root, f.m.LanguageIcons);
        colours = root.findChild<QMenu*>("menuColorSubmenu");
        root.popup(QPoint(10, 10));
        // Goes by the active action instead of a fixed number of key presses, so items added above
        // the colour entry do no harm. The limit of 100 ends the loop if that entry never becomes
        // active.
        for (int i = 0; i < 100 && root.activeAction() != colours->menuAction(); ++i)
            QTest::keyClick(&root, Qt::Key_Down);
        // Opening with a key also highlights the first enabled item of the submenu. The keyboard
        // tests count from there: ColorItem2 at the start, as ColorItem1 is the current scheme and
        // disabled.
        QTest::keyClick(&root, Qt::Key_Right);
        columns = colours->findChild<MenuColumns*>();
    }
    // Gives null for an unknown name, and several callers use the result unchecked, so names
    // passed here must exist.
    MenuColumnItem* item(const QString& name) const { return colours->findChild<MenuColumnItem*>(name); }
    // An empty string stands for no highlight, which lets the test tables write that case as "".
    QString highlighted() const {
        return columns->Highlighted() ? columns->Highlighted()->objectName() : QString();
    }
    // Keys go where the window system sends them: to the innermost open menu.
    void type(const QString& keys) const {
        // The innermost popup is looked up again for each key, since the key before may have
        // closed a submenu or the whole menu. With "Left" the submenu closes and a further key
        // would go to the root menu; once no popup is open, the remaining keys are dropped. An
        // empty string sends nothing.
        for (const QString& k : keys.split(' ', Qt::SkipEmptyParts))
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, QKeySequence::fromString(k)[0].key());
    }

    // Owns the whole menu; the two pointers below refer to objects inside it and are valid only as
    // long as it lives.
    QMenu root;
    QMenu* colours = nullptr;
    MenuColumns* columns = nullptr;
};
// One line per item that a menu shows, in menu order, submenus' items
// indented after their entry: name, text (with the shortcut after a tab),
// check mark, enabled state and picture. From the QMenu as it stands ...
QString shownLine(const QString& indent, const QString& name, const QString& text, int check, bool enabled,
                  const QIcon& icon) {
    // A negative check means the item is not checkable and leaves the field empty, 0 gives "o" and
    // anything else "x". The icon is compared by its cache key, which copies of one QIcon share,
    // so an equal line means the same icon and not merely a similar picture.
    return QStringLiteral("%1%2 | %3 | %4 | %5 | icon %6")
        .arg(indent, name, text,
             check < 0 ? QString()
             : check   ? QStringLiteral("x")
                       : QStringLiteral("o"),
             enabled ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(icon.cacheKey());
}
// Returns its lines through a parameter because QVERIFY leaves the function with a plain return,
// which needs a void function. A failure there ends only this call; the caller goes on with the
// lines gathered so far.
void shownByMenu(const QMenu& menu, QStringList& out, const QString& indent = {}) {
    for (QAction* a : menu.actions()) {
        // shownByTree leaves out the same two kinds, hidden items and separators. Both functions
        // have to skip alike or their lists cannot be compared.
        if (a->isSeparator() || !a->isVisible()) continue;
        // A submenu in columns holds one widget action for the whole grid, so its items are
        // widgets and not actions. Reading each column from top to bottom, one column after the
        // other, gives them in the order of the tree.
        if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
            auto* grid = qobject_cast<MenuColumns*>(wa->defaultWidget());
            QVERIFY(grid);
            for (int c = 0; c < grid->ColumnCount(); ++c)
                for (const MenuColumnItem* i : grid->Column(c)) {
                    if (i->IsSeparator()) continue;
                    const QStyleOptionMenuItem opt = i->StyleOption();
                    // Brings the style option to the three values shownLine takes: -1 when the
                    // item cannot be checked, otherwise 0 or 1.
                    const int check =
                        opt.checkType == QStyleOptionMenuItem::NotCheckable ? -1 : int(opt.checked);
                    out << shownLine(indent, i->objectName(), opt.text, check, i->isEnabled(), opt.icon);
                }
            continue;
        }
        // A submenu's entry is never reported as checkable, and its text is the bare title without
        // a shortcut. Its items follow at once, two spaces further in, just as shownByTree writes
        // them.
        if (QMenu* sub = a->menu()) {
            out << shownLine(indent, sub->objectName(), sub->title(), -1, sub->isEnabled(), a->icon());
            shownByMenu(*sub, out, indent + QStringLiteral("  "));
            continue;
        }
        out << shownLine(indent, a->objectName(), a->text(), a->isCheckable() ? int(a->isChecked()) : -1,
                         a->isEnabled(), a->icon());
    }
}
// ... and what the tree says it must show.
QStringList shownByTree(const MenuItem& root, const QList<QIcon>& images, const QString& indent = {}) {
    // Built from the tree alone, without a QMenu, so it serves as the expected value for
    // shownByMenu. Any change to the layout of the lines, the indent or the skipped items has to
    // be made in both functions.
    QStringList out;
    for (int i = 0; i < root.Count(); ++i) {
        const MenuItem& item = *root.Items(i);
        // Skipping a hidden submenu here also skips everything below it, because the recursion
        // comes later.
        if (!item.Shown() || item.Kind == ItemKind::Separator) continue;
        const QIcon icon = MenuItemIcon(item, images);
        if (item.Kind == ItemKind::Submenu) {
            out << shownLine(indent, item.Name, item.Caption, -1, item.Enabled, icon);
            out << shownByTree(item, images, indent + QStringLiteral("  "));
            continue;
        }
        out << shownLine(indent, item.Name, MenuItemText(item), item.IsCheckable() ? int(item.Checked()) : -1,
                         item.Enabled, icon);
    }
    return out;
}
QString lineOf(const QStringList& lines, const QString& name) {
    // The separator after the name is part of the match: without it "ColorItem1" would also find
    // the line of "ColorItem16". The result is empty when the item is not shown, so an item that
    // appears or goes counts as a changed line for callers that compare two results.
    for (const QString& l : lines)
        if (l.trimmed().startsWith(name + QStringLiteral(" | "))) return l;
    return QString();
}

// One opening of the ruler's menu as a right-click makes it: what it showed,
// and the menu and its Exit action, which outlive the opening only when kept.
struct Opening {
    // The QPointers turn null when their object is deleted, so a test can tell a menu that was
    // kept from one that went with its opening, without touching freed memory.
    QPointer<QMenu> menu;
    QPointer<QAction> exit;
    QPointer<QWidget> colourColumns;
    // Taken with internalWinId, which does not create a window by being asked. It stays 0 if the
    // menu has none.
    WId window = 0; // the menu's native window
    QStringList lines;
    qsizetype actions = 0; // every QAction of the menu and its submenus
};
// The two ways to dismiss the menu: by calling close, or by the key a user would press.
enum class Closing { Close, Escape };
// whileOpen, when given, looks at the open menu before it is closed.
Opening openRulerMenu(TfrmRuler& r, Closing closing = Closing::Close,
                      const std::function<void(QMenu&)>& whileOpen = {}) {
    // The timer has to be running before PopupRightMenu is called: nothing after that call runs an
    // event loop, so the look at the open menu must take place inside it. The lambda refers to
    // locals of this function, which is sound because the timer is destroyed on return.
    Opening o;
    const auto look = std::make_unique<QTimer>();
    QObject::connect(look.get(), &QTimer::timeout, [&o, &look, closing, &whileOpen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // As long as no menu is open the timer stays active and simply looks again.
        if (!menu) return;
        // Stopped before whileOpen runs, since a callback that processes events would otherwise
        // let the timer fire again and enter this lambda a second time.
        look->stop();
        // The callback may close the menu but must not delete it: everything below still reads
        // from it. What it changes is part of the lines recorded afterwards.
        if (whileOpen) whileOpen(*menu);
        o.menu = menu;
        o.exit = menu->findChild<QAction*>("menuExit");
        o.colourColumns = menu->findChild<MenuColumns*>();
        o.window = menu->internalWinId();
        shownByMenu(*menu, o.lines);
        if (closing == Closing::Escape)
            QTest::keyClick(menu, Qt::Key_Escape);
        else
            menu->close();
    });
    look->start(0);
    r.PopupRightMenu(QPoint(100, 100));
    // When the menu was deleted on closing, the pointer is null and actions stays 0. Otherwise
    // actions that are waiting for deleteLater are removed first; they would still be children of
    // the menu and inflate the count.
    if (o.menu) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        o.actions = o.menu->findChildren<QAction*>().size();
    }
    return o;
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

// The two screens of this test's platform (see main): the first one tall,
// the second one short, beside it.
constexpr QPoint OnTallScreen(100, 100), OnShortScreen(1300, 20);

// What one opening of a menu showed: the pictures that the windows of the
// menu and of the submenu opened in it hold after the paint that follows
// showing (what was sent to the screen), and where they were; and the
// shown items that could not be seen whole.
struct Seen {
    QRect menuPlace, subPlace;
    QImage menu, sub;
    QStringList unseen;
};
QImage storedPicture(QWidget& w) {
    QBackingStore* store = w.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return QImage();
    return static_cast<QImage*>(device)
        ->copy(QRect(QPoint(), w.size()))
        .convertToFormat(QImage::Format_RGB32);
}
// The shown items of menu lying outside it, and the menu itself when it
// does not lie inside the usable area of its screen.
void unseenItems(QMenu& menu, QStringList& out) {
    const QScreen* screen = QGuiApplication::screenAt(menu.geometry().center());
    if (!screen || !screen->availableGeometry().contains(menu.geometry()))
        out << menu.objectName() + QStringLiteral(" itself");
    for (QAction* a : menu.actions())
        if (a->isVisible() && !a->isSeparator() && !menu.rect().contains(menu.actionGeometry(a)))
            out << (a->menu() ? a->menu()->objectName() : a->objectName());
}
// How many pixels two pictures differ in; -1 when their sizes differ.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return -1;
    qsizetype n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += pa[x] != pb[x];
    }
    return n;
}
// What the user does in the submenu once it is open.
enum class InSubmenu { Look, Point, Choose };
// Runs exec (which opens a menu and returns when it closes) and, once the
// menu shows, opens its submenu sub from the keyboard, points at item with
// the mouse or chooses it, and sees what the two windows show.
Seen openAndSee(const std::function<void()>& exec, const QString& sub, InSubmenu what = InSubmenu::Look,
                const QString& item = QString()) {
    Seen seen;
    QCursor::setPos(0, 0); // away from the menus: no stray highlight
    const auto look = std::make_unique<QTimer>();
    QObject::connect(look.get(), &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        look->stop();
        QMenu* submenu = nullptr;
        for (QAction* a : menu->actions())
            if (a->menu() && a->menu()->objectName() == sub) submenu = a->menu();
        if (!submenu) {
            menu->close();
            return;
        }
        QCoreApplication::processEvents(); // the menu in its place, as before a key can come
        for (int i = 0; i < 100 && menu->activeAction() != submenu->menuAction(); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
        auto* target = submenu->findChild<MenuColumnItem*>(item);
        if (what != InSubmenu::Look && target) QTest::mouseMove(target);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(); // the paints that follow showing
        seen.menuPlace = menu->geometry();
        seen.subPlace = submenu->isVisible() ? submenu->geometry() : QRect();
        seen.menu = storedPicture(*menu);
        seen.sub = storedPicture(*submenu);
        unseenItems(*menu, seen.unseen);
        unseenItems(*submenu, seen.unseen);
        if (what == InSubmenu::Choose && target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            menu->close();
    });
    look->start(0);
    exec();
    return seen;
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
    void languageSwitchRelabelsTheInfoLine_data();
    void languageSwitchRelabelsTheInfoLine();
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
    void rulerMenuIsKeptAcrossOpenings();
    void menusAreMadeAgainAfterAScreenGoes();
    void keptMenuFollowsTheTree_data();
    void keptMenuFollowsTheTree();
    void trayMenuIsKept();
    void keptMenuKeepsItsPictureOnlyWhileUnchanged();
    void keptMenuShowsWhatANewOneShows_data();
    void keptMenuShowsWhatANewOneShows();
};

// Ctrl+S must toggle menuStickToMouse although the advanced rule has hidden it. menuScaleShow is
// watched on both presses, so a dispatch that passed over hidden items and went on to it would
// show up.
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
    // Replaces the item's handler by a counter. Choosing the current scheme again might leave no
    // visible trace, whereas the counter shows whether a click got through. It refers to a local
    // variable and so may be called only during this test.
    f.m.ColorItems[0]->OnClick = [&](MenuItem*) { ++clicks; };
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F1)));
    QCOMPARE(clicks, 0);
    // Ctrl+F3 selects the third scheme, whose item greys out.
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F3)));
    // ColorItems counts from 0 and the keys from F1, so Ctrl+F3 belongs to index 2. The disabled
    // item marks the current scheme; its neighbour at index 1 has to remain available.
    QVERIFY(!f.m.ColorItems[2]->Enabled);
    QVERIFY(f.m.ColorItems[1]->Enabled);
    QCOMPARE(f.s.CurrentShadow, 0xFFA05000u);
    // The current transparency (20 %) ignores Ctrl+Shift+F5; Ctrl+Shift+F1 makes it opaque.
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)));
    // 20 % transparent leaves 80 % of the full alpha of 255, which is 204. The value is unchanged
    // because the item of the current transparency is disabled.
    QCOMPARE(r.WindowAlpha(), 204);
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)));
    QCOMPARE(r.WindowAlpha(), 255);
    // Once another transparency is chosen, the old item loses its mark and can be picked again.
    QVERIFY(!f.m.Menu20Percent->Checked() && f.m.Menu20Percent->Enabled);
    // A disabled parent blocks its children's shortcuts too.
    f.m.menuColorSubmenu->Enabled = false;
    QVERIFY(DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_F5)));
    // The item at index 4 would be greyed out had Ctrl+F5 selected it. That it is still enabled
    // shows the key was used up without effect.
    QVERIFY(f.m.ColorItems[4]->Enabled);
    // A key nobody carries is not used up.
    QVERIFY(!DispatchShortCut(f.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

// Hiding alone does not stop a shortcut, as Ctrl+S shows above; being disabled does. The item of a
// missing monitor therefore has to be both, or Ctrl+2 would choose a monitor that is not there.
void TestMenu::monitorShortcutWithOneMonitor() {
    RulerFixture one(false);
    TfrmRuler& r = one.start();
    QVERIFY(!one.m.menuMonitor2->Visible && !one.m.menuMonitor2->Enabled);
    QVERIFY(!one.m.menuManualSeparator->Visible);
    QVERIFY(DispatchShortCut(one.m.RightMenu, QKeySequence(Qt::CTRL | Qt::Key_2)));
    QVERIFY(one.m.menuMonitor1->Checked());
    QVERIFY(!one.m.menuMonitor2->Checked());

    // Two screens side by side: the second starts at x = 1920, where the first one ends. Item 2
    // and the separator must then appear while item 3 stays hidden.
    RulerFixture two(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r2 = two.start();
    QVERIFY(two.m.menuMonitor2->Visible && two.m.menuMonitor2->Enabled);
    QVERIFY(!two.m.menuMonitor3->Visible);
    QVERIFY(two.m.menuManualSeparator->Visible);
}

// "before" names the item that is checked right after the start and "chosen" another one of the
// same group. If a default setting changes, its row here has to follow, because the test first
// checks that "before" is marked.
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
    // Counts the marks among all children of the parent, adding 1 for each checked item. This
    // works only for submenus in which nothing but the radio group can be checked, so a new row
    // needs a group of that kind.
    int checked = 0;
    for (int i = 0; i < item->Parent()->Count(); ++i)
        checked += item->Parent()->Items(i)->Checked();
    QCOMPARE(checked, 1);
}

// Composed captions put a setting into a text, such as 150 in "Custom: 150 dpi". They are checked
// once with the starting values and once after the settings have changed.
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
    // SetLanguage composes the captions again from the current settings, so it has to follow the
    // changes above. The size goes from "640 px" to "50 %", and with menuRotate checked the axis
    // caption names the horizontal direction.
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
        QCOMPARE(CurrentLanguageCode(), QString("EN"));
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
    QCOMPARE(CurrentLanguageCode(), QString("FR"));
    QCOMPARE(f.m.LanguageItems[2]->ImageIndex, 16); // flags follow the 14 built-in pictures
    QCOMPARE(f.m.menuLanguage->ImageIndex, 16);
    QVERIFY(!f.m.LanguageIcons[2].isNull());
    QVERIFY(!MenuItemIcon(*f.m.menuLanguage, f.m.LanguageIcons).isNull());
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
    // The separator is still in the list because names also returns hidden items; only its Visible
    // flag is off.
    QCOMPARE(names(*f.m.menuLanguage), QStringList({"menuEN", "menuLangSeparator", "N9", "menuMore"}));
}

void TestMenu::languageSwitchRelabelsTheInfoLine_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("line");
    QTest::newRow("EN cm, RU") << "EN"
                               << "menuCM"
                               << "RU" << QString::fromUtf8("Шкала: см @ 72 dpi");
    QTest::newRow("RU cm, IT") << "RU"
                               << "menuCM"
                               << "IT"
                               << "Scala: cm @ 72 dpi";
    QTest::newRow("RU px, EN") << "RU"
                               << "menuPixels"
                               << "EN"
                               << "Scale: px";
    QTest::newRow("EN in, ES") << "EN"
                               << "menuIN"
                               << "ES"
                               << "Escala: pulg @ 72 ppp";
    QTest::newRow("ES in, FR") << "ES"
                               << "menuIN"
                               << "FR" << QString::fromUtf8("Échelle: po @ 72 ppp");
    QTest::newRow("UK in, PT-BR") << "UK"
                                  << "menuIN"
                                  << "PT-BR"
                                  << "Escala: pol @ 72 dpi";
}

// The unit's abbreviation is a text of the language: after a switch the
// information line shows the new one at once, drawn on the line.
void TestMenu::languageSwitchRelabelsTheInfoLine() {
    QFETCH(QString, from);
    QFETCH(QString, unit);
    QFETCH(QString, to);
    QFETCH(QString, line);
    RulerFixture f;
    TfrmRuler& r = f.start();
    const auto language = [&](const QString& code) {
        return code == EnglishCode ? f.m.menuEN : f.m.RightMenu.Find(QStringLiteral("menuLang") + code);
    };
    f.m.menuScaleShow->Click(); // hidden by default: no scale part
    QVERIFY(f.m.menuScaleShow->Checked());
    f.m.menuInfoMouse->Click();
    f.m.menuInfoRGB->Click();
    language(from)->Click();
    f.m.RightMenu.Find(unit)->Click();
    r.HintTimerTimer();
    language(to)->Click();
    QCOMPARE(f.s.LastInfoText, line);
    // What the layer shows is that text, as a fresh drawing of it is.
    const QImage drawn = r.InfoLayer->Bitmap.Image().copy();
    r.InfoLayer->Bitmap.Clear(0);
    f.s.LastInfoText.clear();
    r.HintTimerTimer();
    QCOMPARE(r.InfoLayer->Bitmap.Image(), drawn);
    f.m.menuEN->Click();
}

void TestMenu::advancedItemsRule() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // Holds the names of all items, visible or not; the lambda below filters them. The flag it
    // reads is the item's own, so an entry inside a hidden submenu still counts as visible. This
    // is why the expected list has the submenus but not their contents.
    auto visible = captions(f.m.RightMenu).keys();
    auto visibleItems = [&] {
        QStringList out;
        for (const QString& n : visible)
            if (f.m.RightMenu.Find(n)->Visible) out << n;
        return out;
    };
    // Taken while the advanced items are still on. The second click at the end has to bring back
    // exactly this list.
    const QStringList before = visibleItems();
    // Checked before the item is hidden, to show that switching the advanced items off changes
    // what is shown and not what is set.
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

// Sends real key events to the ruler's window, where the tests above call DispatchShortCut
// directly. Alt+F4 has to be the last key because it shuts the ruler down.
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
    // Switched off before the menu is built, so that BuildQMenu meets hidden items. It makes no
    // action for them at all, whereas a disabled submenu such as menuResolution is still there,
    // greyed out.
    f.m.menuAdvanced->Click();
    QMenu menu;
    BuildQMenu(f.m.RightMenu, menu, f.m.LanguageIcons);
    QVERIFY(!menu.findChild<QAction*>("menuStickToMouse"));
    QAction* exit = menu.findChild<QAction*>("menuExit");
    QVERIFY(exit);
    QCOMPARE(exit->text(),
             QString("Exit\t") + QKeySequence(Qt::ALT | Qt::Key_F4).toString(QKeySequence::NativeText));
    QAction* cm = menu.findChild<QAction*>("menuCM");
    QVERIFY(cm && cm->isCheckable() && !cm->isChecked());
    QMenu* resolution = menu.findChild<QMenu*>("menuResolution");
    QVERIFY(resolution && !resolution->isEnabled());
    // The opposite direction: triggering the QAction has to click the item in the tree, which is
    // where the mark is kept.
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
    // Breaks at 1 and 3 among five items give the columns item0, then item1 and item2, then item3
    // and item4.
    QTest::newRow("two breaks") << QList<int>{1, 3} << QList<int>{} << false
                                << QStringList{"item0", "item1", "item3"};
    // Item 2 carries the break but is hidden, so the next shown item starts the new column: item0
    // and item1 on one side, item3 and item4 on the other.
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
    // A tree made by hand, without a ruler, so each row controls exactly which items break, hide
    // or nest.
    MenuItem root("root", ItemKind::Submenu);
    for (int i = 0; i < 5; ++i) {
        MenuItem* item = root.Add(QStringLiteral("item%1").arg(i), ItemKind::Command);
        item->Caption = QStringLiteral("Item %1").arg(i);
        item->Break = breaks.contains(i);
        item->Visible = !hidden.contains(i);
    }
    // Comes after the five items and has no break itself. Its mere presence must keep the menu on
    // plain actions, even though item2 asks for a new column.
    if (withSubmenu) root.Add("nested", ItemKind::Submenu)->Add("inner", ItemKind::Command);
    QMenu menu;
    BuildQMenu(root, menu, {});
    MenuColumns* grid = menu.findChild<MenuColumns*>();
    // The two forms exclude each other: with columns, item4 is a widget in the grid and no QAction
    // has its name; without them it is a plain action and there is no grid.
    QCOMPARE(grid != nullptr, !tops.isEmpty());
    QCOMPARE(menu.findChild<QAction*>("item4") != nullptr, tops.isEmpty());
    if (!grid) return;
    QCOMPARE(menu.actions().size(), 1);
    QStringList firsts;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        firsts << grid->Column(c).front()->objectName();
    QCOMPARE(firsts, tops);
    // One bar stands between each pair of neighbouring columns, so three columns have two bars.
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
    // Set before BuildQMenu, so the columns are made for a menu that already runs from right to
    // left.
    menu.setLayoutDirection(Qt::RightToLeft);
    BuildQMenu(root, menu, {});
    menu.popup(QPoint(10, 10));
    const auto item = [&](const char* name) { return menu.findChild<MenuColumnItem*>(name); };
    // The break on item2 gives the columns item0, item1 and item2, item3. From right to left, the
    // second of them lies on the left.
    QVERIFY(item("item2")->geometry().right() < item("item0")->geometry().left());
    QCOMPARE(item("item3")->x(), item("item2")->x());
    // The arrows go the way the columns are seen.
    QTest::keyClick(&menu, Qt::Key_Down);
    // The first Down highlights item0 and this one item1. Left then moves to the same row of the
    // second column, item3, and Right comes back to item1.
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
        // Compares addresses: the widget has to stand for the very item of the tree, not for one
        // that looks the same.
        QCOMPARE(&item->Item(), f.m.ColorItems[i]);
        const QRect g = item->geometry();
        // An item's geometry is relative to the grid, so it is mapped to the submenu before
        // checking that nothing is cut off.
        QVERIFY(shown.contains(QRect(m.columns->mapTo(m.colours, g.topLeft()), g.size())));
        const QRect top = m.item(i < 8 ? "ColorItem1" : "ColorItem9")->geometry();
        QCOMPARE(g.x(), top.x());
        QCOMPARE(g.width(), top.width());
        // Item names count from 1, so "ColorItem" with the number i is the item just above index
        // i. bottom() is the last pixel row inside a QRect; one more means the two touch without
        // gap or overlap. The first row of each column has nothing above it and is left out.
        if (i % 8) QCOMPARE(g.top(), m.item(QStringLiteral("ColorItem%1").arg(i))->geometry().bottom() + 1);
        // Puts the rows of both columns level: index 8 is ColorItem9 and is compared with
        // ColorItem1, index 15 with ColorItem8.
        if (i >= 8) QCOMPARE(g.top(), m.item(QStringLiteral("ColorItem%1").arg(i - 7))->geometry().top());
    }
    // The first and last item of a column span it whole, so their united rectangles stand for the
    // columns when the place of the bar is checked.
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
    // The ninth scheme has no shortcut, so its text must be the caption alone, without a trailing
    // tab.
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
    // The scheme is an index from 0, one less than the number in the item's name: ColorItem5 gives
    // 4. In the last row nothing may change, and the menu stays open because a disabled item
    // cannot be chosen.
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
    // Goes to the right column, then to the disabled current scheme, then back to the left one.
    // The middle step shows that a disabled item clears the highlight instead of leaving it on the
    // item before.
    for (const char* name : {"ColorItem12", "ColorItem1", "ColorItem3"}) {
        QTest::mouseMove(m.item(name));
        const bool enabled = m.item(name)->isEnabled();
        QCOMPARE(m.highlighted(), enabled ? QString(name) : QString());
        // The style option has to agree with the grid about the highlight, since the option is
        // what the item is drawn from.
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
    // Above ColorItem2 there is only the disabled ColorItem1, so the highlight skips it and goes
    // on from the bottom of the same column, ColorItem8.
    QTest::newRow("up goes round the column") << "Up"
                                              << "ColorItem8" << 0 << true << true;
    QTest::newRow("right keeps the row") << "Down Right"
                                         << "ColorItem11" << 0 << true << true;
    // From ColorItem2 Right goes to ColorItem10, Up to ColorItem9 and the second Up round to
    // ColorItem16. The right column has no disabled item here, so nothing is skipped.
    QTest::newRow("round the right column") << "Right Up Up"
                                            << "ColorItem16" << 0 << true << true;
    QTest::newRow("left goes back") << "Right Down Left"
                                    << "ColorItem3" << 0 << true << true;
    QTest::newRow("nothing right of the last column") << "Right Right"
                                                      << "ColorItem10" << 0 << true << true;
    // Down reaches ColorItem3 and Right ColorItem11, whose index is 10. Choosing closes the
    // submenu and the menu above it.
    QTest::newRow("Return chooses") << "Down Right Return"
                                    << "" << 10 << false << false;
    QTest::newRow("Enter chooses") << "Down Enter"
                                   << "" << 2 << false << false;
    QTest::newRow("Space chooses") << "Space"
                                   << "" << 1 << false << false;
    // In the first column there is nothing further left, so the key closes the submenu alone. In
    // the right column, as in the row "left goes back", it only changes the column.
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
    // The cache and its limit belong to the whole process. The guard puts the limit back even when
    // a QVERIFY leaves the test early, so later tests do not run with the small cache.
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
    // Makes a new QMenu each time and destroys it on return. A cache entry that depended on one
    // particular menu object would therefore be added again in each pass.
    auto paintAll = [&f] {
        QMenu menu;
        BuildQMenu(f.m.RightMenu, menu, f.m.LanguageIcons);
        int enabled = 0;
        // Searches all levels, unlike paintSubmenus, which goes down step by step. The two counts
        // agree only if no enabled submenu was missed, for instance one inside a disabled parent.
        for (QMenu* sub : menu.findChildren<QMenu*>())
            enabled += sub->isEnabled();
        return std::pair(paintSubmenus(menu), enabled);
    };
    const auto [painted, enabled] = paintAll();
    // Keeps the test from passing on a menu that painted next to nothing.
    QVERIFY(painted >= 10);
    QCOMPARE(painted, enabled);

    const QString marker = QStringLiteral("tst_menu marker");
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    // Inserted after the first painting, whose entries are then in the cache already. The marker
    // is not looked up until the end, so it grows older with each entry the repeated paintings
    // use.
    QVERIFY(QPixmapCache::insert(marker, pm));
    for (int i = 0; i < Repeats; ++i)
        paintAll();
    QVERIFY2(QPixmapCache::find(marker, &pm), "painting the menus again added new pixmap cache entries");
}

// The ruler's menu is made once: later openings show the same QMenu with the
// same actions in the same native window, brought up to date; a change in one
// submenu's items makes only that submenu's actions again.
void TestMenu::rulerMenuIsKeptAcrossOpenings() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no first-use notice
    const Opening first = openRulerMenu(r);
    QVERIFY2(first.menu, "the menu went with its opening");
    QVERIFY(first.exit && first.colourColumns);
    // These two keys change check marks, captions and a picture between the openings. The kept
    // menu then has to be brought up to date, not just shown again.
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&r, Qt::Key_F3, Qt::ControlModifier);
    QVERIFY(first.window);
    for (int i = 0; i < 4; ++i) {
        // Alternates between the two ways of closing, starting with Close, as neither may cost the
        // menu its actions.
        const Opening again = openRulerMenu(r, i % 2 ? Closing::Escape : Closing::Close);
        QCOMPARE(again.menu.data(), first.menu.data());
        QCOMPARE(again.window, first.window);
        QVERIFY(!again.menu->isVisible());
        QCOMPARE(again.exit.data(), first.exit.data());
        QCOMPARE(again.colourColumns.data(), first.colourColumns.data());
        // The same number each time shows that updating neither piles up actions nor loses any.
        QCOMPARE(again.actions, first.actions);
        QCOMPARE(again.lines, shownByTree(f.m.RightMenu, f.m.LanguageIcons));
    }
    // A language file more: its action and the separator above it, in the
    // Language submenu alone.
    const QString folder = f.dir.filePath(QStringLiteral("more"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(
        QFile::copy(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages/DE.lng"), folder + "/DE.lng"));
    LoadLanguages(folder + QLatin1Char('/'));
    // LoadLanguages reads the folder and this call puts the items into the tree, so it has to come
    // second. The next opening then finds the Language submenu changed.
    f.m.BuildLanguageMenu();
    const Opening more = openRulerMenu(r);
    QCOMPARE(more.menu.data(), first.menu.data());
    QCOMPARE(more.exit.data(), first.exit.data());
    QCOMPARE(more.colourColumns.data(), first.colourColumns.data());
    // Two more: the action for German, and the separator, which was hidden as long as there was no
    // language below it. The unchanged pointers to Exit and the colour columns show that the rest
    // was left alone.
    QCOMPARE(more.actions, first.actions + 2);
    QVERIFY(!lineOf(more.lines, "menuLangDE").isEmpty());
}

// Kept menus may remember a screen that has since been removed: after a
// screen goes, an open menu closes, the next opening makes the submenus
// anew and shows the same items, and the tray gets a new menu.
void TestMenu::menusAreMadeAgainAfterAScreenGoes() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no first-use notice
    QPointer<QMenu> language;
    const auto findLanguage = [&language](QMenu& menu) { // the one the menu shows
        language = nullptr;
        for (QAction* a : menu.actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String("menuLanguage")) language = a->menu();
    };
    const Opening first = openRulerMenu(r, Closing::Close, findLanguage);
    QVERIFY(first.menu && language);
    const QPointer<QMenu> before = language;
    QCOMPARE(openRulerMenu(r, Closing::Close, findLanguage).menu.data(), first.menu.data());
    QCOMPARE(language.data(), before.data()); // kept while the screens stay

    // The removal itself cannot be staged on this platform: the signal is
    // what the menus act on.
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    const Opening after = openRulerMenu(r, Closing::Close, findLanguage);
    QCOMPARE(after.menu.data(), first.menu.data());
    QVERIFY2(!before, "the submenu shown before the screen went is still kept");
    QVERIFY(language);
    QCOMPARE(after.lines, first.lines);
    QCOMPARE(after.actions, first.actions);
    // And kept again from then on.
    const QPointer<QMenu> made = language;
    openRulerMenu(r, Closing::Escape, findLanguage);
    QCOMPARE(language.data(), made.data());

    // An open menu closes when a screen goes.
    bool closed = false;
    openRulerMenu(r, Closing::Close, [&closed](QMenu& menu) {
        emit qApp->screenRemoved(QGuiApplication::primaryScreen());
        closed = !menu.isVisible();
    });
    QVERIFY(closed);
    QVERIFY(openRulerMenu(r).menu);

    // The tray's menu is made again whole, as Qt places it itself.
    QVERIFY(r.Tray() && r.Tray()->contextMenu());
    const QPointer<QMenu> tray = r.Tray()->contextMenu();
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!tray, "the tray's menu shown before the screen went is still kept");
    QMenu* renewed = r.Tray()->contextMenu();
    QVERIFY(renewed);
    renewed->popup(QPoint(10, 10));
    QStringList lines;
    shownByMenu(*renewed, lines);
    renewed->hide();
    QCOMPARE(lines, shownByTree(f.m.TrayMenu, f.m.LanguageIcons));
}

// Whatever changes in the tree between two openings shows at the second.
enum class TreeChange { Key, ColourKey, Language, CustomCaption, Advanced, SecondMonitor, NewLanguage };
// Lets the enum travel through the test table, which stores its values in QVariants.
Q_DECLARE_METATYPE(TreeChange)

void TestMenu::keptMenuFollowsTheTree_data() {
    // Each row names one kind of change and some items it must touch. Items that appear or
    // disappear may be listed too, since a missing item has an empty line.
    QTest::addColumn<TreeChange>("change");
    QTest::addColumn<QStringList>("changed"); // items whose lines the change alters
    QTest::newRow("a key checks an item") << TreeChange::Key << QStringList{"menuRotate", "menuAxisLocked"};
    QTest::newRow("a key picks a colour scheme")
        << TreeChange::ColourKey << QStringList{"menuColorSubmenu", "ColorItem1", "ColorItem3"};
    QTest::newRow("another language")
        << TreeChange::Language << QStringList{"menuExit", "menuLanguage", "menuUnits", "ColorItem2"};
    QTest::newRow("a custom caption") << TreeChange::CustomCaption << QStringList{"menuCustomSize"};
    QTest::newRow("advanced options off")
        << TreeChange::Advanced << QStringList{"menuStickToMouse", "menuNoOffset"};
    QTest::newRow("a second monitor") << TreeChange::SecondMonitor << QStringList{"menuMonitor2"};
    QTest::newRow("a new language") << TreeChange::NewLanguage << QStringList{"menuLangDE"};
}

void TestMenu::keptMenuFollowsTheTree() {
    QFETCH(TreeChange, change);
    QFETCH(QStringList, changed);
    // Only the row that switches the language needs the shipped language files. The row "a new
    // language" depends on starting without them, so that menuLangDE is really new.
    RulerFixture f(change == TreeChange::Language);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no first-use notice
    const QStringList before = shownByTree(f.m.RightMenu, f.m.LanguageIcons);
    // This first opening matters: it makes the menu that is then kept. Without it the opening at
    // the end would build everything from scratch and prove nothing about updating.
    QCOMPARE(openRulerMenu(r).lines, before);
    switch (change) {
    case TreeChange::Key:
        QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
        break;
    case TreeChange::ColourKey:
        QTest::keyClick(&r, Qt::Key_F3, Qt::ControlModifier);
        break;
    case TreeChange::Language:
        f.m.LanguageItems[0]->Click();
        break;
    case TreeChange::CustomCaption:
        f.s.Custom.CustomSize = 50;
        f.s.Custom.CustomSizeInPixels = false;
        r.SetLanguage();
        break;
    case TreeChange::Advanced:
        f.m.menuAdvanced->Click();
        break;
    case TreeChange::SecondMonitor:
        // Changes the count as if a monitor had been connected and lets the model show the items
        // for it, without a second screen in the fixture.
        f.s.Monitors.MonitorCount = 2;
        f.model->ShowMonitorMenuItems();
        break;
    case TreeChange::NewLanguage: {
        const QString folder = f.dir.filePath(QStringLiteral("Languages"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages/DE.lng"),
                            folder + "/DE.lng"));
        LoadLanguages(folder + QLatin1Char('/'));
        f.m.BuildLanguageMenu();
        break;
    }
    }
    const QStringList after = shownByTree(f.m.RightMenu, f.m.LanguageIcons);
    // Makes sure that the change really altered the named lines. Otherwise the comparison below
    // could pass with a menu that was never updated.
    for (const QString& name : changed)
        QVERIFY2(lineOf(after, name) != lineOf(before, name), qPrintable(name));
    QCOMPARE(openRulerMenu(r).lines, after);
    if (change == TreeChange::Language) f.m.menuEN->Click();
}

// The tray's menu keeps its actions too, and shows the captions of the
// language in use.
void TestMenu::trayMenuIsKept() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    QVERIFY(r.Tray() && r.Tray()->contextMenu());
    QMenu& tray = *r.Tray()->contextMenu();
    const auto open = [&] {
        QStringList lines;
        tray.popup(QPoint(10, 10));
        shownByMenu(tray, lines);
        tray.hide();
        return lines;
    };
    QCOMPARE(open(), shownByTree(f.m.TrayMenu, f.m.LanguageIcons));
    const QPointer<QAction> exit = tray.findChild<QAction*>("MenuTrayExit");
    QVERIFY(exit);
    const QStringList english = open();
    f.m.LanguageItems[0]->Click();
    const QStringList german = open();
    QCOMPARE(german, shownByTree(f.m.TrayMenu, f.m.LanguageIcons));
    QVERIFY(german != english);
    QVERIFY2(exit, "the tray menu's actions were made again");
    QCOMPARE(tray.findChild<QAction*>("MenuTrayExit"), exit.data());
    f.m.menuEN->Click();
}

// Each opening of the ruler's menu: the backing store must always hold what
// the menu looks like now (a grab paints it afresh), whether the opening
// painted it or kept the last picture.
void TestMenu::keptMenuKeepsItsPictureOnlyWhileUnchanged() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no first-use notice
    struct Seen {
        // The starting values fail each check, so a callback that never ran, or a menu that is not
        // a KeptMenu, cannot pass unnoticed.
        int kept = -1;
        bool current = false;
    };
    const auto open = [&r] {
        Seen seen;
        openRulerMenu(r, Closing::Close, [&seen](QMenu& shown) {
            auto* menu = dynamic_cast<KeptMenu*>(&shown);
            if (!menu) return;
            QCoreApplication::processEvents(); // the paint that follows showing
            QPaintDevice* device = menu->backingStore()->paintDevice();
            // Only a backing store held in a QImage can be compared here. With another kind of
            // paint device, current stays false and the test fails.
            if (device->devType() == QInternal::Image) {
                const QImage stored = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
                // Both pictures are brought to one format without alpha, so that only colours are
                // compared. The stored one is cut to the menu's size below because a backing store
                // may be larger than what it shows.
                const QImage fresh = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
                seen.current = !fresh.isNull() && stored.copy(QRect(QPoint(), fresh.size())) == fresh;
            }
            // A running total over the life of the menu: it goes up by one for an opening that
            // reused the picture and stays as it is for one that painted. The values expected
            // below are 0, 1, 1, 2 and 2.
            seen.kept = menu->KeptPaints();
        });
        return seen;
    };
    const Seen first = open();
    QVERIFY(first.current);
    QCOMPARE(first.kept, 0);
    const Seen unchanged = open();
    QVERIFY(unchanged.current);
    QCOMPARE(unchanged.kept, 1);
    // A check mark and a caption change (the ruler turned): painted again.
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
    const Seen turned = open();
    QVERIFY(turned.current);
    QCOMPARE(turned.kept, 1);
    // Nothing changed since the opening before, so the picture of the turned ruler's menu is
    // reused and the total goes from 1 to 2.
    QCOMPARE(open().kept, 2);
    // The colour scheme's picture on its submenu entry changes.
    QTest::keyClick(&r, Qt::Key_F3, Qt::ControlModifier);
    const Seen recoloured = open();
    QVERIFY(recoloured.current);
    QCOMPARE(recoloured.kept, 2);
    QTest::keyClick(&r, Qt::Key_R, Qt::ControlModifier);
}

// A kept menu, or a picture that it sends again, shows at each opening what
// a menu made anew for that opening shows, pixel for pixel, whatever changed
// since the last one. The colour submenu's items are widgets of its own
// (MenuColumns), which the menu's own record of its items does not cover.
enum class SinceLast { Nothing, PointerLeft, Check, ChosenColour, Caption, Language, ShortScreen };
Q_DECLARE_METATYPE(SinceLast)

void TestMenu::keptMenuShowsWhatANewOneShows_data() {
    QTest::addColumn<SinceLast>("change");
    QTest::addColumn<QString>("sub");         // the submenu opened each time
    QTest::addColumn<QList<QPoint>>("where"); // the openings compared, in order
    const QList<QPoint> tall{OnTallScreen};
    QTest::newRow("nothing, the sixth opening") << SinceLast::Nothing << "menuColorSubmenu" << tall;
    QTest::newRow("a highlight the pointer left") << SinceLast::PointerLeft << "menuColorSubmenu" << tall;
    QTest::newRow("a check mark") << SinceLast::Check << "menuColorSubmenu" << tall;
    QTest::newRow("the chosen colour greyed out") << SinceLast::ChosenColour << "menuColorSubmenu" << tall;
    QTest::newRow("a caption") << SinceLast::Caption << "menuSize" << tall;
    QTest::newRow("another language") << SinceLast::Language << "menuColorSubmenu" << tall;
    QTest::newRow("a screen of another size, and back")
        << SinceLast::ShortScreen << "menuColorSubmenu" << QList<QPoint>{OnShortScreen, OnTallScreen};
}

void TestMenu::keptMenuShowsWhatANewOneShows() {
    QFETCH(SinceLast, change);
    QFETCH(QString, sub);
    QFETCH(QList<QPoint>, where);
    QCOMPARE(QGuiApplication::screens().size(), 2);
    RulerFixture f(true, {QRect(0, 0, 1280, 1080), QRect(1280, 0, 640, 480)});
    TfrmRuler& r = f.start();
    f.s.FirstRun = false; // no first-use notice
    const auto restoreLanguage = qScopeGuard([&f] { f.m.menuEN->Click(); });
    const auto kept = [&r](QPoint at) { return [&r, at] { r.PopupRightMenu(at); }; };
    const auto keptAtTall = kept(OnTallScreen);

    // The opening before the change.
    const QString fifth = QStringLiteral("ColorItem5");
    switch (change) {
    case SinceLast::PointerLeft:
        openAndSee(keptAtTall, sub, InSubmenu::Point, fifth);
        break;
    case SinceLast::ChosenColour:
        openAndSee(keptAtTall, sub, InSubmenu::Choose, fifth);
        QCOMPARE(f.m.CurrentColorIndex(), 4);
        break;
    case SinceLast::Nothing:
        for (int i = 0; i < 5; ++i)
            openAndSee(keptAtTall, sub);
        break;
    default:
        openAndSee(keptAtTall, sub);
    }
    switch (change) {
    case SinceLast::Check:
        f.m.MenuEmbossed->Click();
        break;
    case SinceLast::Caption:
        f.s.Custom.CustomSize = 50;
        f.s.Custom.CustomSizeInPixels = false;
        r.SetLanguage();
        break;
    case SinceLast::Language:
        f.m.LanguageItems[0]->Click();
        break;
    default:
        break;
    }

    for (const QPoint at : where) {
        const Seen again = openAndSee(kept(at), sub);
        QObject owner; // a menu of the same kind, made for this opening
        MenuView& anew = MenuView::Kept(owner, f.m.RightMenu, f.m.LanguageIcons);
        const Seen fresh = openAndSee([&anew, at] { anew.Exec(at); }, sub);
        const QString place = QStringLiteral(" (at %1,%2)").arg(at.x()).arg(at.y());
        QVERIFY2(!fresh.menu.isNull() && !fresh.sub.isNull(), qPrintable("nothing painted" + place));
        QCOMPARE(again.menuPlace, fresh.menuPlace);
        QCOMPARE(again.subPlace, fresh.subPlace);
        const qsizetype menuDiffers = differingPixels(again.menu, fresh.menu);
        const qsizetype subDiffers = differingPixels(again.sub, fresh.sub);
        QVERIFY2(menuDiffers == 0,
                 qPrintable(QStringLiteral("the menu: %1 pixels differ").arg(menuDiffers) + place));
        QVERIFY2(subDiffers == 0,
                 qPrintable(QStringLiteral("%1: %2 pixels differ").arg(sub).arg(subDiffers) + place));
        QVERIFY2(again.unseen.isEmpty(), qPrintable("not seen whole: " + again.unseen.join(", ") + place));
        QVERIFY2(fresh.unseen.isEmpty(),
                 qPrintable("not seen whole anew: " + fresh.unseen.join(", ") + place));
    }
}

// Two screens side by side, a tall one and a short one (the offscreen
// platform's own configuration, read when the application starts), so that
// menus open on screens of other sizes.
int main(int argc, char** argv) {
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/tst_menu-screens-XXXXXX.json"));
    if (!config.open()) return 1;
    config.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [
        {"name": "tall", "x": 0, "y": 0, "width": 1280, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "short", "x": 1280, "y": 0, "width": 640, "height": 480, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMenu test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_menu.moc"
