// The popup menu tree of the ruler window, in menu order. Captions are set by
// the language code from each item's text id; shortcuts are dispatched from
// this tree by TfrmRuler::keyPressEvent.
#include "app/MenuIcons.h"
#include "app/RulerUnit.h"

namespace {

using K = TItemKind;

// Adds one menu item under a given parent and fills in its text id, shortcut and click handler, so
// that CreateMenus can list the tree one item per statement. f is the form whose handlers the
// items call; it has to outlive them, because the stored click functions keep that pointer.
struct Builder {
    TfrmRuler* f;
    // The returned item serves as the parent of later add calls, so a submenu has to be added
    // before its children. The defaults mean no text id, no shortcut and no handler.
    TMenuItem* add(TMenuItem* parent, const char* name, K kind, int textId = -1, const QKeySequence& key = {},
                   void (TfrmRuler::*handler)(TMenuItem*) = nullptr) {
        TMenuItem* item = parent->Add(QString::fromLatin1(name), kind);
        item->TextId = textId;
        item->ShortCut = key;
        // Without a handler OnClick is left untouched, so the caller can assign it afterwards, as
        // is done for menuDragToCenter and the transparency items.
        if (handler) {
            // The click function captures a copy of the form pointer and not this Builder, which
            // is a local of CreateMenus and is gone long before the first click.
            TfrmRuler* form = f;
            item->OnClick = [form, handler](TMenuItem* i) { (form->*handler)(i); };
        }
        return item;
    }
    // The name goes to Add as for other items, while the text id stays -1 and the shortcut empty.
    TMenuItem* sep(TMenuItem* parent, const char* name) { return add(parent, name, K::Separator); }
};

// Takes a modifier and key joined with |, such as Ctrl | Qt::Key_S, and makes the sequence that
// add expects.
QKeySequence key(QKeyCombination combo) { return QKeySequence(combo); }

} // namespace

