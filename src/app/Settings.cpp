// The settings file: read once at start-up into the menu items and the module
// state, written back at exit.
#include "app/IniFile.h"
#include "app/Product.h"
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "services/unitDialog.h"

#include <QFileInfo>
#include <vector>

namespace {

// Maps the ruler's state to the sections and keys of an INI file beside the executable, in both
// directions. ReadSettings sets the menu items first, then language, monitor layout and custom
// values, limiting several numbers to a range on the way; WriteSettings takes the same keys back
// from the menu items and members. Each radio group has one table, a RadioKey built from the
// ruler's items, which reading and writing share so that their texts cannot drift apart. Most keys
// are written only while saving on exit is switched on; four General keys are written every time.
const QString Behavior = QStringLiteral("Behavior"), Display = QStringLiteral("Display"),
              Internal = QStringLiteral("Internal"), General = QStringLiteral("General"),
              Monitors = QStringLiteral("Monitors"), Custom = QStringLiteral("Custom");

// A radio group stored as one of its value texts. Reading an unknown text
// checks the fallback item; writing takes the checked item's text (the
// fallback's when none is checked).
struct Choice {
    // Points to a string literal in the tables below, so it stays valid. These texts stand in
    // users' files: changing one makes the values already stored unknown to readChoice.
    const char* text;
    TMenuItem* item;
};
struct RadioKey {
    QString section;
    const char* key;
    // Used when the key is missing, which is not the same case as an unknown text: a missing Size
    // gives 75%, an unknown one gives the fallback, menuFullSize.
    const char* def;
    std::vector<Choice> choices;
    TMenuItem* fallback;
};

void check(TMenuItem* item, bool on) { item->SetChecked(on); }

// Compares exactly, including case, and checks the first match. It sets one check and does not
// itself clear the other items of the group.
void readChoice(const IniFile& ini, const RadioKey& k) {
    const QString value = ini.ReadString(k.section, QLatin1String(k.key), QLatin1String(k.def));
    for (const Choice& c : k.choices)
        if (value == QLatin1String(c.text)) {
            c.item->SetChecked(true);
            return;
        }
    k.fallback->SetChecked(true);
}

// Goes by table order, so should two items be checked, the earlier entry is the one stored.
void writeChoice(IniFile& ini, const RadioKey& k) {
    const Choice* chosen = nullptr;
    for (const Choice& c : k.choices)
        if (c.item->Checked()) {
            chosen = &c;
            break;
        }
    // Reached with nothing chosen, this finds the fallback's entry for its text. The key's def is
    // the last resort, used when the fallback item is not among the choices.
    for (const Choice& c : k.choices)
        if (!chosen && c.item == k.fallback) chosen = &c;
    ini.WriteString(k.section, QLatin1String(k.key), QLatin1String(chosen ? chosen->text : k.def));
}

} // namespace

