// The popup menu tree of the ruler window, in menu order, and the rules that
// work on its items alone.
#include "model/RulerMenu.h"

#include "lang/Languages.h"
#include "model/CustomValues.h"
#include "model/WebSites.h"
#include "render/ColorSchemes.h"

#include <QPixmap>
#include <QUrl>
#include <functional>

namespace {

using K = ItemKind;

// A textId of -1 tells ApplyCaptions to leave the caption alone, since it only looks up ids of 0
// and above. Such an item needs its caption from elsewhere: a fixed one set while the tree is
// built, or one composed in ApplyCaptions.
MenuItem* add(MenuItem* parent, const char* name, K kind, int textId = -1, const QKeySequence& key = {}) {
    MenuItem* item = parent->Add(QString::fromLatin1(name), kind);
    item->TextId = textId;
    item->ShortCut = key;
    return item;
}
// A separator keeps the default text id -1, so a change of language never gives it a caption.
MenuItem* sep(MenuItem* parent, const char* name) {
    return add(parent, name, K::Separator);
}

// Turns a modifier-and-key combination into a sequence of one key press, the type the ShortCut
// field takes.
QKeySequence key(QKeyCombination combo) {
    return QKeySequence(combo);
}

// Declared as the flags type rather than as single enumerators, so that both Ctrl and Ctrl | Shift
// can be joined with a key into the combination that key() takes.
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier;

} // namespace

