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
