#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Where the program finds its files. Run from its own folder (the build
// tree, an unpacked folder) everything lies beside the executable; installed
// (DIR/bin/scalimo), the data lies in DIR/share/scalimo and the settings in
// the user's configuration folder.

// What SettingsFilePath decides from.
struct SettingsFolderFacts {
    bool exeFolderWritable = false; // the user may create files beside the executable
    bool besideExists = false;      // the settings file beside the executable exists
    QString configHome;             // $XDG_CONFIG_HOME, or ~/.config
};

// The settings file: beside the executable (its path with ".ini") when that
// folder is writable or already holds the file; otherwise
// <configHome>/scalimo/scalimo.ini, so an installed program keeps its
// settings instead of failing to write next to /usr/bin.
QString SettingsFilePath(const QString& exePath, const SettingsFolderFacts& facts);

// The same, with the facts read from the file system and the environment.
QString LocateSettingsFile(const QString& exePath);

// The folders that may hold a data folder (Languages, help), in the order
// they are tried: beside the executable, then ../share/scalimo.
QStringList DataFolderCandidates(const QString& exePath, const QString& name);

// The first candidate for which isDir answers true; the one beside the
// executable when none does.
QString FindDataFolder(const QString& exePath, const QString& name,
                       const std::function<bool(const QString&)>& isDir);

// The same, asking the file system.
QString FindDataFolder(const QString& exePath, const QString& name);

// Whether the program runs installed: its data lies in ../share/scalimo
// rather than beside the executable.
bool RunsInstalled(const QString& exePath);