// Items appear in the order they are added, so moving a statement moves the menu entry. The checks
// set here are only starting values that the settings may replace. Each radio group is created
// first, then its named pointers are filled from it by row number, and only then is the starting
// row checked through one of those pointers.
RulerMenu::RulerMenu() {
    MenuItem* m = &RightMenu;

    menuStickToMouse = add(m, "menuStickToMouse", K::ToggleAuto, 33, key(Ctrl | Qt::Key_S));
    menuAxisLocked = add(m, "menuAxisLocked", K::ToggleAuto); // caption depends on the orientation
    menuBoundToScreen = add(m, "menuBoundToScreen", K::ToggleAuto, 36);
    menuBoundToScreen->SetChecked(true);

    menuDoubleClick = add(m, "menuDoubleClick", K::Submenu, 37);
    using D = DoubleClickAction;
    // The third column is the text kept in the settings file, so renaming one makes files that
    // hold the old text select the fallback row. "Scale&Hints" is such a stored text, compared as
    // it stands, and not a caption.
    DoubleClick.Create(menuDoubleClick, K::RadioHandler,
                       {{"menuDoubleLock", 38, "LockAxis", D::LockAxis},
                        {"menuDoubleResize", 39, "Resize", D::Resize},
                        {"menuDoubleRotate", 40, "Rotate", D::Rotate},
                        {"menuDoubleScale", 41, "Scale&Hints", D::ScaleAndHints},
                        {"menuDoublePrecise", 42, "Precise", D::Precise},
                        {"menuDoublePreciseLock", 43, "PreciseLock", D::PreciseLock},
                        {"menuDoubleNext", 127, "NextMonitor", D::NextMonitor},
                        {"menuDoubleCustomize", 87, "Customize", D::Customize}});
    // These pointers are aliases of the table's rows by position. Inserting or reordering a row
    // above means renumbering them, otherwise a name silently refers to the neighbouring action.
    menuDoubleLock = DoubleClick.Item(0);
    menuDoubleResize = DoubleClick.Item(1);
    menuDoubleRotate = DoubleClick.Item(2);
    menuDoubleScale = DoubleClick.Item(3);
    menuDoublePrecise = DoubleClick.Item(4);
    menuDoublePreciseLock = DoubleClick.Item(5);
    menuDoubleNext = DoubleClick.Item(6);
    menuDoubleCustomize = DoubleClick.Item(7);
    // The starting choice differs from the group's fallback: a fresh menu has LockAxis checked,
    // while a stored text that matches no row selects Rotate.
    menuDoubleLock->SetChecked(true);

    menuMultiMon = add(m, "menuMultiMon", K::Submenu, 89);
    // The rows carry text id -1 because their captions contain the monitor number and are composed
    // in ApplyCaptions. The values 1 to 4 are the numbers that ActiveMonitorNumber returns.
    Monitors.Create(menuMultiMon, K::RadioHandler,
                    {{"menuMonitor1", -1, "1", 1, key(Ctrl | Qt::Key_1)},
                     {"menuMonitor2", -1, "2", 2, key(Ctrl | Qt::Key_2)},
                     {"menuMonitor3", -1, "3", 3, key(Ctrl | Qt::Key_3)},
                     {"menuMonitor4", -1, "4", 4, key(Ctrl | Qt::Key_4)}});
    menuMonitor1 = Monitors.Item(0);
    menuMonitor2 = Monitors.Item(1);
    menuMonitor3 = Monitors.Item(2);
    menuMonitor4 = Monitors.Item(3);
    // No monitor is checked until the settings select one.
    menuManualSeparator = sep(menuMultiMon, "menuManualSeparator");
    menuManualConfig = add(menuMultiMon, "menuManualConfig", K::Command, 91);
    menuReset = add(menuMultiMon, "menuReset", K::Command, 124, key(Ctrl | Qt::Key_D));

    sep(m, "N4");
    menuDragToCenter = add(m, "menuDragToCenter", K::Command, 44);
    menuMinimize = add(m, "menuMinimize", K::Command, 45, key(Ctrl | Qt::Key_T));
    menuMagnifier = add(m, "menuMagnifier", K::Command, 149, key(Ctrl | Qt::Key_M));
    menuMagnifier->ImageIndex = MagnifierImage;
    sep(m, "N6");

    menuDrawScale = add(m, "menuDrawScale", K::Submenu, 50);
    menuScaleShow = add(menuDrawScale, "menuScaleShow", K::ToggleHandler, 51, key(Ctrl | Qt::Key_S));
    menuUnits = add(menuDrawScale, "menuUnits", K::Submenu, 52);
    // The custom row is stored only as "?"; the unit's name and abbreviation live in CustomValues,
    // from which ApplyCaptions composes the caption.
    Units.Create(menuUnits, K::RadioAuto,
                 {{"menuPixels", 53, "px", UnitChoice::Pixels},
                  {"menuCM", 54, "cm", UnitChoice::CM},
                  {"menuIN", 58, "in", UnitChoice::IN},
                  {"menuCustomUnits", -1, "?", UnitChoice::Custom}});
    menuPixels = Units.Item(0);
    menuCM = Units.Item(1);
    menuIN = Units.Item(2);
    menuCustomUnits = Units.Item(3);
    menuPixels->SetChecked(true);
    menuResolution = add(menuDrawScale, "menuResolution", K::Submenu, 67);
    // The value of a row is its dots per inch, except in the last one, where CustomDpi is a
    // marker: code that reads the value must test for it and take CustomValues::CustomResolution
    // instead.
    Resolutions.Create(menuResolution, K::RadioAuto,
                       {{"menu72dpi", 62, "72dpi", 72},
                        {"menu200dpi", 63, "200dpi", 200},
                        {"menu300dpi", 64, "300dpi", 300},
                        {"menu600dpi", 65, "600dpi", 600},
                        {"menu1200dpi", 66, "1200dpi", 1200},
                        {"menuCustomResolution", -1, "?", CustomDpi}});
    menu72dpi = Resolutions.Item(0);
    menu200dpi = Resolutions.Item(1);
    menu300dpi = Resolutions.Item(2);
    menu600dpi = Resolutions.Item(3);
    menu1200dpi = Resolutions.Item(4);
    menuCustomResolution = Resolutions.Item(5);
    menu72dpi->SetChecked(true);
    // This has to agree with menuPixels being checked above. Only the submenu is disabled; the 72
    // dpi row inside stays checked, so the group still has a chosen value.
    menuResolution->Enabled = false; // pixels
    menuPosition = add(menuDrawScale, "menuPosition", K::Submenu, 129);
    menuUp = add(menuPosition, "menuUp", K::Pair, 130);
    menuDown = add(menuPosition, "menuDown", K::Pair, 131);
    sep(menuPosition, "N8");
    menuRight = add(menuPosition, "menuRight", K::Pair, 132);
    menuLeft = add(menuPosition, "menuLeft", K::Pair, 133);
    // The groups must get their items before Check is called, because Check dereferences both
    // pointers and they start as null.
    ScaleUpDown = {menuUp, menuDown};
    ScaleRightLeft = {menuRight, menuLeft};
    // True checks the first item of a pair and unchecks the second, so the scale starts with
    // menuUp and menuRight checked.
    ScaleUpDown.Check(true);
    ScaleRightLeft.Check(true);
    // This agrees with menuRotate starting unchecked. The pair keeps its checked side while
    // disabled, so the choice is still there once the items are enabled.
    menuRight->Enabled = menuLeft->Enabled = false; // horizontal
    menuNoOffset = add(menuDrawScale, "menuNoOffset", K::ToggleHandler, 134);

    menuPrecise = add(m, "menuPrecise", K::Submenu, 68);
    menuPreciseShow = add(menuPrecise, "menuPreciseShow", K::ToggleHandler, 69, key(Ctrl | Qt::Key_P));
    menuPreciseLock = add(menuPrecise, "menuPreciseLock", K::ToggleHandler, 70, key(Ctrl | Qt::Key_B));
    menuPreciseSize = add(menuPrecise, "menuPreciseSize", K::Submenu, 46);
    PreciseSizes.Create(menuPreciseSize, K::RadioAuto,
                        {{"menuPreciseSmall", 71, "Small", ZoomSize::Small},
                         {"menuPreciseMedium", 72, "Medium", ZoomSize::Medium},
                         {"menuPreciseLarge", 73, "Large", ZoomSize::Large}});
    menuPreciseSmall = PreciseSizes.Item(0);
    menuPreciseMedium = PreciseSizes.Item(1);
    menuPreciseLarge = PreciseSizes.Item(2);
    menuPreciseSmall->SetChecked(true);
    menuPreciseZoom = add(menuPrecise, "menuPreciseZoom", K::Submenu, 74);
    // The empty braces stand for "no shortcut"; they are needed because the fixed caption is the
    // field after it. With text id -1 these captions stay the same in every language.
    Zooms.Create(menuPreciseZoom, K::RadioAuto,
                 {{"menuZoom5X", -1, "5x", 5, {}, "5 X"},
                  {"menuZoom10X", -1, "10x", 10, {}, "10 X"},
                  {"menuZoom15X", -1, "15x", 15, {}, "15 X"}});
    menuZoom5X = Zooms.Item(0);
    menuZoom10X = Zooms.Item(1);
    menuZoom15X = Zooms.Item(2);
    menuZoom5X->SetChecked(true);
    menuPreciseTransparency = add(menuPrecise, "menuPreciseTransparency", K::ToggleAuto, 75);
    menuPreciseMinimize = add(menuPrecise, "menuPreciseMinimize", K::ToggleAuto, 76);
    menuPreciseMinimize->SetChecked(true);

    sep(m, "N1");
    menuSize = add(m, "menuSize", K::Submenu, 46);
    Sizes.Create(menuSize, K::RadioAuto,
                 {{"menuFullSize", 47, "100%", SizeChoice::Full, key(Ctrl | Qt::Key_F)},
                  {"menu075Size", 48, "75%", SizeChoice::ThreeQuarters},
                  {"menu050Size", 49, "50%", SizeChoice::Half},
                  {"menuCustomSize", -1, "?", SizeChoice::Custom}});
    menuFullSize = Sizes.Item(0);
    menu075Size = Sizes.Item(1);
    menu050Size = Sizes.Item(2);
    menuCustomSize = Sizes.Item(3);
    // A fresh menu starts at 75 %, whereas a stored text outside the table selects the full size.
    menu075Size->SetChecked(true);
    menuRotate = add(m, "menuRotate", K::ToggleHandler, 40, key(Ctrl | Qt::Key_R));

    menuTransparency = add(m, "menuTransparency", K::Submenu, 77);
    // Counts function keys from 1: level(1) is Ctrl+Shift+F1 and level(9) is Ctrl+Shift+F9. It
    // relies on Qt numbering the F keys consecutively.
    const auto level = [](int fn) { return key(Ctrl | Shift | Qt::Key(Qt::Key_F1 + fn - 1)); };
    // Each alpha is 255 times the opaque share, rounded to the nearest whole number: 5 % gives 255
    // * 0.95 = 242.25, so 242, and 30 % gives 178.5, so 179. CustomAlpha is -1, outside the range
    // 0-255, and so cannot be confused with a real alpha.
    Transparencies.Create(menuTransparency, K::RadioAuto,
                          {{"MenuOpaque", 78, "0%", OpaqueAlpha, level(1)},
                           {"Menu5Percent", -1, "5%", 242, level(2), "5%"},
                           {"Menu10Percent", -1, "10%", 230, level(3), "10%"},
                           {"Menu15Percent", -1, "15%", 217, level(4), "15%"},
                           {"Menu20Percent", -1, "20%", DefaultAlpha, level(5), "20%"},
                           {"Menu30Percent", -1, "30%", 179, level(6), "30%"},
                           {"Menu40Percent", -1, "40%", 153, level(7), "40%"},
                           {"Menu50Percent", -1, "50%", 128, level(8), "50%"},
                           {"menuCustomTransparency", -1, "?", CustomAlpha, level(9)}});
    // The addresses of the member pointers, in the same order as the rows above. The loop runs to
    // the number of rows, so a new row needs an entry here too, or the loop reads past the end of
    // the array.
    MenuItem** levels[] = {&MenuOpaque,    &Menu5Percent,  &Menu10Percent,
                           &Menu15Percent, &Menu20Percent, &Menu30Percent,
                           &Menu40Percent, &Menu50Percent, &menuCustomTransparency};
    for (int i = 0; i < Transparencies.Count(); ++i) {
        *levels[i] = Transparencies.Item(i);
        // The row number doubles as the picture number, so the first menu pictures must stay in
        // the order of this table. ApplyTransparencyChoice copies the number to the submenu.
        Transparencies.Item(i)->ImageIndex = i;
    }
    Menu20Percent->SetChecked(true);

    menuColorSubmenu = add(m, "menuColorSubmenu", K::Submenu, 79);
    for (int i = 0; i < ColorSchemeCount; ++i) {
        MenuItem* item = menuColorSubmenu->Add(QStringLiteral("ColorItem%1").arg(i + 1), K::Command);
        // Scheme i takes text i + 1, so the texts from 1 up must be the scheme names in scheme
        // order.
        item->TextId = i + 1;
        // The first eight schemes get Ctrl+F1 to Ctrl+F8; of the later ones only index 15 has a
        // shortcut, Ctrl+F9.
        if (i < 8) item->ShortCut = QKeySequence(QStringLiteral("Ctrl+F%1").arg(i + 1));
        if (i == 15) item->ShortCut = QKeySequence(QStringLiteral("Ctrl+F9"));
        item->Break = i == 8;
        ColorItems.push_back(item);
    }
    // Colour items are commands without a check mark, and being disabled is the only record of
    // which scheme is in use. Disabling one for another reason would make CurrentColorIndex report
    // the wrong scheme.
    ColorItems[0]->Enabled = false; // the current scheme

    menuShowInfo = add(m, "menuShowInfo", K::Submenu, 80);
    menuInfoScale = add(menuShowInfo, "menuInfoScale", K::ToggleHandler, 145);
    menuInfoMouse = add(menuShowInfo, "menuInfoMouse", K::ToggleHandler, 135);
    menuInfoRGB = add(menuShowInfo, "menuInfoRGB", K::ToggleHandler, 136);
    menuInfoHints = add(menuShowInfo, "menuInfoHints", K::ToggleHandler, 137);
    for (MenuItem* i : {menuInfoScale, menuInfoMouse, menuInfoRGB, menuInfoHints})
        i->SetChecked(true);
    MenuEmbossed = add(m, "MenuEmbossed", K::ToggleAuto, 81);
    MenuEmbossed->SetChecked(true);
    menuHideLogo = add(m, "menuHideLogo", K::ToggleHandler, 151);
    sep(m, "N2");
    menuAdvanced = add(m, "menuAdvanced", K::ToggleHandler, 153);
    menuAdvanced->SetChecked(true);
    menuCustomize = add(m, "menuCustomize", K::Command, 87, key(Ctrl | Qt::Key_C));

    menuLanguage = add(m, "menuLanguage", K::Submenu, 82);
    menuLanguage->ImageIndex = EnglishFlagImage;
    // It has no text id, so the entry reads "English" whatever language is in use and can be found
    // again from any of them.
    menuEN = add(menuLanguage, "menuEN", K::RadioAuto);
    menuEN->Caption = QStringLiteral("English");
    menuEN->ImageIndex = EnglishFlagImage;
    menuEN->SetChecked(true);
    menuLangSeparator = sep(menuLanguage, "menuLangSeparator");
    menuLangSeparator->Visible = false;
    // BuildLanguageMenu uses this separator as the anchor before which it inserts the loaded
    // languages.
    N9 = sep(menuLanguage, "N9");
    menuMore = add(menuLanguage, "menuMore", K::Command, 165);

    menuAutostart = add(m, "menuAutostart", K::ToggleHandler, 138);
    menuSaveSettingsOnExit = add(m, "menuSaveSettingsOnExit", K::ToggleAuto, 83);
    menuSaveSettingsOnExit->SetChecked(true);
    sep(m, "N5");
    menuHelp = add(m, "menuHelp", K::Command, 84, QKeySequence(Qt::Key_F1));
    menuBrowse = add(m, "menuBrowse", K::Submenu, 86);
    menuStartupCheck = add(menuBrowse, "menuStartupCheck", K::ToggleAuto, 159);
    menuStartupCheck->SetChecked(true);
    menuCheckNow = add(menuBrowse, "menuCheckNow", K::Command, 160);
    sep(menuBrowse, "N10");
    // The three site items are captioned with the host they open (ApplyCaptions).
    menuSiteOnline = add(menuBrowse, "menuSiteOnline", K::Command);
    menuSiteMirror = add(menuBrowse, "menuSiteMirror", K::Command);
    menuFennickOnline = add(menuBrowse, "menuFennickOnline", K::Command);
    menuSupport = add(m, "menuSupport", K::Submenu, 154);
    menuQuestion = add(menuSupport, "menuQuestion", K::Command, 155);
    menuComments = add(menuSupport, "menuComments", K::Command, 156);
    menuBug = add(menuSupport, "menuBug", K::Command, 157);
    menuAbout = add(m, "menuAbout", K::Command, 85);
    sep(m, "N3");
    menuExit = add(m, "menuExit", K::Command, 88, key(Qt::ALT | Qt::Key_F4));

    // A second tree, not a child of RightMenu, so whatever walks all items has to visit both
    // roots. Its exit item shares text 88 with menuExit.
    MenuItem* t = &TrayMenu;
    menuTrayRestore = add(t, "menuTrayRestore", K::Command, 104);
    sep(t, "N7");
    MenuTrayExit = add(t, "MenuTrayExit", K::Command, 88);
}

