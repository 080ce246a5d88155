#pragma once

#include <QString>
#include <optional>

// The autostart entry of the XDG desktops, $XDG_CONFIG_HOME/autostart/
// <name>.desktop, for the Desktop implementations of the systems that follow
// the freedesktop.org rules (see Desktop::autostartEntryExists).

bool xdgAutostartEntryExists(const QString& name);
bool xdgAutostartCanStart(const QString& program);
std::optional<QString> xdgWriteAutostartEntry(const QString& name, const QString& program);
std::optional<QString> xdgRemoveAutostartEntry(const QString& name);
