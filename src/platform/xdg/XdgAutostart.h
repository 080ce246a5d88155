#pragma once

#include "platform/Result.h"

#include <QString>

// The autostart entry of the XDG desktops, $XDG_CONFIG_HOME/autostart/
// <name>.desktop, for the Desktop implementations of the systems that follow
// the freedesktop.org rules (see Desktop::autostartEntryExists).

bool xdgAutostartEntryExists(const QString& name);
bool xdgAutostartCanStart(const QString& program);
Result<void> xdgWriteAutostartEntry(const QString& name, const QString& program);
Result<void> xdgRemoveAutostartEntry(const QString& name);
