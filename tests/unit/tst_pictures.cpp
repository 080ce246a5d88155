// The pictures read at start-up: the logo and the language flags.
#include "lang/Languages.h"
#include "render/Resources.h"

#include <QFile>
#include <QtTest>

namespace {
// The image format plugins mapped into this process.
QStringList imagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The placeholder keeps an unreadable map apart from an empty plugin list;
    // noImagePluginIsLoaded looks for this exact text to skip itself.
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    // A library is mapped in several segments, one line for each, so its path turns up more than
    // once.
    plugins.removeDuplicates();
    return plugins;
}
} // namespace

class TestPictures : public QObject {
    Q_OBJECT
  private slots:
    // First: the others load image plugins.
    void noImagePluginIsLoaded();
    void logoHoldsThePixelsOfItsSource();
    void flagsHaveAGreyFrame_data();
    void flagsHaveAGreyFrame();
};

void TestPictures::logoHoldsThePixelsOfItsSource() {
    const QImage logo = LogoPicture();
    QCOMPARE(logo.format(), QImage::Format_ARGB32);
    QCOMPARE(logo.size(), QSize(101, 38));
    const QImage source = QImage(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/logo.png"))
                              .convertToFormat(QImage::Format_ARGB32);
    // Equal sizes keep the coordinates in the loop below valid for both images.
    QCOMPARE(source.size(), logo.size());
    // Counts source pixels that are not opaque. With none, equal pixels would say nothing about
    // alpha.
    int translucent = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            QCOMPARE(logo.pixel(x, y), source.pixel(x, y));
            if (qAlpha(source.pixel(x, y)) < 255) ++translucent;
        }
    QVERIFY(translucent > 0); // the alpha channel came through
}

void TestPictures::flagsHaveAGreyFrame_data() {
    QTest::addColumn<QString>("code");
    for (const char* code : {"DE", "ES", "FR", "IT", "JA", "NL", "PL", "PT-BR", "RU", "UK", "ZH-CN"})
        QTest::newRow(code) << code;
}

// The menu is white, and so are parts of many flags: a grey frame, as around
// the built-in English flag, keeps each flag's outline on it. Inside the
// frame the flag's own colours.
void TestPictures::flagsHaveAGreyFrame() {
    QFETCH(QString, code);
    LoadLanguages(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages/"));
    QCOMPARE(LanguageCount(), 11);
    const int index = LanguageIndexForSetting(code);
    QVERIFY(index >= 0);
    const QImage flag = LanguageFlagAt(index);
    QCOMPARE(flag.size(), QSize(16, 16));
    const QRgb grey = qRgb(120, 120, 120);
    int inner = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool ring = x == 0 || y == 0 || x == 15 || y == 15;
            if (ring)
                QVERIFY2(flag.pixel(x, y) == grey, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            else
                inner += flag.pixel(x, y) != grey;
        }
    QCOMPARE(inner, 14 * 14);
}

void TestPictures::noImagePluginIsLoaded() {
    if (imagePluginsLoaded().contains(QStringLiteral("(no /proc/self/maps)"))) QSKIP("no /proc/self/maps");
    // The baseline: a plugin mapped before the pictures are read would otherwise be blamed on them
    // at the end.
    QCOMPARE(imagePluginsLoaded(), QStringList()); // none before
    QVERIFY(!LogoPicture().isNull());
    LoadLanguages(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages/"));
    // With no languages the loop below would pass without reading a single flag.
    QVERIFY(LanguageCount() > 0);
    for (int i = 0; i < LanguageCount(); ++i)
        QVERIFY(!LanguageFlagAt(i).isNull());
    QCOMPARE(imagePluginsLoaded(), QStringList());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