// Builds both popup trees and sets the starting check marks and enabled states. The order of the
// add calls is the order of the items, so moving a statement moves the item. The item pointers are
// stored in members that other methods use, so this has to run before any of them touches the
// menu.
void TfrmRuler::CreateMenus() {
    Builder b{this};
    TMenuItem* m = &RightMenu;
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier;

    menuStickToMouse = b.add(m, "menuStickToMouse", K::ToggleAuto, 33, key(Ctrl | Qt::Key_S));
    menuAxisLocked = b.add(m, "menuAxisLocked", K::ToggleAuto); // caption depends on the orientation
    menuBoundToScreen = b.add(m, "menuBoundToScreen", K::ToggleAuto, 36);
    menuBoundToScreen->SetChecked(true);

    menuDoubleClick = b.add(m, "menuDoubleClick", K::Submenu, 37);
    menuDoubleLock = b.add(menuDoubleClick, "menuDoubleLock", K::RadioHandler, 38);
    menuDoubleResize = b.add(menuDoubleClick, "menuDoubleResize", K::RadioHandler, 39);
    menuDoubleRotate = b.add(menuDoubleClick, "menuDoubleRotate", K::RadioHandler, 40);
    menuDoubleScale = b.add(menuDoubleClick, "menuDoubleScale", K::RadioHandler, 41);
    menuDoublePrecise = b.add(menuDoubleClick, "menuDoublePrecise", K::RadioHandler, 42);
    menuDoublePreciseLock = b.add(menuDoubleClick, "menuDoublePreciseLock", K::RadioHandler, 43);
    menuDoubleNext = b.add(menuDoubleClick, "menuDoubleNext", K::RadioHandler, 127);
    menuDoubleCustomize = b.add(menuDoubleClick, "menuDoubleCustomize", K::RadioHandler, 87);
    // The starting choice of the double-click group; one item of each radio group is marked in
    // this way once its items exist.
    menuDoubleLock->SetChecked(true);

    menuMultiMon = b.add(m, "menuMultiMon", K::Submenu, 89);
    // The monitor items carry no text id, only Ctrl+1 to Ctrl+4 in the order of their numbers.
    menuMonitor1 = b.add(menuMultiMon, "menuMonitor1", K::RadioHandler, -1, key(Ctrl | Qt::Key_1));
    menuMonitor2 = b.add(menuMultiMon, "menuMonitor2", K::RadioHandler, -1, key(Ctrl | Qt::Key_2));
    menuMonitor3 = b.add(menuMultiMon, "menuMonitor3", K::RadioHandler, -1, key(Ctrl | Qt::Key_3));
    menuMonitor4 = b.add(menuMultiMon, "menuMonitor4", K::RadioHandler, -1, key(Ctrl | Qt::Key_4));
    menuMonitor1->SetChecked(true);
    menuManualSeparator = b.sep(menuMultiMon, "menuManualSeparator");
    menuManualConfig = b.add(menuMultiMon, "menuManualConfig", K::Command, 91);
    menuReset = b.add(menuMultiMon, "menuReset", K::Command, 124, key(Ctrl | Qt::Key_D));

    b.sep(m, "N4");
    menuDragToCenter = b.add(m, "menuDragToCenter", K::Command, 44);
    // Assigned directly because SetCenter takes no item and so does not fit the handler parameter
    // of add.
    menuDragToCenter->OnClick = [this](TMenuItem*) { SetCenter(); };
    menuMinimize = b.add(m, "menuMinimize", K::Command, 45, key(Ctrl | Qt::Key_T));
    menuMagnifier = b.add(m, "menuMagnifier", K::Command, 149, key(Ctrl | Qt::Key_M));
    menuMagnifier->ImageIndex = MagnifierImage;
    b.sep(m, "N6");

    menuDrawScale = b.add(m, "menuDrawScale", K::Submenu, 50);
    // menuScaleShowClick flips the check mark itself, as do the handlers given to the other
    // ToggleHandler items here. MenuEmbossed is a ToggleAuto item, and its handler only repaints.
    // Kind and handler have to be changed together, or the mark could flip twice or not at all.
    menuScaleShow = b.add(menuDrawScale, "menuScaleShow", K::ToggleHandler, 51, key(Ctrl | Qt::Key_S),
                          &TfrmRuler::menuScaleShowClick);
    menuUnits = b.add(menuDrawScale, "menuUnits", K::Submenu, 52);
    menuPixels = b.add(menuUnits, "menuPixels", K::RadioAuto, 53, {}, &TfrmRuler::menuPixelsClick);
    // The three units other than pixels share one handler, which marks the item it is given, so a
    // further unit needs no handler of its own.
    menuCM = b.add(menuUnits, "menuCM", K::RadioAuto, 54, {}, &TfrmRuler::menuUnitClick);
    menuIN = b.add(menuUnits, "menuIN", K::RadioAuto, 58, {}, &TfrmRuler::menuUnitClick);
    menuCustomUnits = b.add(menuUnits, "menuCustomUnits", K::RadioAuto, -1, {}, &TfrmRuler::menuUnitClick);
    menuPixels->SetChecked(true);
    menuResolution = b.add(menuDrawScale, "menuResolution", K::Submenu, 67);
    // The resolutions share a handler too; it marks the sender and then recalculates and repaints.
    menu72dpi = b.add(menuResolution, "menu72dpi", K::RadioAuto, 62, {}, &TfrmRuler::menuAnyResolutionClick);
    menu200dpi = b.add(menuResolution, "menu200dpi", K::RadioAuto, 63, {}, &TfrmRuler::menuAnyResolutionClick);
    menu300dpi = b.add(menuResolution, "menu300dpi", K::RadioAuto, 64, {}, &TfrmRuler::menuAnyResolutionClick);
    menu600dpi = b.add(menuResolution, "menu600dpi", K::RadioAuto, 65, {}, &TfrmRuler::menuAnyResolutionClick);
    menu1200dpi = b.add(menuResolution, "menu1200dpi", K::RadioAuto, 66, {}, &TfrmRuler::menuAnyResolutionClick);
    menuCustomResolution =
        b.add(menuResolution, "menuCustomResolution", K::RadioAuto, -1, {}, &TfrmRuler::menuAnyResolutionClick);
    menu72dpi->SetChecked(true);
    // Has to agree with the unit checked above: menuPixelsClick disables this submenu again and
    // menuUnitClick enables it.
    menuResolution->Enabled = false; // pixels
    menuPosition = b.add(menuDrawScale, "menuPosition", K::Submenu, 129);
    // Up and Down form one pair, Right and Left the other. Their handlers pass the chosen side to
    // CheckScaleSide, which settles the marks of both items in the pair.
    menuUp = b.add(menuPosition, "menuUp", K::Pair, 130, {}, &TfrmRuler::menuUpClick);
    menuDown = b.add(menuPosition, "menuDown", K::Pair, 131, {}, &TfrmRuler::menuDownClick);
    b.sep(menuPosition, "N8");
    menuRight = b.add(menuPosition, "menuRight", K::Pair, 132, {}, &TfrmRuler::menuRightClick);
    menuLeft = b.add(menuPosition, "menuLeft", K::Pair, 133, {}, &TfrmRuler::menuLeftClick);
    menuUp->SetChecked(true);
    // Each pair has its own mark, so Right is checked even though its pair starts disabled; the
    // choice is there when the pair is enabled.
    menuRight->SetChecked(true);
    menuRight->Enabled = menuLeft->Enabled = false; // horizontal
    menuNoOffset = b.add(menuDrawScale, "menuNoOffset", K::ToggleHandler, 134, {}, &TfrmRuler::menuNoOffsetClick);

    menuPrecise = b.add(m, "menuPrecise", K::Submenu, 68);
    menuPreciseShow = b.add(menuPrecise, "menuPreciseShow", K::ToggleHandler, 69, key(Ctrl | Qt::Key_P));
    menuPreciseLock = b.add(menuPrecise, "menuPreciseLock", K::ToggleHandler, 70, key(Ctrl | Qt::Key_B));
    menuPreciseSize = b.add(menuPrecise, "menuPreciseSize", K::Submenu, 46);
    menuPreciseSmall = b.add(menuPreciseSize, "menuPreciseSmall", K::RadioAuto, 71);
    menuPreciseMedium = b.add(menuPreciseSize, "menuPreciseMedium", K::RadioAuto, 72);
    menuPreciseLarge = b.add(menuPreciseSize, "menuPreciseLarge", K::RadioAuto, 73);
    menuPreciseSmall->SetChecked(true);
    menuPreciseZoom = b.add(menuPrecise, "menuPreciseZoom", K::Submenu, 74);
    menuZoom5X = b.add(menuPreciseZoom, "menuZoom5X", K::RadioAuto);
    menuZoom10X = b.add(menuPreciseZoom, "menuZoom10X", K::RadioAuto);
    menuZoom15X = b.add(menuPreciseZoom, "menuZoom15X", K::RadioAuto);
    // The zoom items have no text id, so their captions are written here and are the same in each
    // language.
    menuZoom5X->Caption = QStringLiteral("5 X");
    menuZoom10X->Caption = QStringLiteral("10 X");
    menuZoom15X->Caption = QStringLiteral("15 X");
    menuZoom5X->SetChecked(true);
    menuPreciseTransparency = b.add(menuPrecise, "menuPreciseTransparency", K::ToggleAuto, 75);
    menuPreciseMinimize = b.add(menuPrecise, "menuPreciseMinimize", K::ToggleAuto, 76);
    menuPreciseMinimize->SetChecked(true);

    b.sep(m, "N1");
    // Shares text id 46 with menuPreciseSize, so a change to that text shows in both captions. In
    // the same way 40, 87 and 88 each serve two items.
    menuSize = b.add(m, "menuSize", K::Submenu, 46);
    menuFullSize = b.add(menuSize, "menuFullSize", K::RadioAuto, 47, key(Ctrl | Qt::Key_F));
    menu075Size = b.add(menuSize, "menu075Size", K::RadioAuto, 48);
    menu050Size = b.add(menuSize, "menu050Size", K::RadioAuto, 49);
    menuCustomSize = b.add(menuSize, "menuCustomSize", K::RadioAuto);
    menu075Size->SetChecked(true);
    menuRotate = b.add(m, "menuRotate", K::ToggleHandler, 40, key(Ctrl | Qt::Key_R));

    menuTransparency = b.add(m, "menuTransparency", K::Submenu, 77);
    MenuOpaque = b.add(menuTransparency, "MenuOpaque", K::RadioAuto, 78, key(Ctrl | Shift | Qt::Key_F1));
    // The three arrays run in parallel: entry i gives the item's name, its caption and the member
    // that receives the pointer. They need the same length and order, and the loop below counts to
    // that length.
    const char* percentNames[] = {"Menu5Percent",  "Menu10Percent", "Menu15Percent", "Menu20Percent",
                                  "Menu30Percent", "Menu40Percent", "Menu50Percent"};
    const char* percentCaptions[] = {"5%", "10%", "15%", "20%", "30%", "40%", "50%"};
    TMenuItem** percentItems[] = {&Menu5Percent,  &Menu10Percent, &Menu15Percent, &Menu20Percent,
                                  &Menu30Percent, &Menu40Percent, &Menu50Percent};
    // The shortcuts continue from Ctrl+Shift+F1 of MenuOpaque. For i = 3 the item is Menu20Percent
    // with the caption 20% and Ctrl+Shift+F5; i = 6 ends at F8, which leaves F9 for the custom
    // item.
    for (int i = 0; i < 7; ++i) {
        *percentItems[i] = b.add(menuTransparency, percentNames[i], K::RadioAuto, -1,
                                 key(Ctrl | Shift | Qt::Key(Qt::Key_F2 + i)));
        (*percentItems[i])->Caption = QString::fromLatin1(percentCaptions[i]);
    }
    menuCustomTransparency =
        b.add(menuTransparency, "menuCustomTransparency", K::RadioAuto, -1, key(Ctrl | Shift | Qt::Key_F9));
    // Runs after the last transparency item is added, because it goes by Count. The image index is
    // the position in the submenu: MenuOpaque gets 0, Menu20Percent 4 and the custom item 8. An
    // item inserted in between shifts the pictures of those after it.
    for (int i = 0; i < menuTransparency->Count(); ++i) {
        menuTransparency->Items(i)->ImageIndex = i;
        menuTransparency->Items(i)->OnClick = [this](TMenuItem* sender) { AnyTransparencyClick(sender); };
    }
    Menu20Percent->SetChecked(true);

    menuColorSubmenu = b.add(m, "menuColorSubmenu", K::Submenu, 79);
    // Needs menuColorSubmenu from the line above, since the colour items are added to it.
    CreateColorItems();

    menuShowInfo = b.add(m, "menuShowInfo", K::Submenu, 80);
    menuInfoScale = b.add(menuShowInfo, "menuInfoScale", K::ToggleHandler, 145);
    menuInfoMouse = b.add(menuShowInfo, "menuInfoMouse", K::ToggleHandler, 135);
    menuInfoRGB = b.add(menuShowInfo, "menuInfoRGB", K::ToggleHandler, 136);
    menuInfoHints = b.add(menuShowInfo, "menuInfoHints", K::ToggleHandler, 137);
    // The four parts of the information line start switched on.
    for (TMenuItem* i : {menuInfoScale, menuInfoMouse, menuInfoRGB, menuInfoHints}) i->SetChecked(true);
    MenuEmbossed = b.add(m, "MenuEmbossed", K::ToggleAuto, 81, {}, &TfrmRuler::MenuEmbossedClick);
    MenuEmbossed->SetChecked(true);
    menuHideLogo = b.add(m, "menuHideLogo", K::ToggleHandler, 151, {}, &TfrmRuler::menuHideLogoClick);
    b.sep(m, "N2");
    menuAdvanced = b.add(m, "menuAdvanced", K::ToggleHandler, 153, {}, &TfrmRuler::menuAdvancedClick);
    menuAdvanced->SetChecked(true);
    menuCustomize = b.add(m, "menuCustomize", K::Command, 87, key(Ctrl | Qt::Key_C));

    menuLanguage = b.add(m, "menuLanguage", K::Submenu, 82);
    // The submenu shows the same flag as the language checked below, so the two have to agree at
    // the start.
    menuLanguage->ImageIndex = EnglishFlagImage;
    menuEN = b.add(menuLanguage, "menuEN", K::RadioAuto, -1, {}, &TfrmRuler::menuAnyLangClick);
    menuEN->Caption = QStringLiteral("English");
    menuEN->ImageIndex = EnglishFlagImage;
    menuEN->SetChecked(true);
    menuLangSeparator = b.sep(menuLanguage, "menuLangSeparator");
    // Starts hidden. N9 is added directly after it, and with both visible two separator lines
    // would stand together.
    menuLangSeparator->Visible = false;
    N9 = b.sep(menuLanguage, "N9");
    menuMore = b.add(menuLanguage, "menuMore", K::Command, 165, {}, &TfrmRuler::menuMoreClick);

    menuAutostart = b.add(m, "menuAutostart", K::ToggleHandler, 138);
    menuSaveSettingsOnExit = b.add(m, "menuSaveSettingsOnExit", K::ToggleAuto, 83);
    menuSaveSettingsOnExit->SetChecked(true);
    b.sep(m, "N5");
    menuHelp = b.add(m, "menuHelp", K::Command, 84, QKeySequence(Qt::Key_F1));
    menuBrowse = b.add(m, "menuBrowse", K::Submenu, 86);
    menuStartupCheck = b.add(menuBrowse, "menuStartupCheck", K::ToggleAuto, 159);
    menuStartupCheck->SetChecked(true);
    menuCheckNow = b.add(menuBrowse, "menuCheckNow", K::Command, 160);
    b.sep(menuBrowse, "N10");
    menuSiteOnline = b.add(menuBrowse, "menuSiteOnline", K::Command);
    // The web items have no text id; their captions are fixed here and do not change with the
    // language.
    menuSiteOnline->Caption = QStringLiteral("scalimo.example.org");
    menuSiteMirror = b.add(menuBrowse, "menuSiteMirror", K::Command);
    menuSiteMirror->Caption = QStringLiteral("mirror.scalimo.example.org");
    menuFennickOnline = b.add(menuBrowse, "menuFennickOnline", K::Command);
    menuFennickOnline->Caption = QStringLiteral("fennick.example.org");
    menuSupport = b.add(m, "menuSupport", K::Submenu, 154);
    menuQuestion = b.add(menuSupport, "menuQuestion", K::Command, 155);
    menuComments = b.add(menuSupport, "menuComments", K::Command, 156);
    menuBug = b.add(menuSupport, "menuBug", K::Command, 157);
    menuAbout = b.add(m, "menuAbout", K::Command, 85);
    b.sep(m, "N3");
    menuExit = b.add(m, "menuExit", K::Command, 88, key(Qt::ALT | Qt::Key_F4), &TfrmRuler::menuExitClick);

    // The tray menu is a tree of its own with a separate root. Its exit item uses the text and the
    // handler of menuExit, so both ways out behave alike.
    TMenuItem* t = &TrayMenu;
    menuTrayRestore = b.add(t, "menuTrayRestore", K::Command, 104);
    b.sep(t, "N7");
    MenuTrayExit = b.add(t, "MenuTrayExit", K::Command, 88, {}, &TfrmRuler::menuExitClick);
}

