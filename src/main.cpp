#include "app/RulerUnit.h"
#include "model/Product.h"
#include "model/RulerModel.h"
#include "model/Settings.h"
#include "platform/Desktop.h"
#include "platform/ProgramPath.h"
#include "render/WindowScale.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {
QPointer<TfrmRuler> g_ruler;

// Where the settings go when the process ends without the shutdown sequence
// (Qt ends the process when the X server goes away first). Set while the
// ruler runs, taken once by whichever of the two runs first.
struct PendingSettings {
    const RulerModel* model;
    QString path;
};
std::atomic<PendingSettings*> g_pending{nullptr};

void writePendingSettings() {
    if (PendingSettings* p = g_pending.exchange(nullptr)) {
        if (const auto failed = SaveSettingsFile(*p->model, p->path))
            std::fprintf(stderr, "%s: %s\n", qPrintable(failed->Message()), qPrintable(failed->reason));
    }
}

// Qt ends the program with abort() when it cannot reach the display (and
// leaves a core behind): one line on standard error and exit code 1
// instead. Installed only while the application connects; what Qt says
// meanwhile is passed on once it has connected.
QStringList g_heldMessages;
void noDisplayHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        g_heldMessages << message;
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open the display%s%s%s.\n", ProductName, display.isEmpty() ? "" : " \"",
                 display.constData(), display.isEmpty() ? " (DISPLAY is not set)" : "\"");
    std::_Exit(1);
}

// --version and --help answer on standard output and end the program; any
// other argument is ignored. Returns the exit code, or -1 to go on.
int answerArguments(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--version") {
            std::printf("%s %s\n", ProductName, ProductVersion);
            return 0;
        }
        if (a == "--help") {
            std::printf(
                "Usage: scalimo [--version] [--help]: an on-screen ruler; F1 opens its help pages.\n");
            return 0;
        }
    }
    return -1;
}

void terminate() {
    // Nobody may be there to answer a dialog: the shutdown sequence reports
    // to standard error. exit() also leaves any modal dialog's event loop.
    if (g_ruler) g_ruler->FormDestroy(TfrmRuler::ExitReport::StandardError);
    QCoreApplication::exit(0);
}
} // namespace

int main(int argc, char* argv[]) {
    if (const int rc = answerArguments(argc, argv); rc >= 0) return rc;
    preparePlatformEnvironment();
    // A ruler that shows its scale draws its numbers in its first frame: the
    // fonts' set-up begins at once, while the application connects to the
    // display. Without the scale the first text comes after the first frame,
    // and a thread reading fontconfig's caches beside the start would only
    // slow it (its page faults and mappings compete with the main thread's).
    if (const QString exe = programFilePathBeforeApplication();
        !exe.isEmpty() && SettingsFileShowsScale(SettingsFileName(exe)))
        prepareFontsAhead();
    const QtMessageHandler previous = qInstallMessageHandler(&noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    InstallWindowScaling();
    for (const QString& m : std::exchange(g_heldMessages, {}))
        qWarning("%s", qPrintable(m));
    QApplication::setApplicationName(QString::fromLatin1(ProductName));
    QApplication::setQuitOnLastWindowClosed(false);

    RulerModel model;
    TfrmRuler ruler(model);
    g_ruler = &ruler;
    // On a first start (no settings file yet) the about box shows itself.
    if (!ruler.SettingsFileExisted()) ruler.CreateAboutBox();
    installTerminationHandler(&terminate);

    PendingSettings pending{&model, ruler.SettingsFileName()};
    g_pending = &pending;
    std::atexit(&writePendingSettings);

    // A commit request may be cancelled and the program go on: only write the
    // settings. The teardown runs once, when the program really ends.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &ruler,
                     [&](QSessionManager&) { ruler.CommitData(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &ruler,
                     [&] { ruler.FormDestroy(TfrmRuler::ExitReport::StandardError); });
    const int rc = app.exec();
    ruler.FormDestroy(TfrmRuler::ExitReport::StandardError);
    g_pending = nullptr; // written by the shutdown sequence
    return rc;
}
