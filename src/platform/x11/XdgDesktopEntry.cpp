/*
 * Builds the path and text of an autostart entry. A command line passes through two layers of
 * escaping: each argument is quoted by the Exec rules, then the joined line is escaped as a string
 * value. The name needs the second layer only.
 */
#include "platform/x11/XdgDesktopEntry.h"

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
    // An empty argument becomes "", as it would otherwise vanish between the joining spaces.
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
    // Escaped last, over the quotes' own backslashes, since a reader undoes the string escapes
    // first: a$b is quoted as "a\$b" and stands in the file as "a\\$b".
    return EntryStringValue(quoted.join(QLatin1Char(' ')));
}

QString AutostartEntryPath(const QString& configHome, const QString& name) {
    return QDir::cleanPath(configHome + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop"));
}

QString AutostartEntryText(const QString& name, const QString& program) {
    // Both values go into one arg() call, which fills the places in a single pass: a %2 inside the
    // name stays text, where chained calls would replace it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=A ruler on the screen\n"
                          "Exec=%2\n"
                          "Terminal=false\n")
        .arg(EntryStringValue(name), ExecValue({program}));
}
