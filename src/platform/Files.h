#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What lies at a path, through symbolic links; implemented for each system
// (posix/Files.cpp). Qt's QFileInfo cannot tell a socket from a device, and
// opening a FIFO to look at it would wait for a writer.
enum class FileKind { None, Regular, Folder, Socket, Other };

// None when nothing is there (or a link leads nowhere); the system's reason
// when the path could not be looked at otherwise.
Result<FileKind> fileKindAt(const QString& path);

// The first maxBytes + 1 bytes of a regular file, so that the caller sees
// when it is larger. Nothing when there is no regular file at the path
// (nothing at all, a folder, a FIFO, a device, a socket): such a thing is not
// opened, and the read never waits on it. The reason when a regular file
// could not be read.
Result<std::optional<QByteArray>> readRegularFile(const QString& path, qint64 maxBytes);
