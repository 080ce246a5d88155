#include "services/Autostart.h"

#include "platform/Desktop.h"

#include <QFileInfo>

std::optional<QString> ApplyAutostart(bool on, const QString& exePath) {
    const QString name = QString::fromLatin1(AutostartName);
    Desktop& d = desktop();
    if (!on) {
        if (d.autostartEntryExists(name)) d.removeAutostartEntry(name);
        return std::nullopt;
    }
    if (d.autostartEntryExists(name)) return std::nullopt;
    if (const std::optional<QString> failed =
            d.writeAutostartEntry(name, QFileInfo(exePath).absoluteFilePath()))
        return QStringLiteral("Unable to write the autostart entry.\n\n%1").arg(*failed);
    return std::nullopt;
}
