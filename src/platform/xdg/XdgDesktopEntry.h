#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Desktop entries (freedesktop.org): the autostart entry that starts the
// program when the user logs in.

// One argument of an Exec value: as it stands when it holds no reserved
// character, otherwise in double quotes with ", `, $ and \ escaped by a
// backslash. A literal % is doubled either way (a field code would start
// with it). The result still needs the string escapes of EntryStringValue.
QString ExecArgument(const QString& argument);

// The Exec value for a program and its arguments, ready for the file:
// arguments quoted, joined by spaces, then escaped as a string value.
QString ExecValue(const QStringList& commandLine);

// A string value as the file holds it: \ becomes \\, a line break \n, a tab
// \t, a carriage return \r.
QString EntryStringValue(const QString& value);

// The Exec value that starts program (its full path) without arguments, as
// both the desktop-entry rules and GLib's launchers take it; nothing when
// there is none.
//
// GLib checks that the first word of the value, as it stands in the file,
// names a program; a literal % is written %%, so a path holding % would be
// looked for with %% and the entry refused. Such a path is started through
// env, whose name has no %: "env /opt/100%%/scalimo". env would take a path
// that also holds = for a variable to set, so that path has no Exec value;
// nor has one with a control character other than a line break, tab or
// carriage return, which a string value may not hold.
std::optional<QString> ProgramExecValue(const QString& program);

// The user's configuration folder by the XDG Base Directory rules: the value
// of XDG_CONFIG_HOME when it is an absolute path, otherwise home/.config.
QString XdgConfigHome(const QString& variable, const QString& home);

// $configHome/autostart/<name>.desktop
QString AutostartEntryPath(const QString& configHome, const QString& name);

// The whole entry: an application named name that starts program (its full
// path) without arguments, skipped once program is gone (TryExec), with the
// program's icon; nothing when no Exec value starts it.
std::optional<QString> AutostartEntryText(const QString& name, const QString& program);