// Language number i, LanguageItems[i] and LanguageIcons[i] belong together, and SelectLanguage
// depends on that. A second call would append everything again and break the match.
void RulerMenu::BuildLanguageMenu() {
    menuLangSeparator->Visible = LanguageCount() > 0;
    // Read once before the loop, because each insertion pushes N9 down. With menuEN at 0, the
    // first separator at 1 and N9 at 2, two languages land at 2 and 3 and N9 ends up at 4, which
    // keeps the load order.
    const int insertAt = menuLanguage->IndexOf(N9);
    for (int i = 0; i < LanguageCount(); ++i) {
        auto item = std::make_unique<MenuItem>(QStringLiteral("menuLang%1").arg(LanguageCodeAt(i)),
                                               ItemKind::RadioHandler);
        item->Caption = LanguageNameAt(i);
        const QImage flag = LanguageFlagAt(i);
        // A language without a flag still adds an empty icon; skipping it would shift the flags of
        // all languages after it.
        LanguageIcons << (flag.isNull() ? QIcon() : QIcon(QPixmap::fromImage(flag)));
        // Computed after the icon is appended, hence the - 1: the first language gets
        // BuiltInMenuImages + 0.
        item->ImageIndex = BuiltInMenuImages + int(LanguageIcons.size()) - 1;
        // A language whose texts the installed fonts cannot draw would show
        // empty boxes: it is not offered (looked at when the menu is first
        // shown, so the fonts are not set up at start-up for it).
        item->Offered = [i] { return LanguageDrawable(i); };
        // Languages go between the separator and "Download More Languages".
        LanguageItems.push_back(menuLanguage->Insert(insertAt + i, std::move(item)));
    }
}

