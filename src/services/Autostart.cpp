/*
 * Brings the login entry into the wanted state and reports what is there afterwards. It writes or
 * removes only when the present state differs, so asking twice for the same state changes nothing.
 */
#include "services/Autostart.h"

#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "platform/ProgramPath.h"

#include <QFileInfo>

AutostartResult ApplyAutostart(bool on, const QString& exePath) {
    const QString name = QString::fromLatin1(AutostartName);
    // The entry is used at login, when the current folder may be another one, so a relative path
    // is resolved now.
    const QString program = QFileInfo(exePath).absoluteFilePath();
    Desktop& d = desktop();
    AutostartResult result;
    if (!on) {
        if (d.autostartEntryExists(name)) {
            if (const Result<void> removed = d.removeAutostartEntry(name); !removed)
                result.applied = Failure{
                    QStringLiteral("Unable to remove the autostart entry.\n\n%1").arg(removed.error())};
        }
    } else if (!d.autostartEntryExists(name)) {
        // An entry that already exists skips this check, even if it names another path.
        if (!d.autostartCanStart(program)) {
            result.applied = Failure{LangText(211) + QStringLiteral("\n\n") +
                                     displayFilePath(QFileInfo(program).absolutePath())};
        } else if (const Result<void> written = d.writeAutostartEntry(name, program); !written) {
            result.applied =
                Failure{QStringLiteral("Unable to write the autostart entry.\n\n%1").arg(written.error())};
        }
    }
    // What is there now, whatever was asked for and whatever failed.
    result.entryExists = d.autostartEntryExists(name);
    return result;
}
