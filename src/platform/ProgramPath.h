#pragma once

#include <QByteArray>
#include <QString>

// Where the program's own file is, as a path that Qt's file functions reach.
//
// Qt holds file names as text and turns them into bytes as UTF-8, so a folder
// whose name holds a byte that is not UTF-8 (a name written in another
// encoding) cannot be reached by its name: the text would stand for other
// bytes. The program's folder is then kept open and named through its
// descriptor (/proc/<pid>/fd/<n> on Linux), which reaches that folder, its
// files and its parent for as long as the program runs, for the program and
// for the programs it asks to open a file there.
QString programFilePath();

// The program's path when it is known without the application object: an
// absolute path that is text, else empty. For a guess made before
// QApplication exists (programFilePath may ask the application).
QString programFilePathBeforeApplication();

// The bytes that name a path in the file system: for a path through the
// program's folder descriptor, the folder's own name; otherwise the path in
// the file-name encoding.
QByteArray nativeFilePath(const QString& path);

// A path as the user knows it, for messages: bytes that are no text are shown
// as replacement characters.
QString displayFilePath(const QString& path);
