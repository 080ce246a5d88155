#include "platform/xdg/XdgAutostart.h"

#include "platform/ProgramPath.h"
#include "platform/xdg/XdgDesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString autostartEntryPath(const QString& name) {
    return AutostartEntryPath(XdgConfigHome(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()), name);
}

// The program's path as text for the entry; empty when its bytes are no
// text (an entry is UTF-8 and could not name it).
QString entryProgramText(const QString& program) {
    const QByteArray bytes = nativeFilePath(program);
    const QString text = QFile::decodeName(bytes);
    return QFile::encodeName(text) == bytes ? text : QString();
}
} // namespace

bool xdgAutostartEntryExists(const QString& name) {
    // Through links: a link to an entry file is an entry.
    return QFileInfo(autostartEntryPath(name)).isFile();
}

bool xdgAutostartCanStart(const QString& program) {
    const QString text = entryProgramText(program);
    return !text.isEmpty() && ProgramExecValue(text).has_value();
}

Result<void> xdgWriteAutostartEntry(const QString& name, const QString& program) {
    const QString path = autostartEntryPath(name);
    const QString programText = entryProgramText(program);
    const std::optional<QString> text =
        programText.isEmpty() ? std::nullopt : AutostartEntryText(name, programText);
    if (!text) return Failure{QStringLiteral("No entry can start %1").arg(displayFilePath(program))};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return Failure{QStringLiteral("Unable to create the folder %1").arg(folder)};
    // Written whole or not at all: the session never reads half an entry.
    // Through a link, the file it leads to is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{QStringLiteral("%1: %2").arg(path, file.errorString())};
    const QByteArray bytes = text->toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Failure{QStringLiteral("%1: %2").arg(path, file.errorString())};
    if (!xdgAutostartEntryExists(name))
        return Failure{QStringLiteral("%1: the entry was not written").arg(path)};
    return {};
}

Result<void> xdgRemoveAutostartEntry(const QString& name) {
    QFile file(autostartEntryPath(name));
    if (!file.remove()) return Failure{QStringLiteral("%1: %2").arg(file.fileName(), file.errorString())};
    return {};
}
