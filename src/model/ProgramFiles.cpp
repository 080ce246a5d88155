/*
 * Derives the settings file and data folder paths from the executable's path. The path rules take
 * facts about the disk as arguments; LocateSettingsFile and the shorter FindDataFolder look these
 * up and pass them in.
 */
#include "model/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SettingsFilePath(const QString& exePath, const SettingsFolderFacts& facts) {
    const QFileInfo exe(exePath);
    const QString beside =
        exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
    // A file beside the program wins even in a read-only folder. Without the isEmpty test an empty
    // configHome would give "/scalimo/scalimo.ini" at the root.
    if (facts.besideExists || facts.exeFolderWritable || facts.configHome.isEmpty()) return beside;
    return QDir::cleanPath(facts.configHome + QStringLiteral("/scalimo/scalimo.ini"));
}

QString LocateSettingsFile(const QString& exePath) {
    const QFileInfo exe(exePath);
    SettingsFolderFacts facts;
    facts.exeFolderWritable = QFileInfo(exe.absolutePath()).isWritable();
    // The two true flags force the path beside the executable, so the name tested here is built by
    // the same rule as the result.
    facts.besideExists = QFileInfo::exists(SettingsFilePath(exePath, {true, true, QString()}));
    facts.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return SettingsFilePath(exePath, facts);
}

QStringList DataFolderCandidates(const QString& exePath, const QString& name) {
    const QString dir = QFileInfo(exePath).absolutePath();
    return {QDir::cleanPath(dir + QLatin1Char('/') + name),
            QDir::cleanPath(dir + QStringLiteral("/../share/scalimo/") + name)};
}

QString FindDataFolder(const QString& exePath, const QString& name,
                       const std::function<bool(const QString&)>& isDir) {
    const QStringList candidates = DataFolderCandidates(exePath, name);
    for (const QString& c : candidates)
        if (isDir(c)) return c;
    // With neither folder present the result is still the first candidate, so RunsInstalled
    // answers false then.
    return candidates.first();
}

QString FindDataFolder(const QString& exePath, const QString& name) {
    return FindDataFolder(exePath, name, [](const QString& path) { return QFileInfo(path).isDir(); });
}

bool RunsInstalled(const QString& exePath) {
    return FindDataFolder(exePath, QStringLiteral("Languages")) !=
           DataFolderCandidates(exePath, QStringLiteral("Languages")).first();
}
