#pragma once

#include "model/IniFile.h"
#include "model/RulerModel.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

// The settings file: the executable's path with the extension ".ini" when
// that folder is writable or already holds it, otherwise in the user's
// configuration folder (see SettingsFilePath).
QString SettingsFileName(const QString& exePath);

// Whether the settings file at path shows the scale: the ruler then draws
// text in its first frame. Reads the file apart from ReadSettings, before the
// application object exists.
bool SettingsFileShowsScale(const QString& path);

// Reads every value of the settings document into the model: the checked
// states of the menu items and the state that is not a menu item. The stored
// language is selected (captions are left to the caller). detectedMonitors
// are the desktop's monitors, used unless the table was entered by hand.
void ReadSettings(RulerModel& model, const IniFile& ini, const QVector<QRect>& detectedMonitors);

// Writes the model's values into the document, in the order a new file
// receives them: everything when "Save Settings on Exit" is checked, and the
// four General keys that are written at every exit. Nothing reaches the disk
// until the document is saved.
void WriteSettings(const RulerModel& model, IniFile& ini);

// Why the settings file could not be written.
struct SettingsSaveError {
    QString path;   // full path of the settings file
    QString reason; // what the save reported
    // The message for the user: "Unable to write to <full path>".
    QString Message() const { return QStringLiteral("Unable to write to %1").arg(path); }
};

// Writes the model into the settings file at path and saves it. Nothing is
// shown to the user: the caller decides how to report a failure.
std::optional<SettingsSaveError> SaveSettingsFile(const RulerModel& model, const QString& path);
