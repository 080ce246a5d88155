// The settings file: read once at start-up into the menu items and the module
// state, written back at exit.
#include "app/IniFile.h"
#include "app/Product.h"
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "services/unitDialog.h"

#include <QFileInfo>

namespace {

const QString Behavior = QStringLiteral("Behavior"), Display = QStringLiteral("Display"),
              Internal = QStringLiteral("Internal"), General = QStringLiteral("General"),
              Monitors = QStringLiteral("Monitors"), Custom = QStringLiteral("Custom");

// Value texts of a radio group, in the group's item order.
struct Choice {
    const char* text;
    TMenuItem* item;
};

void check(TMenuItem* item, bool on) { item->SetChecked(on); }

// Checks the item whose text matches exactly; otherwise the fallback.
void readChoice(const IniFile& ini, const QString& section, const QString& key, const QString& def,
                std::initializer_list<Choice> choices, TMenuItem* fallback) {
    const QString value = ini.ReadString(section, key, def);
    for (const Choice& c : choices)
        if (value == QLatin1String(c.text)) {
            c.item->SetChecked(true);
            return;
        }
    fallback->SetChecked(true);
}

QString checkedText(std::initializer_list<Choice> choices, const char* none) {
    for (const Choice& c : choices)
        if (c.item->Checked()) return QLatin1String(c.text);
    return QLatin1String(none);
}

} // namespace

QString TfrmRuler::SettingsFileName() const {
    const QFileInfo exe(m_exePath);
    return exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
}

