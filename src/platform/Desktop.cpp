/*
 * Hands out the Desktop that the program talks to: the one given to setDesktop while there is one,
 * otherwise the system's or the Wayland desktop, picked from the session's environment. The locale
 * and session checks work on their arguments alone.
 */
#include "platform/Desktop.h"

#include "platform/wayland/WaylandDesktop.h"

#include <QWidget>

namespace {
Desktop* g_desktop = nullptr;

// Chosen once, on first use: nothing of the Wayland path runs in an X11
// session.
Desktop& sessionDesktop() {
    // A desktop installed before the first use keeps this from running; once made, the choice
    // stays, even if the variables change.
    static Desktop* const d =
        isWaylandSession(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE"))
            ? &waylandDesktop(systemDesktop())
            : &systemDesktop();
    return *d;
}
} // namespace

bool isWaylandSession(const QString& waylandDisplay, const QString& sessionType) {
    return !waylandDisplay.isEmpty() ||
           sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

QStringList LocaleLanguages(const QString& language, const QString& lcAll, const QString& lcMessages,
                            const QString& lang) {
    QString locale;
    for (const QString* v : {&lcAll, &lcMessages, &lang})
        if (!v->isEmpty()) {
            locale = *v;
            break;
        }
    // The cut name serves the comparison only: "C.UTF-8" becomes "C" and ends here, while
    // "de_DE.UTF-8" is appended whole after LANGUAGE's entries.
    const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return {QStringLiteral("C")};
    QStringList out = language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!locale.isEmpty()) out << locale;
    return out;
}

void Desktop::moveWindow(QWidget* w, QPoint p) {
    if (w) w->move(p);
}

Desktop& desktop() {
    return g_desktop ? *g_desktop : sessionDesktop();
}
void setDesktop(Desktop* d) {
    g_desktop = d;
}
