#pragma once

#include "lang/Languages.h"
#include "model/Geometry.h"
#include "model/MenuItem.h"
#include "model/RadioGroup.h"
#include "render/ScaleModel.h"

#include <QIcon>
#include <QList>
#include <QVector>

enum class DoubleClickAction {
    LockAxis,
    Resize,
    Rotate,
    ScaleAndHints,
    Precise,
    PreciseLock,
    NextMonitor,
    Customize
};
enum class ZoomSize { Small, Medium, Large };

// Window alphas of transparency rows: no transparency; 20 %, the row
// checked at first; the custom row (its level is a value of its own).
inline constexpr int OpaqueAlpha = 255, DefaultAlpha = 204, CustomAlpha = -1;

// Two check items of which exactly one is checked, stored as one bool: true
// means the first. Used for the scale's sides.
struct PairGroup {
    MenuItem* first = nullptr;
    MenuItem* second = nullptr;

    void Check(bool firstOn) const {
        first->SetChecked(firstOn);
        second->SetChecked(!firstOn);
    }
};

// The ruler's popup menu and the tray menu: every option of the program is
// the checked state of one of these items. The tree is built here without
// handlers; the ruler window binds them. Captions come from each item's text
// id (see ApplyCaptions).
class RulerMenu {
  public:
    RulerMenu();
    RulerMenu(const RulerMenu&) = delete;
    RulerMenu& operator=(const RulerMenu&) = delete;

    MenuItem RightMenu{QStringLiteral("RightMenu"), ItemKind::Submenu};
    MenuItem TrayMenu{QStringLiteral("TrayMenu"), ItemKind::Submenu};

    // The radio groups, each one table (see RadioGroup), with the value of
    // the row that a stored text outside the table selects.
    RadioGroup<DoubleClickAction> DoubleClick{DoubleClickAction::Rotate};
    RadioGroup<int> Monitors{1};
    RadioGroup<UnitChoice> Units{UnitChoice::Pixels};
    RadioGroup<int> Resolutions{72}; // dots per inch, or CustomDpi
    RadioGroup<ZoomSize> PreciseSizes{ZoomSize::Small};
    RadioGroup<int> Zooms{5}; // zoom factor
    RadioGroup<SizeChoice> Sizes{SizeChoice::Full};
    RadioGroup<int> Transparencies{OpaqueAlpha}; // window alpha, or CustomAlpha
    PairGroup ScaleUpDown, ScaleRightLeft;

    MenuItem *menuStickToMouse, *menuAxisLocked, *menuBoundToScreen;
    MenuItem *menuDoubleClick, *menuDoubleLock, *menuDoubleResize, *menuDoubleRotate, *menuDoubleScale,
        *menuDoublePrecise, *menuDoublePreciseLock, *menuDoubleNext, *menuDoubleCustomize;
    MenuItem *menuMultiMon, *menuMonitor1, *menuMonitor2, *menuMonitor3, *menuMonitor4, *menuManualSeparator,
        *menuManualConfig, *menuReset;
    MenuItem *menuDragToCenter, *menuMinimize, *menuMagnifier;
    MenuItem *menuDrawScale, *menuScaleShow, *menuUnits, *menuPixels, *menuCM, *menuIN, *menuCustomUnits;
    MenuItem *menuResolution, *menu72dpi, *menu200dpi, *menu300dpi, *menu600dpi, *menu1200dpi,
        *menuCustomResolution;
    MenuItem *menuPosition, *menuUp, *menuDown, *menuRight, *menuLeft, *menuNoOffset;
    MenuItem *menuPrecise, *menuPreciseShow, *menuPreciseLock, *menuPreciseSize, *menuPreciseSmall,
        *menuPreciseMedium, *menuPreciseLarge, *menuPreciseZoom, *menuZoom5X, *menuZoom10X, *menuZoom15X,
        *menuPreciseTransparency, *menuPreciseMinimize;
    MenuItem *menuSize, *menuFullSize, *menu075Size, *menu050Size, *menuCustomSize, *menuRotate;
    MenuItem *menuTransparency, *MenuOpaque, *Menu5Percent, *Menu10Percent, *Menu15Percent, *Menu20Percent,
        *Menu30Percent, *Menu40Percent, *Menu50Percent, *menuCustomTransparency;
    MenuItem* menuColorSubmenu;
    MenuItem *menuShowInfo, *menuInfoScale, *menuInfoMouse, *menuInfoRGB, *menuInfoHints;
    MenuItem *MenuEmbossed, *menuHideLogo, *menuAdvanced, *menuCustomize;
    MenuItem *menuLanguage, *menuEN, *menuLangSeparator, *N9, *menuMore;
    MenuItem *menuAutostart, *menuSaveSettingsOnExit, *menuHelp;
    MenuItem *menuBrowse, *menuStartupCheck, *menuCheckNow, *menuSiteOnline, *menuSiteMirror,
        *menuFennickOnline;
    MenuItem *menuSupport, *menuQuestion, *menuComments, *menuBug, *menuAbout, *menuExit;
    MenuItem *menuTrayRestore, *MenuTrayExit;

    QVector<MenuItem*> ColorItems;    // one per colour scheme; the current one is disabled
    QVector<MenuItem*> LanguageItems; // one per loaded language file, in load order
    QList<QIcon> LanguageIcons;       // the flags: ImageIndex BuiltInMenuImages + i is the i-th

    // Adds the loaded languages' items (with their flags) to the Language
    // submenu. Called once, after the language files are loaded.
    void BuildLanguageMenu();
    // Checks a language's item (menuEN or one of LanguageItems), makes it the
    // language in use and shows its flag on the submenu. Returns false for an
    // item that is no language.
    bool SelectLanguage(MenuItem* item);
    // The language in use, which SelectLanguage sets.
    LanguageState Language;

    // Index of the colour scheme in use: the disabled item of ColorItems.
    int CurrentColorIndex() const;
    void SelectColor(int index); // out of range selects 0

    // Checks the transparency row of its own, disables it and enables the
    // others, and shows its picture on the submenu; with no row checked, 20 %.
    // Returns the window alpha (CustomAlpha for the custom row).
    int ApplyTransparencyChoice();

    // Number 1-4 of the checked monitor item; 1 when none of 2-4 is checked.
    int ActiveMonitorNumber() const;
};

// Every caption in the current language: items with a text id, then the
// captions composed from values. Advanced items are hidden while "Show
// Advanced Options" is off.
struct CustomValues;
void ApplyCaptions(RulerMenu& m, const CustomValues& custom);