// An item that is no language is rejected before anything changes. Captions are not rebuilt here,
// so ApplyCaptions has to run for the menu to show the new language's texts.
bool RulerMenu::SelectLanguage(MenuItem* item) {
    if (item == menuEN) {
        Language.Code = EnglishCode.toString();
    } else {
        // The position in LanguageItems is also the language's number, as BuildLanguageMenu adds
        // one item for each language in order; indexOf gives -1 for a foreign item.
        const int i = int(LanguageItems.indexOf(item));
        if (i < 0) return false;
        Language.Code = LanguageCodeAt(i);
    }
    item->SetChecked(true);
    menuLanguage->ImageIndex = item->ImageIndex;
    return true;
}

// Returns the first disabled item, or 0 when all are enabled or the list is empty.
int RulerMenu::CurrentColorIndex() const {
    for (int i = 0; i < ColorItems.size(); ++i)
        if (!ColorItems[i]->Enabled) return i;
    return 0;
}

void RulerMenu::SelectColor(int index) {
    // Corrected before the loop, so that exactly one item ends up disabled even for a negative or
    // too large index; without this, all would be enabled and no scheme recorded as current.
    if (index < 0 || index >= ColorItems.size()) index = 0;
    for (int i = 0; i < ColorItems.size(); ++i)
        ColorItems[i]->Enabled = i != index;
}

