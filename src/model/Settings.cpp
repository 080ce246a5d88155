// The settings file: read once at start-up into the model, written back at
// exit.
#include "model/Settings.h"

#include "lang/Languages.h"
#include "model/ProgramFiles.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Behavior = QStringLiteral("Behavior"), Display = QStringLiteral("Display"),
              Internal = QStringLiteral("Internal"), General = QStringLiteral("General"),
              Monitors = QStringLiteral("Monitors"), Custom = QStringLiteral("Custom");
// Written after the others, and only on a desktop that has such a token.
const QString Wayland = QStringLiteral("Wayland");

// One key backed by the menu: a bool item, or a group of items that the
// group itself reads and writes.
struct MenuKey {
    const QString* section;
    const char* key;
    bool def;
    MenuItem* RulerMenu::*item;
    const SettingGroup& (*group)(const RulerMenu&);
};

template <auto Member> const SettingGroup& groupOf(const RulerMenu& m) {
    return m.*Member;
}

constexpr MenuItem* RulerMenu::*noItem = nullptr;

// The keys saved with "Save Settings on Exit", in the order a new file
// receives them; "Color" and "Minimized" come after them in Display.
const MenuKey SavedMenuKeys[] = {
    {&Behavior, "StickToMouse", false, &RulerMenu::menuStickToMouse, nullptr},
    {&Behavior, "AxisLocked", false, &RulerMenu::menuAxisLocked, nullptr},
    {&Behavior, "BoundToScreen", true, &RulerMenu::menuBoundToScreen, nullptr},
    {&Behavior, "DoubleClick", false, noItem, &groupOf<&RulerMenu::DoubleClick>},
    {&Display, "Size", false, noItem, &groupOf<&RulerMenu::Sizes>},
    {&Display, "Rotate", false, &RulerMenu::menuRotate, nullptr},
    {&Display, "Scale", false, &RulerMenu::menuScaleShow, nullptr},
    {&Display, "Units", false, noItem, &groupOf<&RulerMenu::Units>},
    {&Display, "Resolution", false, noItem, &groupOf<&RulerMenu::Resolutions>},
    {&Display, "ScaleUp", true, noItem, &groupOf<&RulerMenu::ScaleUpDown>},
    {&Display, "ScaleRight", true, noItem, &groupOf<&RulerMenu::ScaleRightLeft>},
    {&Display, "NoOffset", false, &RulerMenu::menuNoOffset, nullptr},
    {&Display, "PMTShow", false, &RulerMenu::menuPreciseShow, nullptr},
    {&Display, "PMTLocked", false, &RulerMenu::menuPreciseLock, nullptr},
    {&Display, "PMTSize", false, noItem, &groupOf<&RulerMenu::PreciseSizes>},
    {&Display, "PMTZoomLevel", false, noItem, &groupOf<&RulerMenu::Zooms>},
    {&Display, "PMTTransparency", false, &RulerMenu::menuPreciseTransparency, nullptr},
    {&Display, "PMTMinimize", true, &RulerMenu::menuPreciseMinimize, nullptr},
    {&Display, "Transparency", false, noItem, &groupOf<&RulerMenu::Transparencies>},
};
// After "Color", still in Display.
const MenuKey SavedInfoKeys[] = {
    {&Display, "ShowUnitsAndRes", true, &RulerMenu::menuInfoScale, nullptr},
    {&Display, "ShowMouse", true, &RulerMenu::menuInfoMouse, nullptr},
    {&Display, "ShowRGB", true, &RulerMenu::menuInfoRGB, nullptr},
    {&Display, "ShowHints", true, &RulerMenu::menuInfoHints, nullptr},
    {&Display, "Embossed", true, &RulerMenu::MenuEmbossed, nullptr},
    {&Display, "HideLogo", false, &RulerMenu::menuHideLogo, nullptr},
};
// Written at every exit.
const MenuKey AlwaysKeys[] = {
    {&General, "ShowAdvanced", true, &RulerMenu::menuAdvanced, nullptr},
    {&General, "SaveSettingsOnExit", true, &RulerMenu::menuSaveSettingsOnExit, nullptr},
    {&General, "AutoStart", false, &RulerMenu::menuAutostart, nullptr},
    {&General, "StartupCheck", true, &RulerMenu::menuStartupCheck, nullptr},
};

