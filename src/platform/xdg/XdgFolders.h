#pragma once

#include <QString>

// What the program reads from the folders of the XDG Base Directory rules:
// the machine-wide configuration folders and the system's data folders.

// A text value of another program's machine-wide settings
// ($XDG_CONFIG_DIRS, /etc/xdg/<organization>/<application>.conf); empty when
// there is none.
QString xdgSystemSetting(const QString& organization, const QString& application, const QString& key);

// Registers the Tahoma fonts from the system's data folders when they are
// there (see registerFonts).
void registerSystemFonts();
