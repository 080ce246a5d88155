#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the program reads from the folders of the XDG Base Directory rules:
// the machine-wide configuration folders and the system's data folders.

// A text value of another program's machine-wide settings
// ($XDG_CONFIG_DIRS, /etc/xdg/<organization>/<application>.conf); empty when
// there is none.
QString xdgSystemSetting(const QString& organization, const QString& application, const QString& key);

// The Tahoma fonts of the system's data folders, those that are there, as
// they are registered (see registerFonts). Reads files only: any thread, and
// before the application object exists.
QList<QByteArray> systemFontsData();

// Registers fonts read by systemFontsData with the application's font
// database.
void registerFontsData(const QList<QByteArray>& fonts);
