// The settings file: read once at start-up into the model, written back at
// exit.
#include "model/Settings.h"

#include "lang/Languages.h"
#include "model/ProgramFiles.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

namespace {

const QString Behavior = QStringLiteral("Behavior"), Display = QStringLiteral("Display"),
              Internal = QStringLiteral("Internal"), General = QStringLiteral("General"),
              Monitors = QStringLiteral("Monitors"), Custom = QStringLiteral("Custom"),
              Wayland = QStringLiteral("Wayland");

// A value of the settings file; its type chooses how it is read and written.
using Value = std::variant<bool, int, double, QString>;

// What reading one row may need beside its value.
struct Reading {
    RulerModel& model;
    const QVector<QRect>& detectedMonitors;
    bool stored = false;   // the key is in the file
    int activeMonitor = 1; // chosen once the monitor table is complete
};

// Where a row's value lives: get gives the value to write, set takes the
// value read.
struct Access {
    Value (*get)(const RulerModel&);
    void (*set)(Reading&, const Value&);
};

// Limits a read number is clamped into (a float that is no finite number
// takes the row's default).
struct Bounds {
    double min, max;
};

enum class Written {
    WithSave,  // only while "Save Settings on Exit" is checked
    Always,    // at every exit
    WhenThere, // at every exit, unless the value is empty
};

// One key of the settings file. (The section is a pointer: GCC 12 leaves
// a static array of these zero when the member is a reference.)
struct Setting {
    const QString* section;
    const char* key;
    Value def; // when the key is missing or unreadable
    Access access;
    Written written = Written::WithSave;
    std::optional<Bounds> bounds = std::nullopt;
};

template <MenuItem* RulerMenu::*Item> constexpr Access checked() {
    return {[](const RulerModel& m) -> Value { return (m.menu.*Item)->Checked(); },
            [](Reading& r, const Value& v) { (r.model.menu.*Item)->SetChecked(std::get<bool>(v)); }};
}
template <auto Group> constexpr Access radio() {
    return {[](const RulerModel& m) -> Value { return (m.menu.*Group).Text(); },
            [](Reading& r, const Value& v) { (r.model.menu.*Group).Select(std::get<QString>(v)); }};
}
template <PairGroup RulerMenu::*Pair> constexpr Access pair() {
    return {[](const RulerModel& m) -> Value { return (m.menu.*Pair).first->Checked(); },
            [](Reading& r, const Value& v) { (r.model.menu.*Pair).Check(std::get<bool>(v)); }};
}
template <auto Field> constexpr Access custom() {
    return {[](const RulerModel& m) -> Value { return m.state.Custom.*Field; },
            [](Reading& r, const Value& v) {
                using T = std::remove_cvref_t<decltype(r.model.state.Custom.*Field)>;
                r.model.state.Custom.*Field = std::get<T>(v);
            }};
}
template <auto Field> constexpr Access unit() {
    return {[](const RulerModel& m) -> Value { return m.state.Custom.CustomUnit.*Field; },
            [](Reading& r, const Value& v) {
                using T = std::remove_cvref_t<decltype(r.model.state.Custom.CustomUnit.*Field)>;
                r.model.state.Custom.CustomUnit.*Field = std::get<T>(v);
            }};
}
// A row of the monitor table: taken only when the table was entered by hand.
template <int Monitor, int TMonitorArea::*Field> constexpr Access area() {
    return {
        [](const RulerModel& m) -> Value { return m.state.Monitors.MonitorAreas[size_t(Monitor)].*Field; },
        [](Reading& r, const Value& v) {
            MonitorTable& t = r.model.state.Monitors;
            if (t.ManualCfg) t.MonitorAreas[size_t(Monitor)].*Field = std::get<int>(v);
        }};
}
template <TColor32 TColorScheme::*Field> constexpr Access customColor() {
    return {[](const RulerModel& m) -> Value { return int(m.state.ColorSchemes[CustomColorScheme].*Field); },
            [](Reading& r, const Value& v) {
                r.model.state.ColorSchemes[CustomColorScheme].*Field = TColor32(std::get<int>(v));
            }};
}

const Access Color = {[](const RulerModel& m) -> Value { return m.menu.CurrentColorIndex(); },
                      [](Reading& r, const Value& v) { r.model.menu.SelectColor(std::get<int>(v)); }};
// Without a tray icon a hidden ruler could not be brought back, so the value
// read is only kept and the ruler is shown.
const Access Minimized = {
    [](const RulerModel& m) -> Value { return m.state.TrayIconVisible; },
    [](Reading& r, const Value& v) { r.model.state.StoredMinimized = std::get<bool>(v); }};
const Access FirstRun = {[](const RulerModel& m) -> Value { return m.state.FirstRun; },
                         [](Reading& r, const Value& v) { r.model.state.FirstRun = std::get<bool>(v); }};
// A stored choice stands; the first start takes the desktop's language.
const Access Language = {
    [](const RulerModel& model) -> Value { return model.menu.Language.Code; },
    [](Reading& r, const Value& v) {
        RulerMenu& m = r.model.menu;
        const int lang = r.stored ? LanguageIndexForSetting(std::get<QString>(v))
                                  : LanguageIndexForLocales(desktop().userLanguages());
        m.SelectLanguage(lang >= 0 && lang < m.LanguageItems.size() ? m.LanguageItems[lang] : m.menuEN);
    }};
const Access MonitorCount = {
    [](const RulerModel& m) -> Value { return m.state.Monitors.MonitorCount; },
    [](Reading& r, const Value& v) { r.model.state.Monitors.MonitorCount = std::get<int>(v); }};
// Unless the table was entered by hand it is the desktop's. Hand-entered
// values are kept as they stand; the geometry guards where they are used.
const Access ManualCfg = {[](const RulerModel& m) -> Value { return m.state.Monitors.ManualCfg; },
                          [](Reading& r, const Value& v) {
                              MonitorTable& t = r.model.state.Monitors;
                              t.ManualCfg = std::get<bool>(v);
                              if (!t.ManualCfg) t.DetectMonitors(r.detectedMonitors);
                          }};
// It names a row of the table, which is read after it: selected at the end.
const Access ActiveMon = {[](const RulerModel& m) -> Value { return m.menu.ActiveMonitorNumber(); },
                          [](Reading& r, const Value& v) { r.activeMonitor = std::get<int>(v); }};
// The version check's default depends on how the program was installed.
const Access StartupCheck = {[](const RulerModel& m) -> Value { return m.menu.menuStartupCheck->Checked(); },
                             [](Reading& r, const Value& v) {
                                 r.model.menu.menuStartupCheck->SetChecked(
                                     r.stored ? std::get<bool>(v) : r.model.state.StartupCheckByDefault);
                             }};
// The screen-cast portal's permission from an earlier run (Wayland).
const Access RestoreToken = {
    [](const RulerModel& model) -> Value { return model.state.ScreenCastToken; },
    [](Reading& r, const Value& v) { r.model.state.ScreenCastToken = std::get<QString>(v); }};

const CustomValues CustomDefaults;
const TScaleUnit& UnitDefaults = CustomDefaults.CustomUnit;

// Every key of the settings file, in the order a new file receives them.
// Values are read in the same order.
const Setting Settings[] = {
    {&Behavior, "StickToMouse", false, checked<&RulerMenu::menuStickToMouse>()},
    {&Behavior, "AxisLocked", false, checked<&RulerMenu::menuAxisLocked>()},
    {&Behavior, "BoundToScreen", true, checked<&RulerMenu::menuBoundToScreen>()},
    {&Behavior, "DoubleClick", QStringLiteral("LockAxis"), radio<&RulerMenu::DoubleClick>()},
    {&Display, "Size", QStringLiteral("75%"), radio<&RulerMenu::Sizes>()},
    {&Display, "Rotate", false, checked<&RulerMenu::menuRotate>()},
    {&Display, "Scale", false, checked<&RulerMenu::menuScaleShow>()},
    {&Display, "Units", QStringLiteral("px"), radio<&RulerMenu::Units>()},
    {&Display, "Resolution", QStringLiteral("72dpi"), radio<&RulerMenu::Resolutions>()},
    {&Display, "ScaleUp", true, pair<&RulerMenu::ScaleUpDown>()},
    {&Display, "ScaleRight", true, pair<&RulerMenu::ScaleRightLeft>()},
    {&Display, "NoOffset", false, checked<&RulerMenu::menuNoOffset>()},
    {&Display, "PMTShow", false, checked<&RulerMenu::menuPreciseShow>()},
    {&Display, "PMTLocked", false, checked<&RulerMenu::menuPreciseLock>()},
    {&Display, "PMTSize", QStringLiteral("Small"), radio<&RulerMenu::PreciseSizes>()},
    {&Display, "PMTZoomLevel", QStringLiteral("5x"), radio<&RulerMenu::Zooms>()},
    {&Display, "PMTTransparency", false, checked<&RulerMenu::menuPreciseTransparency>()},
    {&Display, "PMTMinimize", true, checked<&RulerMenu::menuPreciseMinimize>()},
    {&Display, "Transparency", QStringLiteral("20%"), radio<&RulerMenu::Transparencies>()},
    {&Display, "Color", 0, Color},
    {&Display, "ShowUnitsAndRes", true, checked<&RulerMenu::menuInfoScale>()},
    {&Display, "ShowMouse", true, checked<&RulerMenu::menuInfoMouse>()},
    {&Display, "ShowRGB", true, checked<&RulerMenu::menuInfoRGB>()},
    {&Display, "ShowHints", true, checked<&RulerMenu::menuInfoHints>()},
    {&Display, "Embossed", true, checked<&RulerMenu::MenuEmbossed>()},
    {&Display, "HideLogo", false, checked<&RulerMenu::menuHideLogo>()},
    {&Display, "Minimized", false, Minimized},
    {&Internal, "FirstRun", true, FirstRun},
    {&General, "Language", QStringLiteral("EN"), Language},
    {&Monitors, "Count", 1, MonitorCount, Written::WithSave, Bounds{1, MonitorTable::MaxMonitors}},
    {&Monitors, "ManualCfg", false, ManualCfg},
    {&Monitors, "ActiveMon", 1, ActiveMon},
    {&Monitors, "M1L", 0, area<0, &TMonitorArea::Left>()},
    {&Monitors, "M1T", 0, area<0, &TMonitorArea::Top>()},
    {&Monitors, "M1W", 640, area<0, &TMonitorArea::Width>()},
    {&Monitors, "M1H", 480, area<0, &TMonitorArea::Height>()},
    {&Monitors, "M2L", 0, area<1, &TMonitorArea::Left>()},
    {&Monitors, "M2T", 0, area<1, &TMonitorArea::Top>()},
    {&Monitors, "M2W", 640, area<1, &TMonitorArea::Width>()},
    {&Monitors, "M2H", 480, area<1, &TMonitorArea::Height>()},
    {&Monitors, "M3L", 0, area<2, &TMonitorArea::Left>()},
    {&Monitors, "M3T", 0, area<2, &TMonitorArea::Top>()},
    {&Monitors, "M3W", 640, area<2, &TMonitorArea::Width>()},
    {&Monitors, "M3H", 480, area<2, &TMonitorArea::Height>()},
    {&Monitors, "M4L", 0, area<3, &TMonitorArea::Left>()},
    {&Monitors, "M4T", 0, area<3, &TMonitorArea::Top>()},
    {&Monitors, "M4W", 640, area<3, &TMonitorArea::Width>()},
    {&Monitors, "M4H", 480, area<3, &TMonitorArea::Height>()},
    // Custom values are used as the custom-settings dialog would leave them.
    {&Custom, "UnitName", UnitDefaults.UnitName, unit<&TScaleUnit::UnitName>()},
    {&Custom, "UnitAbbr", UnitDefaults.UnitAbbr, unit<&TScaleUnit::UnitAbbr>()},
    // Written with the decimal separator of whoever saved them; read with
    // either a full stop or a comma.
    {&Custom, "UTMNumerator", UnitDefaults.UTMNumerator, unit<&TScaleUnit::UTMNumerator>(), Written::WithSave,
     Bounds{ScaleLimits::RatioMin, ScaleLimits::RatioMax}},
    {&Custom, "UTMDenominator", UnitDefaults.UTMDenominator, unit<&TScaleUnit::UTMDenominator>(),
     Written::WithSave, Bounds{ScaleLimits::RatioMin, ScaleLimits::RatioMax}},
    {&Custom, "MagNumerator", UnitDefaults.MagNumerator, unit<&TScaleUnit::MagNumerator>(), Written::WithSave,
     Bounds{ScaleLimits::MagMin, ScaleLimits::MagMax}},
    {&Custom, "MagDenominator", UnitDefaults.MagDenominator, unit<&TScaleUnit::MagDenominator>(),
     Written::WithSave, Bounds{ScaleLimits::MagMin, ScaleLimits::MagMax}},
    {&Custom, "Resolution", CustomDefaults.CustomResolution, custom<&CustomValues::CustomResolution>(),
     Written::WithSave, Bounds{ScaleLimits::ResolutionMin, ScaleLimits::ResolutionMax}},
    {&Custom, "Size", CustomDefaults.CustomSize, custom<&CustomValues::CustomSize>(), Written::WithSave,
     Bounds{1, MaxWindowCoordinate}},
    {&Custom, "SizePx", CustomDefaults.CustomSizeInPixels, custom<&CustomValues::CustomSizeInPixels>()},
    {&Custom, "Transparency", CustomDefaults.CustomTransparency, custom<&CustomValues::CustomTransparency>(),
     Written::WithSave, Bounds{0, CustomValues::MaxTransparency}},
    {&Custom, "Highlight", -1, customColor<&TColorScheme::Highlight>()},
    {&Custom, "Shadow", -16777216, customColor<&TColorScheme::Shadow>()},
    {&General, "ShowAdvanced", true, checked<&RulerMenu::menuAdvanced>(), Written::Always},
    {&General, "SaveSettingsOnExit", true, checked<&RulerMenu::menuSaveSettingsOnExit>(), Written::Always},
    {&General, "AutoStart", false, checked<&RulerMenu::menuAutostart>(), Written::Always},
    {&General, "StartupCheck", true, StartupCheck, Written::Always},
    {&Wayland, "RestoreToken", QString(), RestoreToken, Written::WhenThere},
};

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>; // for clang before 17

Value readValue(const IniFile& ini, const Setting& s) {
    const QString key = QLatin1String(s.key);
    return std::visit(
        Overloaded{[&](bool d) -> Value { return ini.ReadBool(*s.section, key, d); },
                   [&](int d) -> Value {
                       const int v = ini.ReadInteger(*s.section, key, d);
                       return s.bounds ? std::clamp(v, int(s.bounds->min), int(s.bounds->max)) : v;
                   },
                   [&](double d) -> Value {
                       const double v = ini.ReadFloat(*s.section, key, d);
                       return s.bounds ? ClampTerm(v, s.bounds->min, s.bounds->max, d) : v;
                   },
                   [&](const QString& d) -> Value { return ini.ReadString(*s.section, key, d); }},
        s.def);
}

void writeValue(IniFile& ini, const Setting& s, const Value& v) {
    const QString key = QLatin1String(s.key);
    std::visit(Overloaded{[&](bool b) { ini.WriteBool(*s.section, key, b); },
                          [&](int i) { ini.WriteInteger(*s.section, key, i); },
                          [&](double d) { ini.WriteFloat(*s.section, key, d); },
                          [&](const QString& t) { ini.WriteString(*s.section, key, t); }},
               v);
}

} // namespace

