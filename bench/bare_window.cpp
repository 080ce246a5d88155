// The baseline: one frameless window the size of the default ruler. With
// SCALIMO_BARE_TIMERS (intervals in ms, for example "40 20") it also runs
// timers that do nothing: what waking up that often costs by itself.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("Scalimo bare window"));
    w.resize(1440, 60);
    w.show();
    for (const QByteArray& ms : qgetenv("SCALIMO_BARE_TIMERS").split(' '))
        if (ms.toInt() > 0) (new QTimer(&w))->start(ms.toInt());
    return app.exec();
}
