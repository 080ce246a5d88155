/*
 * Brings the desktop's autostart entry in line with the wanted state: it looks first, changes only
 * what differs, and reports what it finds afterwards.
 */
#include "services/Autostart.h"

#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "platform/ProgramPath.h"

#include <QFileInfo>

AutostartResult ApplyAutostart(bool on, const QString& exePath) {
    const QString name = QString::fromLatin1(AutostartName);
    // A relative exePath is resolved against the current directory here, as the entry is used
    // later, at login.
    const QString program = QFileInfo(exePath).absoluteFilePath();
    Desktop& d = desktop();
    AutostartResult result;
    if (!on) {
        if (d.autostartEntryExists(name)) {
            if (const std::optional<QString> failed = d.removeAutostartEntry(name))
                result.error = QStringLiteral("Unable to remove the autostart entry.\n\n%1").arg(*failed);
        }
    } else if (!d.autostartEntryExists(name)) {
        // Asked before writing, so a refused program leaves no entry behind; the message names its
        // folder, not the file.
        if (!d.autostartCanStart(program)) {
            result.error =
                LangText(211) + QStringLiteral("\n\n") + displayFilePath(QFileInfo(program).absolutePath());
        } else if (const std::optional<QString> failed = d.writeAutostartEntry(name, program)) {
            result.error = QStringLiteral("Unable to write the autostart entry.\n\n%1").arg(*failed);
        }
    }
    // What is there now, whatever was asked for and whatever failed.
    result.entryExists = d.autostartEntryExists(name);
    return result;
}