namespace {
// A missing key leads to LockAxis, an unknown text to menuDoubleRotate. The table is built anew on
// each call from the ruler's item pointers, so the menu items have to exist before settings are
// read or written.
RadioKey doubleClickKey(const TfrmRuler& r) {
    return {Behavior, "DoubleClick", "LockAxis",
            {{"LockAxis", r.menuDoubleLock},
             {"Resize", r.menuDoubleResize},
             {"Rotate", r.menuDoubleRotate},
             {"Scale&Hints", r.menuDoubleScale},
             {"Precise", r.menuDoublePrecise},
             {"PreciseLock", r.menuDoublePreciseLock},
             {"NextMonitor", r.menuDoubleNext},
             {"Customize", r.menuDoubleCustomize}},
            r.menuDoubleRotate};
}
// The text "?" selects the custom item. The number that belongs to it is kept apart, under Size in
// the Custom section; units, resolution and transparency work the same way.
RadioKey sizeKey(const TfrmRuler& r) {
    return {Display, "Size", "75%",
            {{"100%", r.menuFullSize}, {"75%", r.menu075Size}, {"50%", r.menu050Size}, {"?", r.menuCustomSize}},
            r.menuFullSize};
}
RadioKey unitsKey(const TfrmRuler& r) {
    return {Display, "Units", "px",
            {{"px", r.menuPixels}, {"in", r.menuIN}, {"cm", r.menuCM}, {"?", r.menuCustomUnits}},
            r.menuPixels};
}
// Default and fallback name the same item here, so a missing key and an unknown text both end at
// 72dpi.
RadioKey resolutionKey(const TfrmRuler& r) {
    return {Display, "Resolution", "72dpi",
            {{"72dpi", r.menu72dpi},
             {"200dpi", r.menu200dpi},
             {"300dpi", r.menu300dpi},
             {"600dpi", r.menu600dpi},
             {"1200dpi", r.menu1200dpi},
             {"?", r.menuCustomResolution}},
            r.menu72dpi};
}
RadioKey preciseSizeKey(const TfrmRuler& r) {
    return {Display, "PMTSize", "Small",
            {{"Small", r.menuPreciseSmall}, {"Medium", r.menuPreciseMedium}, {"Large", r.menuPreciseLarge}},
            r.menuPreciseSmall};
}
RadioKey zoomKey(const TfrmRuler& r) {
    return {Display, "PMTZoomLevel", "5x", {{"5x", r.menuZoom5X}, {"10x", r.menuZoom10X}, {"15x", r.menuZoom15X}},
            r.menuZoom5X};
}
// A missing key gives 20%, while a text that is not in the table, such as "25%", gives MenuOpaque,
// the 0% entry.
RadioKey transparencyKey(const TfrmRuler& r) {
    return {Display, "Transparency", "20%",
            {{"0%", r.MenuOpaque},
             {"5%", r.Menu5Percent},
             {"10%", r.Menu10Percent},
             {"15%", r.Menu15Percent},
             {"20%", r.Menu20Percent},
             {"30%", r.Menu30Percent},
             {"40%", r.Menu40Percent},
             {"50%", r.Menu50Percent},
             {"?", r.menuCustomTransparency}},
            r.MenuOpaque};
}
} // namespace

// Drops the last suffix only and stays in the executable's folder: /opt/tools/ruler.v2.exe gives
// /opt/tools/ruler.v2.ini. A name without a suffix just gets .ini added.
QString TfrmRuler::SettingsFileName() const {
    const QFileInfo exe(m_exePath);
    return exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
}

