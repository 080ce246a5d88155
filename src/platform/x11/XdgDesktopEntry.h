#pragma once

#include <QString>
#include <QStringList>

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

// $configHome/autostart/<name>.desktop
QString AutostartEntryPath(const QString& configHome, const QString& name);

// The whole entry: an application named name that starts program (its full
// path) without arguments.
QString AutostartEntryText(const QString& name, const QString& program);
