#include "app/RulerUnit.h"
#include "model/Product.h"
#include "model/RulerModel.h"
#include "model/Settings.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <atomic>
#include <cstdio>
#include <cstdlib>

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

void terminate() {
    // Nobody may be there to answer a dialog: the shutdown sequence reports
    // to standard error. exit() also leaves any modal dialog's event loop.
    if (g_ruler) g_ruler->FormDestroy(TfrmRuler::ExitReport::StandardError);
    QCoreApplication::exit(0);
}
} // namespace

int main(int argc, char* argv[]) {
    preparePlatformEnvironment();
    QApplication app(argc, argv);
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