template <size_t N> void readKeys(RulerMenu& m, const IniFile& ini, const MenuKey (&keys)[N]) {
    for (const MenuKey& k : keys) {
        if (k.group)
            k.group(m).Read(ini);
        else
            (m.*k.item)->SetChecked(ini.ReadBool(*k.section, QLatin1String(k.key), k.def));
    }
}

template <size_t N> void writeKeys(const RulerMenu& m, IniFile& ini, const MenuKey (&keys)[N]) {
    for (const MenuKey& k : keys) {
        if (k.group)
            k.group(m).Write(ini);
        else
            ini.WriteBool(*k.section, QLatin1String(k.key), (m.*k.item)->Checked());
    }
}

QString monitorKey(int i, char field) {
    return QStringLiteral("M%1%2").arg(i + 1).arg(QLatin1Char(field));
}

} // namespace

QString SettingsFileName(const QString& exePath) {
    return LocateSettingsFile(exePath);
}

bool SettingsFileShowsScale(const QString& path) {
    return IniFile(path).ReadBool(Display, QStringLiteral("Scale"), false);
}

void ReadSettings(RulerModel& model, const IniFile& ini, const QVector<QRect>& detectedMonitors) {
    RulerMenu& m = model.menu;
    RulerState& s = model.state;

    readKeys(m, ini, SavedMenuKeys);
    readKeys(m, ini, SavedInfoKeys);
    // States that follow from what was read.
    m.menuResolution->Enabled = !m.menuPixels->Checked();
    const bool rotated = m.menuRotate->Checked();
    m.menuUp->Enabled = m.menuDown->Enabled = !rotated;
    m.menuRight->Enabled = m.menuLeft->Enabled = rotated;
    m.SelectColor(ini.ReadInteger(Display, "Color", 0));
    // Without a tray icon a hidden ruler could not be brought back, so the
    // value is only kept and the ruler is shown.
    s.StoredMinimized = ini.ReadBool(Display, "Minimized", false);

    s.FirstRun = ini.ReadBool(Internal, "FirstRun", true);
    // The screen-cast portal's permission from an earlier run (Wayland).
    desktop().setScreenCastToken(ini.ReadString(Wayland, "RestoreToken", QString()));

    // A stored choice stands; the first start takes the desktop's language.
    const int lang = ini.ValueExists(General, "Language")
                         ? LanguageIndexForSetting(ini.ReadString(General, "Language", "EN"))
                         : LanguageIndexForLocales(desktop().userLanguages());
    m.SelectLanguage(lang >= 0 && lang < m.LanguageItems.size() ? m.LanguageItems[lang] : m.menuEN);

    MonitorTable& t = s.Monitors;
    t.MonitorCount = std::clamp(ini.ReadInteger(Monitors, "Count", 1), 1, MonitorTable::MaxMonitors);
    t.ManualCfg = ini.ReadBool(Monitors, "ManualCfg", false);
    if (t.ManualCfg) {
        // Hand-entered values are kept as they stand; the geometry guards
        // where they are used.
        for (int i = 0; i < MonitorTable::MaxMonitors; ++i)
            t.MonitorAreas[size_t(i)] = {ini.ReadInteger(Monitors, monitorKey(i, 'L'), 0),
                                         ini.ReadInteger(Monitors, monitorKey(i, 'T'), 0),
                                         ini.ReadInteger(Monitors, monitorKey(i, 'W'), 640),
                                         ini.ReadInteger(Monitors, monitorKey(i, 'H'), 480)};
    } else {
        t.DetectMonitors(detectedMonitors);
    }
    model.ShowMonitorMenuItems();
    model.SelectActiveMonitor(ini.ReadInteger(Monitors, "ActiveMon", 1));

    // Custom values are used as the custom-settings dialog would leave them.
    CustomValues& c = s.Custom;
    c.CustomUnit.UnitName = ini.ReadString(Custom, "UnitName", "Kilometers");
    c.CustomUnit.UnitAbbr = ini.ReadString(Custom, "UnitAbbr", "km");
    // Written with the decimal separator of whoever saved them; read with
    // either a full stop or a comma.
    c.CustomUnit.UTMNumerator = ini.ReadFloat(Custom, "UTMNumerator", 1000);
    c.CustomUnit.UTMDenominator = ini.ReadFloat(Custom, "UTMDenominator", 1);
    c.CustomUnit.MagNumerator = ini.ReadFloat(Custom, "MagNumerator", 1);
    c.CustomUnit.MagDenominator = ini.ReadFloat(Custom, "MagDenominator", 100000);
    c.CustomUnit = ClampScaleUnit(c.CustomUnit);
    c.CustomResolution = ClampCustomResolution(ini.ReadInteger(Custom, "Resolution", 150));
    c.CustomSize = std::clamp(ini.ReadInteger(Custom, "Size", 640), 1, 32767);
    c.CustomSizeInPixels = ini.ReadBool(Custom, "SizePx", true);
    c.CustomTransparency = std::clamp(ini.ReadInteger(Custom, "Transparency", 60), 0, 80);
    s.ColorSchemes[CustomColorScheme].Highlight = TColor32(ini.ReadInteger(Custom, "Highlight", -1));
    s.ColorSchemes[CustomColorScheme].Shadow = TColor32(ini.ReadInteger(Custom, "Shadow", -16777216));

    readKeys(m, ini, AlwaysKeys);
    // The version check's default depends on how the program was installed.
    if (!ini.ValueExists(General, "StartupCheck")) m.menuStartupCheck->SetChecked(s.StartupCheckByDefault);
}

