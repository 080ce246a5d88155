// Whichever text is measured or drawn first in a run (the magnifiers'
// read-outs, the information line, a width), it and all later text are in
// Tahoma. The fonts are registered once per process, so each case runs in a
// process of its own: this test starts itself with the case to try.
#include "measure/PreciseTool.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>

namespace {
// Runs in the child: does the case's text work first, then reports the
// family that drew it and the family of a layer made afterwards.
int firstText(const QString& what) {
    TBitmap32 first;
    first.SetSize(185, 95);
    if (what == QLatin1String("read-outs")) {
        first.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
        DrawReadOuts(first, ReadOutLayoutFor(95, 90),
                     ReadOutTexts(QPoint(10, 10), QPoint(10, 10), QPoint(100, 40), 72 / 2.54, false, "cm"),
                     0xFFE0E0E0);
    } else if (what == QLatin1String("information line")) {
        first.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
        first.RenderText(16, 35, QStringLiteral("Mouse: (960, 540)"), 0xFF000000);
    } else {
        // A font made by hand, before anything asked for the fonts.
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(14);
        f.setBold(true);
        first.SetFont(f);
        first.TextWidth(QStringLiteral("3.175 cm"));
    }
    TBitmap32 later;
    later.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    std::printf("%s\n%s\n", qPrintable(first.FontFamilyInUse()), qPrintable(later.FontFamilyInUse()));
    return 0;
}
} // namespace

class TestFontOrder : public QObject {
    Q_OBJECT
  private slots:
    void firstTextIsTahoma_data();
    void firstTextIsTahoma();
};

void TestFontOrder::firstTextIsTahoma_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("read-outs first") << "read-outs";
    QTest::newRow("information line first") << "information line";
    QTest::newRow("a width first, font made by hand") << "width";
}

void TestFontOrder::firstTextIsTahoma() {
    QFETCH(QString, what);
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QSKIP("Tahoma is not installed (Debian's fonts-wine)");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first"), what});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList families =
        QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(families, (QStringList{"Tahoma", "Tahoma"}));
}

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--first") == 0) return firstText(QString::fromLocal8Bit(argv[2]));
    TestFontOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontorder.moc"
