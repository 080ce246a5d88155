/*
 * Turns a help topic into the address of a local HTML page, checks that the page can be read and
 * hands it to the desktop. Opening by topic ends in opening by address, where a failure of either
 * step becomes one message dialog.
 */
#include "services/Help.h"

#include "lang/Languages.h"
#include "model/Product.h"
#include "model/ProgramFiles.h"
#include "platform/Desktop.h"
#include "services/DialogLayout.h"
#include "services/unitDialog.h"

#include <QFile>
#include <QFileInfo>

QString HelpFileName(const QString& exePath) {
    const QString help = FindDataFolder(exePath, QStringLiteral("help"));
    // With the folder /opt/x/help and the executable app.bin this gives /opt/x/app;
    // HelpReferenceUrl uses only the folder part.
    return QFileInfo(help).absolutePath() + QLatin1Char('/') + QFileInfo(exePath).completeBaseName();
}

QUrl HelpTopicUrl(const QString& helpFile, const QString& topic) {
    return HelpReferenceUrl(topic.isEmpty() ? helpFile : helpFile + QStringLiteral("::") + topic);
}

std::optional<QString> HelpPageProblem(const QUrl& page) {
    // The local path leaves out the #anchor, and is empty for an address that is not a local file.
    const QString path = page.toLocalFile();
    if (path.isEmpty()) return QStringLiteral("No help page is named.");
    QFile file(path);
    if (!QFileInfo(path).isFile()) return QStringLiteral("%1\n\nThe file does not exist.").arg(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("%1\n\n%2").arg(path, file.errorString());
    return std::nullopt;
}

bool OpenHelpTopic(const QString& helpFile, const QString& topic, const QRect& owner) {
    return OpenHelpPage(HelpTopicUrl(helpFile, topic), owner);
}

bool OpenHelpPage(const QUrl& page, const QRect& owner) {
    std::optional<QString> problem = HelpPageProblem(page);
    if (!problem && !desktop().openUrl(page))
        problem =
            QStringLiteral("%1\n\nNo program to show the page could be started.").arg(page.toLocalFile());
    if (!problem) return true;
    ShowMessageDialog(QString::fromLatin1(ProductName), *problem, {LangText(100)}, DialogIconError, owner);
    return false;
}
