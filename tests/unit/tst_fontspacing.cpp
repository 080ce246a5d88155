// Every character of every shipped language is spaced right in each font
// the program draws with: a letter that the font draws with a copy of a
// Latin letter's glyph (Cyrillic і, х ...) and with that letter's very
// pixels needs that letter's advance, at every size and weight used. The
// fonts are registered as the program registers them.
#include "customize/ColorPreview.h"
#include "lang/Languages.h"
#include "measure/PreciseTool.h"
#include "platform/Desktop.h"
#include "platform/GlyphCopies.h"
#include "render/TBitmap32.h"
#include "services/AboutUnit.h"
#include "services/unitDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QtTest>
#include <optional>

namespace {

// Every character of the shipped language files and of the built-in texts.
QList<char32_t> shippedCharacters() {
    QSet<char32_t> chars;
    QString all;
    for (int id : BuiltInTextIds())
        all += BuiltInText(id);
    const QDir dir(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages"));
    for (const QString& name : dir.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) all += DecodeLanguageText(f.read(LanguageFileBytes));
    }
    for (const uint c : all.toUcs4())
        chars.insert(c);
    QList<char32_t> list(chars.cbegin(), chars.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The outline a font draws a character with, as the font that draws it
// holds it (a fallback font for a character the font lacks): family and
// unhinted path at a large size, so that two characters drawn with the same
// glyph data give the same key, whatever hinting does to each.
std::optional<QByteArray> outlineKey(const QFont& font, char32_t c) {
    QFont design = font;
    design.setPixelSize(200);
    design.setHintingPreference(QFont::PreferNoHinting);
    design.setStyleStrategy(QFont::PreferDefault);
    QTextLayout layout(QString::fromUcs4(&c, 1), design);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return std::nullopt;
    const QPainterPath path = runs[0].rawFont().pathForGlyph(runs[0].glyphIndexes()[0]);
    if (path.isEmpty()) return std::nullopt;
    QByteArray key =
        runs[0].rawFont().familyName().toUtf8() + ' ' + QByteArray::number(runs[0].rawFont().weight());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        key += ' ' + QByteArray::number(int(e.type)) + ':' + QByteArray::number(qRound(e.x * 4)) + ',' +
               QByteArray::number(qRound(e.y * 4));
    }
    return key;
}

// The pixels a character is drawn with in the font, alone, cut to its ink
// (where the ink begins is part of it).
QByteArray drawnPicture(const QFont& font, char32_t c) {
    QImage image(80, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(20, 40, QString::fromUcs4(&c, 1));
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFF) ink |= QRect(x, y, 1, 1);
    const QImage cut = image.copy(ink);
    return QByteArray::number(ink.x()) + ',' + QByteArray::number(ink.y()) + ' ' +
           QByteArray(reinterpret_cast<const char*>(cut.constBits()), cut.sizeInBytes());
}

bool isLatinLetter(char32_t c) {
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

} // namespace

class TestFontSpacing : public QObject {
    Q_OBJECT
  private slots:
    // As a start with the scale shown: the fonts' files read on another
    // thread, then registered.
    void initTestCase() {
        prepareFontsAhead();
        registerFonts();
    }
    void copiesAdvanceAsTheirOriginals_data();
    void copiesAdvanceAsTheirOriginals();
    void fontsWithoutCopiesStayAsTheyAre();
};

void TestFontSpacing::copiesAdvanceAsTheirOriginals_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("dialogs") << DialogFont();
    QFont bold = DialogFont();
    bold.setBold(true);
    QTest::newRow("dialogs, bold") << bold;
    QTest::newRow("about box") << AboutTextFont(13);
    QTest::newRow("about box, name") << AboutTextFont(19, true);
    QTest::newRow("scale, information line, read-outs") << BitmapFont(QStringLiteral("Tahoma"), 14, true);
    QTest::newRow("colour preview") << PreviewFont();
    // Read-outs too wide for their place shrink down to MinReadOutPixels.
    for (int px = 13; px >= MinReadOutPixels; --px)
        QTest::newRow(qPrintable(QStringLiteral("read-outs, %1 px").arg(px)))
            << BitmapFont(QStringLiteral("Tahoma"), px, true);
    QTest::newRow("menus") << QApplication::font("QMenu");
}

void TestFontSpacing::copiesAdvanceAsTheirOriginals() {
    QFETCH(QFont, font);
    const QFontMetrics fm(font);
    // The Latin letters by the outline they are drawn with.
    QHash<QByteArray, char32_t> latin;
    for (char32_t c = 0x41; c < 0x250; ++c)
        if (isLatinLetter(c) && fm.inFontUcs4(c))
            if (const auto key = outlineKey(font, c); key && !latin.contains(*key)) latin.insert(*key, c);
    QStringList wrong;
    int copies = 0;
    for (const char32_t c : shippedCharacters()) {
        if (!QChar::isLetter(c) || isLatinLetter(c)) continue;
        const auto key = outlineKey(font, c);
        const auto original = key ? latin.constFind(*key) : latin.cend();
        if (original == latin.cend()) continue;
        ++copies;
        if (drawnPicture(font, c) != drawnPicture(font, *original)) continue;
        const QString copy = QString::fromUcs4(&c, 1), of = QString::fromUcs4(&*original, 1);
        if (fm.horizontalAdvance(copy) != fm.horizontalAdvance(of))
            wrong << QStringLiteral("U+%1 %2: %3 px, %4 %5 px")
                         .arg(uint(c), 4, 16, QLatin1Char('0'))
                         .arg(copy)
                         .arg(fm.horizontalAdvance(copy))
                         .arg(of)
                         .arg(fm.horizontalAdvance(of));
    }
    // Tahoma draws the Cyrillic а, е, о, і ... with copies of Latin glyphs.
    if (QFontInfo(font).family() == QLatin1String("Tahoma")) QVERIFY(copies > 10);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

// A font whose letters are no copies, or that has no bitmaps, comes back
// byte for byte; so does what is no font at all.
void TestFontSpacing::fontsWithoutCopiesStayAsTheyAre() {
    QFile dejaVu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (dejaVu.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = dejaVu.readAll();
        QCOMPARE(SpaceCopiesAsOriginals(bytes), bytes);
    }
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a font"), QByteArray(100, '\xff')})
        QCOMPARE(SpaceCopiesAsOriginals(bytes), bytes);
}

QTEST_MAIN(TestFontSpacing)
#include "tst_fontspacing.moc"