int RulerMenu::ApplyTransparencyChoice() {
    // Guarantees a checked row, which the code below needs because it uses the result of Checked()
    // without a null test.
    if (!Transparencies.Checked()) Menu20Percent->SetChecked(true);
    // The chosen row is greyed and the others are made available again, so this has to run after
    // each change of the check.
    for (const RadioRow<int>& r : Transparencies.Rows())
        r.item->Enabled = !r.item->Checked();
    const RadioRow<int>* chosen = Transparencies.Checked();
    menuTransparency->ImageIndex = chosen->item->ImageIndex;
    // With Menu30Percent checked, the submenu gets picture 5 and the result is 179. For the custom
    // row the result is -1, which the caller must translate into a real alpha before using it.
    return chosen->value;
}

int RulerMenu::ActiveMonitorNumber() const {
    // No row is checked until the settings select one, so a result of 1 does not prove that
    // menuMonitor1 is checked.
    const RadioRow<int>* r = Monitors.Checked();
    return r ? r->value : 1;
}

// Can be run again at any time, and must be after a change of language, orientation, custom values
// or the advanced option, since captions and visibility are computed from these only here. The
// walk over the tree comes first and the composed captions after it, so they have the last word.
void ApplyCaptions(RulerMenu& m, const CustomValues& c) {
    // A std::function rather than a plain auto lambda, because the function calls itself by name
    // for the submenus at every depth.
    const std::function<void(MenuItem&)> setCaptions = [&](MenuItem& item) {
        if (item.TextId >= 0) item.Caption = LangText(item.TextId);
        for (int i = 0; i < item.Count(); ++i)
            setCaptions(*item.Items(i));
    };
    setCaptions(m.RightMenu);
    // The checked state of menuRotate stands for the orientation: text 34 when it is checked, 35
    // otherwise.
    m.menuAxisLocked->Caption = LangText(m.menuRotate->Checked() ? 34 : 35);
    // Monitor 2, for example, gets text 90 followed by a space and "2" in quotation marks.
    for (const RadioRow<int>& r : m.Monitors.Rows())
        r.item->Caption = LangText(90) + QStringLiteral(" \"%1\"").arg(r.value);
    const QString custom = LangText(128) + QStringLiteral(": ");
    m.menuCustomUnits->Caption =
        custom + c.CustomUnit.UnitName + QStringLiteral(" [") + c.CustomUnit.UnitAbbr + "]";
    // A custom resolution of 150 reads as text 128, a colon, 150 and then text 56.
    m.menuCustomResolution->Caption = custom + QString::number(c.CustomResolution) + " " + LangText(56);
    // The same number can mean pixels or a percentage; CustomSizeInPixels decides which unit
    // follows it.
    m.menuCustomSize->Caption = custom + QString::number(c.CustomSize) + " " +
                                (c.CustomSizeInPixels ? LangText(59) : QStringLiteral("%"));
    m.menuCustomTransparency->Caption = custom + QString::number(c.CustomTransparency) + QStringLiteral(" %");
    // Fixed English captions: the site and the host it opens.
    m.menuSiteOnline->Caption = QStringLiteral("Scalimo Online (%1)").arg(QUrl(ProductSite()).host());
    m.menuSiteMirror->Caption = QStringLiteral("Scalimo Mirror (%1)").arg(QUrl(ProductMirrorSite()).host());
    m.menuFennickOnline->Caption = QStringLiteral("Fennick Online (%1)").arg(QUrl(MakerSite()).host());

    setCaptions(m.TrayMenu);

    // Only the visibility changes: a hidden option keeps its checked state. menuAdvanced is not in
    // the list, so it stays reachable for switching the others back on.
    const bool advanced = m.menuAdvanced->Checked();
    // Visible is overwritten in both directions, so another reason for hiding one of these items
    // has to be applied after this call, or the item reappears.
    for (MenuItem* item :
         {m.menuStickToMouse, m.menuDoubleClick, m.menuMultiMon, m.menuCustomUnits, m.menuCustomResolution,
          m.menuPosition, m.menuNoOffset, m.menuPrecise, m.menuShowInfo, m.MenuEmbossed, m.menuHideLogo,
          m.menuCustomize, m.menuAutostart, m.menuSaveSettingsOnExit})
        item->Visible = advanced;
}
