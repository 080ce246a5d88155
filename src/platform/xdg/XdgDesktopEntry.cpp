/*
 * Builds the path and text of an autostart entry, or no text when the program's path cannot be
 * expressed in one. The path is checked first, then quoted as an Exec argument and escaped as a
 * string value, with env put in front when it holds a percent sign. The configuration folder is
 * worked out from values passed in, so nothing here reads the environment or touches the disk.
 */
#include "platform/xdg/XdgDesktopEntry.h"

#include <QDir>

#include <algorithm>

namespace {
// Characters that oblige an Exec argument to be quoted.
bool reserved(QChar c) {
    static const QString chars = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return chars.contains(c) || c == QLatin1Char('\r');
}
} // namespace

QString ExecArgument(const QString& argument) {
    QString out;
    const bool quote = argument.isEmpty() || std::any_of(argument.begin(), argument.end(), reserved);
    if (quote) out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += c;
        if (c == QLatin1Char('%')) out += QLatin1Char('%');
    }
    if (quote) out += QLatin1Char('"');
    return out;
}

QString EntryStringValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString ExecValue(const QStringList& commandLine) {
    QStringList quoted;
    for (const QString& a : commandLine)
        quoted << ExecArgument(a);
    // The backslashes added by quoting are doubled here in turn: one backslash in an argument is
    // two after ExecArgument and four in the file.
    return EntryStringValue(quoted.join(QLatin1Char(' ')));
}

std::optional<QString> ProgramExecValue(const QString& program) {
    for (const QChar c : program) {
        // Line break, tab and carriage return pass because EntryStringValue has an escape for each
        // of them.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (control && c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            return std::nullopt;
    }
    if (!program.contains(QLatin1Char('%'))) return ExecValue({program});
    if (program.contains(QLatin1Char('='))) return std::nullopt;
    // The path /opt/100%/a b gives env "/opt/100%%/a b".
    return ExecValue({QStringLiteral("env"), program});
}

QString XdgConfigHome(const QString& variable, const QString& home) {
    // An unset or empty variable counts as relative too, so it falls through to the home folder.
    if (QDir::isAbsolutePath(variable)) return QDir::cleanPath(variable);
    return QDir::cleanPath(home + QStringLiteral("/.config"));
}

QString AutostartEntryPath(const QString& configHome, const QString& name) {
    return QDir::cleanPath(configHome + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop"));
}

// Name and TryExec are plain strings and take the string escapes alone: for /opt/100%/x, TryExec
// keeps the single % while Exec doubles it. The single arg() call matters, as a %1 within a path
// must not be filled in again.
std::optional<QString> AutostartEntryText(const QString& name, const QString& program) {
    const std::optional<QString> exec = ProgramExecValue(program);
    if (!exec) return std::nullopt;
    // TryExec: once the program is gone (the package removed), the session
    // skips the entry instead of failing to start it at every login.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=A ruler on the screen\n"
                          "Icon=%2\n"
                          "TryExec=%3\n"
                          "Exec=%4\n"
                          "Terminal=false\n")
        .arg(EntryStringValue(name), QStringLiteral(SCALIMO_APP_ID), EntryStringValue(program), *exec);
}
