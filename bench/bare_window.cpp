// The start-up baseline: one frameless window the size of the default ruler.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("Scalimo bare window"));
    w.resize(1440, 60);
    w.show();
    return app.exec();
}