QString SettingsFileName(const QString& exePath) {
    return LocateSettingsFile(exePath);
}

bool SettingsFileShowsScale(const QString& path) {
    return IniFile(path).ReadBool(Display, QStringLiteral("Scale"), false);
}

void ReadSettings(RulerModel& model, const IniFile& ini, const QVector<QRect>& detectedMonitors) {
    Reading r{model, detectedMonitors};
    for (const Setting& s : Settings) {
        r.stored = ini.ValueExists(*s.section, QLatin1String(s.key));
        s.access.set(r, readValue(ini, s));
    }
    // States that follow from what was read.
    RulerMenu& m = model.menu;
    m.menuResolution->Enabled = !m.menuPixels->Checked();
    const bool rotated = m.menuRotate->Checked();
    m.menuUp->Enabled = m.menuDown->Enabled = !rotated;
    m.menuRight->Enabled = m.menuLeft->Enabled = rotated;
    model.ShowMonitorMenuItems();
    model.SelectActiveMonitor(r.activeMonitor);
}

void WriteSettings(const RulerModel& model, IniFile& ini) {
    const bool save = model.menu.menuSaveSettingsOnExit->Checked();
    for (const Setting& s : Settings) {
        if (s.written == Written::WithSave && !save) continue;
        const Value v = s.access.get(model);
        if (s.written == Written::WhenThere && std::get<QString>(v).isEmpty()) continue;
        writeValue(ini, s, v);
    }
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