void WriteSettings(const RulerModel& model, IniFile& ini) {
    const RulerMenu& m = model.menu;
    const RulerState& s = model.state;
    if (m.menuSaveSettingsOnExit->Checked()) {
        writeKeys(m, ini, SavedMenuKeys);
        ini.WriteInteger(Display, "Color", m.CurrentColorIndex());
        writeKeys(m, ini, SavedInfoKeys);
        ini.WriteBool(Display, "Minimized", s.TrayIconVisible);
        ini.WriteBool(Internal, "FirstRun", s.FirstRun);
        ini.WriteString(General, "Language", LanguageCode);
        const MonitorTable& t = s.Monitors;
        ini.WriteInteger(Monitors, "Count", t.MonitorCount);
        ini.WriteBool(Monitors, "ManualCfg", t.ManualCfg);
        ini.WriteInteger(Monitors, "ActiveMon", m.ActiveMonitorNumber());
        for (int i = 0; i < MonitorTable::MaxMonitors; ++i) {
            const TMonitorArea& a = t.MonitorAreas[size_t(i)];
            ini.WriteInteger(Monitors, monitorKey(i, 'L'), a.Left);
            ini.WriteInteger(Monitors, monitorKey(i, 'T'), a.Top);
            ini.WriteInteger(Monitors, monitorKey(i, 'W'), a.Width);
            ini.WriteInteger(Monitors, monitorKey(i, 'H'), a.Height);
        }
        const CustomValues& c = s.Custom;
        ini.WriteString(Custom, "UnitName", c.CustomUnit.UnitName);
        ini.WriteString(Custom, "UnitAbbr", c.CustomUnit.UnitAbbr);
        ini.WriteFloat(Custom, "UTMNumerator", c.CustomUnit.UTMNumerator);
        ini.WriteFloat(Custom, "UTMDenominator", c.CustomUnit.UTMDenominator);
        ini.WriteFloat(Custom, "MagNumerator", c.CustomUnit.MagNumerator);
        ini.WriteFloat(Custom, "MagDenominator", c.CustomUnit.MagDenominator);
        ini.WriteInteger(Custom, "Resolution", c.CustomResolution);
        ini.WriteInteger(Custom, "Size", c.CustomSize);
        ini.WriteBool(Custom, "SizePx", c.CustomSizeInPixels);
        ini.WriteInteger(Custom, "Transparency", c.CustomTransparency);
        ini.WriteInteger(Custom, "Highlight", int(s.ColorSchemes[CustomColorScheme].Highlight));
        ini.WriteInteger(Custom, "Shadow", int(s.ColorSchemes[CustomColorScheme].Shadow));
    }
    writeKeys(m, ini, AlwaysKeys);
    if (const QString token = desktop().screenCastToken(); !token.isEmpty())
        ini.WriteString(Wayland, "RestoreToken", token);
}

std::optional<SettingsSaveError> SaveSettingsFile(const RulerModel& model, const QString& path) {
    // The folder of a settings file in the user's configuration folder may
    // not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    WriteSettings(model, ini);
    // The whole file is replaced at once (temporary file, then rename), so a
    // failure leaves the previous file as it was.
    const Result<void> saved = ini.Save();
    if (saved) return std::nullopt;
    return SettingsSaveError{QFileInfo(path).absoluteFilePath(), saved.error()};
}
