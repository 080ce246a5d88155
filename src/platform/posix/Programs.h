#pragma once

#include "platform/Desktop.h"

// Desktop::startProgram for the POSIX systems: a program at a full path that
// may be run, started detached with an argument list (never through a shell).
Desktop::StartResult startDetachedProgram(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder);