// Works directly on the menu items, so they must have been created before. A key that is missing
// takes the default given in its call, which is also how a first start without a file gets its
// values.
void TfrmRuler::ReadSettings() {
    const QString path = SettingsFileName();
    // Recorded before anything is read, so it tells whether this start found a file, whatever
    // WriteSettings creates later.
    m_settingsExisted = QFileInfo::exists(path);
    const IniFile ini(path);

    check(menuStickToMouse, ini.ReadBool(Behavior, "StickToMouse", false));
    check(menuAxisLocked, ini.ReadBool(Behavior, "AxisLocked", false));
    check(menuBoundToScreen, ini.ReadBool(Behavior, "BoundToScreen", true));
    readChoice(ini, doubleClickKey(*this));

    check(menuScaleShow, ini.ReadBool(Display, "Scale", false));
    readChoice(ini, unitsKey(*this));
    // Depends on the unit just read: the resolution menu is disabled while the unit is pixels, so
    // this line has to follow the units.
    menuResolution->Enabled = !menuPixels->Checked();
    readChoice(ini, resolutionKey(*this));
    // One stored flag drives two opposite items. WriteSettings looks at menuUp alone, so the two
    // must stay opposite; the same goes for menuRight and menuLeft below.
    const bool up = ini.ReadBool(Display, "ScaleUp", true);
    check(menuUp, up);
    check(menuDown, !up);
    const bool right = ini.ReadBool(Display, "ScaleRight", true);
    check(menuRight, right);
    check(menuLeft, !right);
    check(menuNoOffset, ini.ReadBool(Display, "NoOffset", false));
    check(menuPreciseShow, ini.ReadBool(Display, "PMTShow", false));
    check(menuPreciseLock, ini.ReadBool(Display, "PMTLocked", false));
    readChoice(ini, preciseSizeKey(*this));
    readChoice(ini, zoomKey(*this));
    check(menuPreciseTransparency, ini.ReadBool(Display, "PMTTransparency", false));
    check(menuPreciseMinimize, ini.ReadBool(Display, "PMTMinimize", true));
    readChoice(ini, sizeKey(*this));
    const bool rotated = ini.ReadBool(Display, "Rotate", false);
    check(menuRotate, rotated);
    // Unrotated, the ruler offers up and down; rotated, right and left. The pair that does not
    // apply is disabled but keeps its check, so its choice survives a rotation and is still saved.
    menuUp->Enabled = menuDown->Enabled = !rotated;
    menuRight->Enabled = menuLeft->Enabled = rotated;
    readChoice(ini, transparencyKey(*this));
    int color = ini.ReadInteger(Display, "Color", 0);
    if (color < 0 || color > 15) color = 0;
    // The chosen colour is marked by being the disabled item, not by a check: 7 disables item 7
    // and enables the others. WriteSettings finds the colour again by that mark.
    for (int i = 0; i < ColorItems.size(); ++i) ColorItems[i]->Enabled = i != color;
    check(menuInfoScale, ini.ReadBool(Display, "ShowUnitsAndRes", true));
    check(menuInfoMouse, ini.ReadBool(Display, "ShowMouse", true));
    check(menuInfoRGB, ini.ReadBool(Display, "ShowRGB", true));
    check(menuInfoHints, ini.ReadBool(Display, "ShowHints", true));
    check(MenuEmbossed, ini.ReadBool(Display, "Embossed", true));
    // Without a tray icon a hidden ruler could not be brought back, so the
    // value is only kept and the ruler is shown.
    StoredMinimized = ini.ReadBool(Display, "Minimized", false);

    FirstRun = ini.ReadBool(Internal, "FirstRun", true);

    const int lang = LanguageIndexForSetting(ini.ReadString(General, "Language", "EN"));
    // Goes through the menu's own click handler, so start-up selects a language the same way the
    // user does. An index outside the list falls back to menuEN.
    menuAnyLangClick(lang >= 0 && lang < LanguageItems.size() ? LanguageItems[lang] : menuEN);
    check(menuAdvanced, ini.ReadBool(General, "ShowAdvanced", true));
    check(menuAutostart, ini.ReadBool(General, "AutoStart", false));
    check(menuStartupCheck, ini.ReadBool(General, "StartupCheck", true));

    // There are four monitor slots, so a stored 9 becomes 4 and a stored 0 becomes 1.
    MonitorCount = std::clamp(ini.ReadInteger(Monitors, "Count", 1), 1, 4);
    ManualCfg = ini.ReadBool(Monitors, "ManualCfg", false);
    // Stored areas count only in manual mode, and then all four are read whatever MonitorCount
    // says. Otherwise the M keys are ignored and the areas come from detection.
    if (ManualCfg) {
        for (int i = 0; i < 4; ++i) {
            const QString m = QStringLiteral("M%1").arg(i + 1);
            // The keys are built from the slot number, M1L to M4H. Missing ones give an area of
            // 640 by 480 at 0, 0.
            QRect r(ini.ReadInteger(Monitors, m + "L", 0), ini.ReadInteger(Monitors, m + "T", 0),
                    ini.ReadInteger(Monitors, m + "W", 640), ini.ReadInteger(Monitors, m + "H", 480));
            // A monitor needs an area: a zero or negative size takes the default.
            if (r.width() < 1) r.setWidth(640);
            if (r.height() < 1) r.setHeight(480);
            MonitorAreas[size_t(i)] = r;
        }
    } else {
        DetectMonitors();
    }
    // Count and areas must be settled by now, by hand or by detection, because the menu and the
    // active monitor are chosen from them.
    ShowMonitorMenuItems();
    SelectActiveMonitor(ini.ReadInteger(Monitors, "ActiveMon", 1));

    // Custom values are used as the custom-settings dialog would leave them.
    CustomUnit.UnitName = ini.ReadString(Custom, "UnitName", "Kilometers");
    CustomUnit.UnitAbbr = ini.ReadString(Custom, "UnitAbbr", "km");
    CustomUnit.UTMNumerator = ini.ReadFloat(Custom, "UTMNumerator", 1000);
    CustomUnit.UTMDenominator = ini.ReadFloat(Custom, "UTMDenominator", 1);
    CustomUnit.MagNumerator = ini.ReadFloat(Custom, "MagNumerator", 1);
    CustomUnit.MagDenominator = ini.ReadFloat(Custom, "MagDenominator", 100000);
    // Runs after all six members are read, since it takes the unit as a whole and replaces it with
    // the limited one.
    CustomUnit = ClampScaleUnit(CustomUnit);
    CustomResolution = ClampCustomResolution(ini.ReadInteger(Custom, "Resolution", 150));
    // One number serves both as pixels and as percent, told apart by CustomSizeInPixels, so this
    // range is wider than either field of the custom settings dialog. SizeFieldValue there
    // replaces a value its field cannot hold.
    CustomSize = std::clamp(ini.ReadInteger(Custom, "Size", 640), 1, 32767);
    CustomSizeInPixels = ini.ReadBool(Custom, "SizePx", true);
    CustomTransparency = std::clamp(ini.ReadInteger(Custom, "Transparency", 60), 0, 80);
    // Colours are stored as signed integers, so those with the top bit set look negative: -1 is
    // 0xFFFFFFFF and -16777216 is 0xFF000000. WriteSettings casts them back to int the same way.
    ColorSchemes[CustomColorScheme].Highlight = TColor32(ini.ReadInteger(Custom, "Highlight", -1));
    ColorSchemes[CustomColorScheme].Shadow = TColor32(ini.ReadInteger(Custom, "Shadow", -16777216));

    check(menuSaveSettingsOnExit, ini.ReadBool(General, "SaveSettingsOnExit", true));
    check(menuHideLogo, ini.ReadBool(Display, "HideLogo", false));
}

