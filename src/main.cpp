#include "app/Product.h"
#include "app/RulerUnit.h"
#include "platform/QtDesktop.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>

namespace {
QPointer<TfrmRuler> g_ruler;

void terminate() {
    // Same path as closing the window: the shutdown sequence, then quit.
    if (g_ruler) g_ruler->close();
    else QCoreApplication::quit();
}
} // namespace

int main(int argc, char* argv[]) {
    preparePlatformEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProductName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProductName));
    QApplication::setQuitOnLastWindowClosed(false);
    registerFonts();

    TfrmRuler ruler;
    g_ruler = &ruler;
    installTerminationHandler(&terminate);
    // The end of the user's session writes the settings like a normal exit.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &ruler, [&](QSessionManager&) { ruler.FormDestroy(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &ruler, [&] { ruler.FormDestroy(); });
    return app.exec();
}