// Adds one item per colour scheme, in scheme order. Names and text ids count from 1, positions in
// ColorItems from 0, so scheme 0 is ColorItem1 with text id 1. A click is handled by
// AnyColorMenuClick, which finds the scheme by the item's position, so the list must not be
// reordered. A second call would append the items again.
void TfrmRuler::CreateColorItems() {
    for (int i = 0; i < ColorSchemeCount; ++i) {
        TMenuItem* item = menuColorSubmenu->Add(QStringLiteral("ColorItem%1").arg(i + 1), TItemKind::Command);
        item->TextId = i + 1;
        // The first eight schemes get Ctrl+F1 to Ctrl+F8. The sixteenth takes Ctrl+F9, and those
        // between have no shortcut.
        if (i < 8) item->ShortCut = QKeySequence(QStringLiteral("Ctrl+F%1").arg(i + 1));
        if (i == 15) item->ShortCut = QKeySequence(QStringLiteral("Ctrl+F9"));
        // True for the ninth item alone, the first one after the run of function keys.
        item->Break = i == 8;
        item->OnClick = [this](TMenuItem* sender) { AnyColorMenuClick(sender); };
        ColorItems.push_back(item);
    }
    // Relies on at least one scheme, as the list would otherwise be empty here.
    ColorItems[0]->Enabled = false; // the current scheme
}