void TfrmRuler::ReadSettings() {
    const QString path = SettingsFileName();
    m_settingsExisted = QFileInfo::exists(path);
    const IniFile ini(path);

    check(menuStickToMouse, ini.ReadBool(Behavior, "StickToMouse", false));
    check(menuAxisLocked, ini.ReadBool(Behavior, "AxisLocked", false));
    check(menuBoundToScreen, ini.ReadBool(Behavior, "BoundToScreen", true));
    readChoice(ini, Behavior, "DoubleClick", "LockAxis",
               {{"LockAxis", menuDoubleLock},
                {"Resize", menuDoubleResize},
                {"Rotate", menuDoubleRotate},
                {"Scale&Hints", menuDoubleScale},
                {"Precise", menuDoublePrecise},
                {"PreciseLock", menuDoublePreciseLock},
                {"NextMonitor", menuDoubleNext},
                {"Customize", menuDoubleCustomize}},
               menuDoubleRotate);

    check(menuScaleShow, ini.ReadBool(Display, "Scale", false));
    readChoice(ini, Display, "Units", "px", {{"in", menuIN}, {"cm", menuCM}, {"?", menuCustomUnits}}, menuPixels);
    menuResolution->Enabled = !menuPixels->Checked();
    readChoice(ini, Display, "Resolution", "72dpi",
               {{"72dpi", menu72dpi},
                {"200dpi", menu200dpi},
                {"300dpi", menu300dpi},
                {"600dpi", menu600dpi},
                {"1200dpi", menu1200dpi},
                {"?", menuCustomResolution}},
               menu72dpi);
    const bool up = ini.ReadBool(Display, "ScaleUp", true);
    check(menuUp, up);
    check(menuDown, !up);
    const bool right = ini.ReadBool(Display, "ScaleRight", true);
    check(menuRight, right);
    check(menuLeft, !right);
    check(menuNoOffset, ini.ReadBool(Display, "NoOffset", false));
    check(menuPreciseShow, ini.ReadBool(Display, "PMTShow", false));
    check(menuPreciseLock, ini.ReadBool(Display, "PMTLocked", false));
    readChoice(ini, Display, "PMTSize", "Small",
               {{"Small", menuPreciseSmall}, {"Medium", menuPreciseMedium}, {"Large", menuPreciseLarge}},
               menuPreciseSmall);
    readChoice(ini, Display, "PMTZoomLevel", "5x",
               {{"5x", menuZoom5X}, {"10x", menuZoom10X}, {"15x", menuZoom15X}}, menuZoom5X);
    check(menuPreciseTransparency, ini.ReadBool(Display, "PMTTransparency", false));
    check(menuPreciseMinimize, ini.ReadBool(Display, "PMTMinimize", true));
    readChoice(ini, Display, "Size", "75%", {{"75%", menu075Size}, {"50%", menu050Size}, {"?", menuCustomSize}},
               menuFullSize);
    const bool rotated = ini.ReadBool(Display, "Rotate", false);
    check(menuRotate, rotated);
    menuUp->Enabled = menuDown->Enabled = !rotated;
    menuRight->Enabled = menuLeft->Enabled = rotated;
    readChoice(ini, Display, "Transparency", "20%",
               {{"5%", Menu5Percent},
                {"10%", Menu10Percent},
                {"15%", Menu15Percent},
                {"20%", Menu20Percent},
                {"30%", Menu30Percent},
                {"40%", Menu40Percent},
                {"50%", Menu50Percent},
                {"?", menuCustomTransparency}},
               MenuOpaque);
    int color = ini.ReadInteger(Display, "Color", 0);
    if (color < 0 || color > 15) color = 0;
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
    menuAnyLangClick(lang >= 0 && lang < LanguageItems.size() ? LanguageItems[lang] : menuEN);
    check(menuAdvanced, ini.ReadBool(General, "ShowAdvanced", true));
    check(menuAutostart, ini.ReadBool(General, "AutoStart", false));
    check(menuStartupCheck, ini.ReadBool(General, "StartupCheck", true));

    MonitorCount = std::clamp(ini.ReadInteger(Monitors, "Count", 1), 1, 4);
    ManualCfg = ini.ReadBool(Monitors, "ManualCfg", false);
    if (ManualCfg) {
        for (int i = 0; i < 4; ++i) {
            const QString m = QStringLiteral("M%1").arg(i + 1);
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
    ShowMonitorMenuItems();
    SelectActiveMonitor(ini.ReadInteger(Monitors, "ActiveMon", 1));

    // Custom values are used as the custom-settings dialog would leave them.
    CustomUnit.UnitName = ini.ReadString(Custom, "UnitName", "Kilometers");
    CustomUnit.UnitAbbr = ini.ReadString(Custom, "UnitAbbr", "km");
    CustomUnit.UTMNumerator = ini.ReadFloat(Custom, "UTMNumerator", 1000);
    CustomUnit.UTMDenominator = ini.ReadFloat(Custom, "UTMDenominator", 1);
    CustomUnit.MagNumerator = ini.ReadFloat(Custom, "MagNumerator", 1);
    CustomUnit.MagDenominator = ini.ReadFloat(Custom, "MagDenominator", 100000);
    CustomUnit = ClampScaleUnit(CustomUnit);
    CustomResolution = ClampCustomResolution(ini.ReadInteger(Custom, "Resolution", 150));
    CustomSize = std::clamp(ini.ReadInteger(Custom, "Size", 640), 1, 32767);
    CustomSizeInPixels = ini.ReadBool(Custom, "SizePx", true);
    CustomTransparency = std::clamp(ini.ReadInteger(Custom, "Transparency", 60), 0, 80);
    ColorSchemes[CustomColorScheme].Highlight = TColor32(ini.ReadInteger(Custom, "Highlight", -1));
    ColorSchemes[CustomColorScheme].Shadow = TColor32(ini.ReadInteger(Custom, "Shadow", -16777216));

    check(menuSaveSettingsOnExit, ini.ReadBool(General, "SaveSettingsOnExit", true));
    check(menuHideLogo, ini.ReadBool(Display, "HideLogo", false));
}

bool TfrmRuler::WriteSettings() {
    IniFile ini(SettingsFileName());
    if (menuSaveSettingsOnExit->Checked()) {
        ini.WriteBool(Behavior, "StickToMouse", menuStickToMouse->Checked());
        ini.WriteBool(Behavior, "AxisLocked", menuAxisLocked->Checked());
        ini.WriteBool(Behavior, "BoundToScreen", menuBoundToScreen->Checked());
        ini.WriteString(Behavior, "DoubleClick",
                        checkedText({{"LockAxis", menuDoubleLock},
                                     {"Resize", menuDoubleResize},
                                     {"Rotate", menuDoubleRotate},
                                     {"Scale&Hints", menuDoubleScale},
                                     {"Precise", menuDoublePrecise},
                                     {"PreciseLock", menuDoublePreciseLock},
                                     {"NextMonitor", menuDoubleNext},
                                     {"Customize", menuDoubleCustomize}},
                                    "Rotate"));
        ini.WriteString(Display, "Size",
                        checkedText({{"100%", menuFullSize}, {"75%", menu075Size}, {"50%", menu050Size},
                                     {"?", menuCustomSize}},
                                    "100%"));
        ini.WriteBool(Display, "Rotate", menuRotate->Checked());
        ini.WriteBool(Display, "Scale", menuScaleShow->Checked());
        ini.WriteString(Display, "Units",
                        checkedText({{"px", menuPixels}, {"in", menuIN}, {"cm", menuCM}, {"?", menuCustomUnits}},
                                    "px"));
        ini.WriteString(Display, "Resolution",
                        checkedText({{"72dpi", menu72dpi},
                                     {"200dpi", menu200dpi},
                                     {"300dpi", menu300dpi},
                                     {"600dpi", menu600dpi},
                                     {"1200dpi", menu1200dpi},
                                     {"?", menuCustomResolution}},
                                    "72dpi"));
        ini.WriteBool(Display, "ScaleUp", menuUp->Checked());
        ini.WriteBool(Display, "ScaleRight", menuRight->Checked());
        ini.WriteBool(Display, "NoOffset", menuNoOffset->Checked());
        ini.WriteBool(Display, "PMTShow", menuPreciseShow->Checked());
        ini.WriteBool(Display, "PMTLocked", menuPreciseLock->Checked());
        ini.WriteString(Display, "PMTSize",
                        checkedText({{"Small", menuPreciseSmall},
                                     {"Medium", menuPreciseMedium},
                                     {"Large", menuPreciseLarge}},
                                    "Small"));
        ini.WriteString(Display, "PMTZoomLevel",
                        checkedText({{"5x", menuZoom5X}, {"10x", menuZoom10X}, {"15x", menuZoom15X}}, "5x"));
        ini.WriteBool(Display, "PMTTransparency", menuPreciseTransparency->Checked());
        ini.WriteBool(Display, "PMTMinimize", menuPreciseMinimize->Checked());
        ini.WriteString(Display, "Transparency",
                        checkedText({{"0%", MenuOpaque},
                                     {"5%", Menu5Percent},
                                     {"10%", Menu10Percent},
                                     {"15%", Menu15Percent},
                                     {"20%", Menu20Percent},
                                     {"30%", Menu30Percent},
                                     {"40%", Menu40Percent},
                                     {"50%", Menu50Percent},
                                     {"?", menuCustomTransparency}},
                                    "20%"));
        int color = 0;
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
        int active = 1;
        if (menuMonitor2->Checked()) active = 2;
        else if (menuMonitor3->Checked()) active = 3;
        else if (menuMonitor4->Checked()) active = 4;
        ini.WriteInteger(Monitors, "ActiveMon", active);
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