// Returns true when the file was saved. On false the user has already seen a message, so a caller
// need not report it again.
bool TfrmRuler::WriteSettings() {
    IniFile ini(SettingsFileName());
    // With saving switched off this block is skipped and only the four General keys after it are
    // set.
    if (menuSaveSettingsOnExit->Checked()) {
        ini.WriteBool(Behavior, "StickToMouse", menuStickToMouse->Checked());
        ini.WriteBool(Behavior, "AxisLocked", menuAxisLocked->Checked());
        ini.WriteBool(Behavior, "BoundToScreen", menuBoundToScreen->Checked());
        writeChoice(ini, doubleClickKey(*this));
        writeChoice(ini, sizeKey(*this));
        ini.WriteBool(Display, "Rotate", menuRotate->Checked());
        ini.WriteBool(Display, "Scale", menuScaleShow->Checked());
        writeChoice(ini, unitsKey(*this));
        writeChoice(ini, resolutionKey(*this));
        ini.WriteBool(Display, "ScaleUp", menuUp->Checked());
        ini.WriteBool(Display, "ScaleRight", menuRight->Checked());
        ini.WriteBool(Display, "NoOffset", menuNoOffset->Checked());
        ini.WriteBool(Display, "PMTShow", menuPreciseShow->Checked());
        ini.WriteBool(Display, "PMTLocked", menuPreciseLock->Checked());
        writeChoice(ini, preciseSizeKey(*this));
        writeChoice(ini, zoomKey(*this));
        ini.WriteBool(Display, "PMTTransparency", menuPreciseTransparency->Checked());
        ini.WriteBool(Display, "PMTMinimize", menuPreciseMinimize->Checked());
        writeChoice(ini, transparencyKey(*this));
        int color = 0;
        // Looks for the disabled item, the mark ReadSettings leaves on the chosen colour. If none
        // is disabled, colour 0 is stored.
        for (int i = 0; i < ColorItems.size(); ++i)
            if (!ColorItems[i]->Enabled) color = i;
        ini.WriteInteger(Display, "Color", color);
        ini.WriteBool(Display, "ShowUnitsAndRes", menuInfoScale->Checked());
        ini.WriteBool(Display, "ShowMouse", menuInfoMouse->Checked());
        ini.WriteBool(Display, "ShowRGB", menuInfoRGB->Checked());
        ini.WriteBool(Display, "ShowHints", menuInfoHints->Checked());
        ini.WriteBool(Display, "Embossed", MenuEmbossed->Checked());
        ini.WriteBool(Display, "HideLogo", menuHideLogo->Checked());
        ini.WriteBool(Display, "Minimized", TrayIconVisible);
        ini.WriteBool(Internal, "FirstRun", FirstRun);
        ini.WriteString(General, "Language", LanguageCode);
        ini.WriteInteger(Monitors, "Count", MonitorCount);
        ini.WriteBool(Monitors, "ManualCfg", ManualCfg);
        // Monitor 1 is the answer when none of the other three is checked, so menuMonitor1 needs
        // no test of its own.
        int active = 1;
        if (menuMonitor2->Checked()) active = 2;
        else if (menuMonitor3->Checked()) active = 3;
        else if (menuMonitor4->Checked()) active = 4;
        ini.WriteInteger(Monitors, "ActiveMon", active);
        // All four slots are written, also after detection. The next start reads them back only if
        // ManualCfg is set.
        for (int i = 0; i < 4; ++i) {
            const QString m = QStringLiteral("M%1").arg(i + 1);
            const QRect& r = MonitorAreas[size_t(i)];
            ini.WriteInteger(Monitors, m + "L", r.left());
            ini.WriteInteger(Monitors, m + "T", r.top());
            ini.WriteInteger(Monitors, m + "W", r.width());
            ini.WriteInteger(Monitors, m + "H", r.height());
        }
        ini.WriteString(Custom, "UnitName", CustomUnit.UnitName);
        ini.WriteString(Custom, "UnitAbbr", CustomUnit.UnitAbbr);
        ini.WriteFloat(Custom, "UTMNumerator", CustomUnit.UTMNumerator);
        ini.WriteFloat(Custom, "UTMDenominator", CustomUnit.UTMDenominator);
        ini.WriteFloat(Custom, "MagNumerator", CustomUnit.MagNumerator);
        ini.WriteFloat(Custom, "MagDenominator", CustomUnit.MagDenominator);
        ini.WriteInteger(Custom, "Resolution", CustomResolution);
        ini.WriteInteger(Custom, "Size", CustomSize);
        ini.WriteBool(Custom, "SizePx", CustomSizeInPixels);
        ini.WriteInteger(Custom, "Transparency", CustomTransparency);
        ini.WriteInteger(Custom, "Highlight", int(ColorSchemes[CustomColorScheme].Highlight));
        ini.WriteInteger(Custom, "Shadow", int(ColorSchemes[CustomColorScheme].Shadow));
    }
    ini.WriteBool(General, "ShowAdvanced", menuAdvanced->Checked());
    // Has to stay outside the block above: inside it, switching saving off would never reach the
    // file, and the next start would switch it on again.
    ini.WriteBool(General, "SaveSettingsOnExit", menuSaveSettingsOnExit->Checked());
    ini.WriteBool(General, "AutoStart", menuAutostart->Checked());
    ini.WriteBool(General, "StartupCheck", menuStartupCheck->Checked());

    // The whole file is replaced at once (temporary file, then rename), so a
    // failure leaves the previous file as it was.
    if (ini.Save()) return true;
    ShowMessageDialog(QString::fromLatin1(ProductName),
                      QStringLiteral("Unable to write to %1").arg(QFileInfo(SettingsFileName()).absoluteFilePath()),
                      {LangText(100)}, DialogIconError);
    return false;
}
