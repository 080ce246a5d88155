/*
 * Turns a help topic into the address of a local page and hands it to the desktop. Failures come
 * back as text for the caller, and a page is checked before a browser is asked for.
 */
#include "services/Help.h"

#include "model/ProgramFiles.h"
#include "platform/Desktop.h"
#include "services/DialogLayout.h"

#include <QFile>
#include <QFileInfo>

// Only the folder of this name matters later: with help in /opt/app/help, /opt/app/ruler.bin gives
// /opt/app/ruler, which need not exist.
QString HelpFileName(const QString& exePath) {
    const QString help = FindDataFolder(exePath, QStringLiteral("help"));
    return QFileInfo(help).absolutePath() + QLatin1Char('/') + QFileInfo(exePath).completeBaseName();
}

QUrl HelpTopicUrl(const QString& helpFile, const QString& topic) {
    return HelpReferenceUrl(topic.isEmpty() ? helpFile : helpFile + QStringLiteral("::") + topic);
}

Result<void> CheckHelpPage(const QUrl& page) {
    const QString path = page.toLocalFile();
    // An address that is not a local file has an empty path too and is refused here.
    if (path.isEmpty()) return Failure{QStringLiteral("No help page is named.")};
    QFile file(path);
    if (!QFileInfo(path).isFile()) return Failure{QStringLiteral("%1\n\nThe file does not exist.").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("%1\n\n%2").arg(path, file.errorString())};
    return {};
}

Result<void> OpenHelpTopic(const QString& helpFile, const QString& topic) {
    return OpenHelpPage(HelpTopicUrl(helpFile, topic));
}

Result<void> OpenHelpPage(const QUrl& page) {
    Result<void> readable = CheckHelpPage(page);
    if (!readable) return readable;
    if (!desktop().openUrl(page))
        return Failure{
            QStringLiteral("%1\n\nNo program to show the page could be started.").arg(page.toLocalFile())};
    return {};
}
