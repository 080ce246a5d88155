// Text drawn glyph by glyph must look exactly as Qt's shaped text, and text
// that shaping changes must be left to Qt.
#include "platform/Desktop.h"
#include "render/TBitmap32.h"
#include "render/UnshapedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

namespace {

// Big-endian table bytes.
struct Bytes {
    QByteArray d;
    // Puts the high byte first, as OpenType tables require: 0x1234 becomes 12 34. Returning the
    // object lets a record be written as one chain of fields.
    Bytes& u16(quint16 v) {
        d.append(char(v >> 8)).append(char(v & 0xFF));
        return *this;
    }
    Bytes& u32(quint32 v) { return u16(quint16(v >> 16)).u16(quint16(v & 0xFFFF)); }
    // Takes exactly four bytes and no terminator, so the text passed in must have at least four
    // characters.
    Bytes& tag(const char* t) {
        d.append(t, 4);
        return *this;
    }
    qsizetype size() const { return d.size(); }
};

// What a type number means depends on the table: in these tests 4 is a ligature in GSUB, while 2
// is a pair adjustment in GPOS.
struct Lookup {
    quint16 type;
    quint16 flags;
    QByteArray subtable; // one
};

// A GSUB (or GPOS) table with one script 'latn' whose default language
// lists every feature; feature i uses lookup i.
QByteArray layoutTable(const QList<QByteArray>& featureTags, const QList<Lookup>& lookups,
                       const char* script = "latn") {
    Bytes scriptList; // one script, default language system only
    const quint16 nf = quint16(featureTags.size());
    // Offsets count from the start of the structure that holds them. The count (2 bytes) and the
    // one script record (4 for the tag, 2 for the offset) take 8 bytes, so the script table starts
    // at 8.
    scriptList.u16(1).tag(script).u16(8);  // script record -> script at 8
    scriptList.u16(4).u16(0);              // script: default lang sys at +4, no languages
    scriptList.u16(0).u16(0xFFFF).u16(nf); // lang sys: no required feature
    for (quint16 i = 0; i < nf; ++i)
        scriptList.u16(i);

    Bytes featureList;
    featureList.u16(nf);
    // Feature tables follow the count and the records of 6 bytes each, and are 6 bytes long
    // themselves. With three features the records end at 2 + 18 = 20 and the tables lie at 20, 26
    // and 32.
    const quint16 firstFeature = quint16(2 + 6 * nf);
    for (quint16 i = 0; i < nf; ++i)
        featureList.tag(featureTags[i].constData()).u16(quint16(firstFeature + 6 * i));
    // Must run in the same order as the loop above, which has already written where each feature
    // table will lie.
    for (quint16 i = 0; i < nf; ++i)
        featureList.u16(0).u16(1).u16(i); // one lookup each

    Bytes lookupList;
    const quint16 nl = quint16(lookups.size());
    lookupList.u16(nl);
    QList<quint16> at;
    // Lookups differ in length, so their offsets are worked out before any is written. Each takes
    // 8 bytes of header plus its subtable: for three lookups with subtables of 14, 12 and 12 bytes
    // they are 8, 8 + 22 = 30 and 30 + 20 = 50.
    quint16 offset = quint16(2 + 2 * nl);
    for (const Lookup& l : lookups) {
        at << offset;
        offset = quint16(offset + 8 + l.subtable.size());
    }
    for (quint16 o : at)
        lookupList.u16(o);
    for (const Lookup& l : lookups) {
        lookupList.u16(l.type).u16(l.flags).u16(1).u16(8); // subtable right after
        lookupList.d.append(l.subtable);
    }

    Bytes table;
    // The header is five 16-bit values, 10 bytes. With one feature the script list takes 20 bytes
    // and the feature list 14, so the parts start at 10, 30 and 44. The lists have to be appended
    // in this same order.
    const quint16 scriptAt = 10, featureAt = quint16(scriptAt + scriptList.size()),
                  lookupAt = quint16(featureAt + featureList.size());
    table.u16(1).u16(0).u16(scriptAt).u16(featureAt).u16(lookupAt);
    table.d.append(scriptList.d).append(featureList.d).append(lookupList.d);
    return table.d;
}

// Coverage format 1: a format number, a count and the glyph numbers, 4 + 2n bytes in all. OpenType
// wants the numbers ascending, and they are written as given, so callers pass them sorted.
QByteArray coverage(const QList<quint16>& glyphs) {
    Bytes c;
    c.u16(1).u16(quint16(glyphs.size()));
    for (quint16 g : glyphs)
        c.u16(g);
    return c.d;
}

// Single substitution, format 1, of the covered glyphs.
QByteArray singleSubstitution(const QList<quint16>& glyphs) {
    Bytes s;
    // Format 1, coverage right after these 6 bytes, and a delta of 1: covered glyph 7 would be
    // replaced by glyph 8.
    s.u16(1).u16(6).u16(1);
    s.d.append(coverage(glyphs));
    return s.d;
}

// Ligature substitution, format 1: first + rest -> 99.
QByteArray ligature(quint16 first, const QList<quint16>& rest) {
    Bytes s;
    const QByteArray cov = coverage({first});
    // The coverage of one glyph takes 6 bytes, so the ligature set lies at 8 + 6 = 14.
    s.u16(1).u16(8).u16(1).u16(quint16(8 + cov.size())); // coverage at 8, set after it
    s.d.append(cov);
    s.u16(1).u16(4); // set: one ligature at +4
    // The component count includes the first glyph although only the others are listed, since the
    // coverage already names the first. For {20, 30} the count is 3.
    s.u16(99).u16(quint16(rest.size() + 1));
    for (quint16 g : rest)
        s.u16(g);
    return s.d;
}

// Pixels drawn by QPainter::drawText with the font, as a set relative to
// the text's origin (top left of the cell), alpha at least half.
QSet<QPoint> qtTextPixels(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    // Room on both sides catches ink that reaches left of the origin or past the advance width.
    // bitmapTextPixels() uses the same margin and size, so the two sets can be compared directly.
    const int margin = 2 * m.height();
    QImage img(m.horizontalAdvance(text) + 2 * margin, m.height(), QImage::Format_ARGB32_Premultiplied);
    img.fill(0u);
    {
        // The inner block ends the painter before the pixels are read, so that all drawing is
        // finished by then.
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::white);
        // drawText() takes the baseline, while RenderText() is given the top of the cell. Adding
        // the ascent here puts both texts at the same height.
        p.drawText(QPoint(margin, m.ascent()), text);
    }
    QSet<QPoint> set;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) >= 128) set.insert(QPoint(x - margin, y));
    return set;
}

QSet<QPoint> bitmapTextPixels(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    const int margin = 2 * m.height();
    TBitmap32 b(m.horizontalAdvance(text) + 2 * margin, m.height());
    b.SetFont(font);
    b.RenderText(margin, 0, text, 0xFFFFFFFF);
    QSet<QPoint> set;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != 0) set.insert(QPoint(x - margin, y));
    return set;
}

QStringList textsToCompare() {
    QStringList texts = {"0",
                         "10",
                         "125",
                         "1234567890",
                         "0.5",
                         "Mouse: (1234, 567)",
                         "RGB: 255, 128, 0 (#FF8000)",
                         QString::fromUtf8("Scale: cm @ 96 dpi \u2022 Mouse: (12, 34)"),
                         QString::fromUtf8("\u00c9chelle: ppp \u2022 Souris: (0, 0)"),
                         QString::fromUtf8("Ma\u00dfstab: Zoll"),
                         "Hint: Click on the ruler to lock it above the cursor.",
                         "Hinweis: Klicken Sie auf das Lineal, um es festzuhalten.",
                         "fi fl ffi office", // ligatures in many fonts
                         QString::fromUtf8("soft\u00adhyphen"),
                         QString::fromUtf8("a\u0301 e\u0308"), // combining marks
                         QString::fromUtf8("\u03a9\u0416"),    // Greek, Cyrillic
                         QString::fromUtf8("1\u20442"),        // fraction slash
                         "WAVE To Ty LT"};
    // Each printable ASCII character twice and then an x, so that 'f' gives "ffx". This brings out
    // substitutions and spacing that depend on a neighbour, which single characters would miss.
    for (int c = 0x20; c < 0x7F; ++c)
        texts << QString(QChar(c)) + QChar(c) + "x";
    // Latin-1 and Latin Extended-A one character at a time, among them the no-break space (0xA0)
    // and the soft hyphen (0xAD).
    for (int c = 0xA0; c < 0x180; ++c)
        texts << QString(QChar(c));
    return texts;
}

} // namespace

class TestUnshapedText : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the data functions too, so the fonts are registered by the time
    // BitmapFont() is called for a row.
    void initTestCase() { registerFonts(); }
    void bitmapTextLooksLikeQtText_data();
    void bitmapTextLooksLikeQtText();
    void shapedTextIsLeftToQt();
    void ligaturesAreExactSequences();
    void lookupsOfOtherFeaturesAndScripts();
    void contextualAndFlaggedLookupsStartAtTheirCoverage();
    void kerningCountsWhenAsked();
    void unreadableTablesChangeEverything();
};

void TestUnshapedText::bitmapTextLooksLikeQtText_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("Tahoma 14 bold") << BitmapFont(QStringLiteral("Tahoma"), 14, true);
    QTest::newRow("Tahoma 11") << BitmapFont(QStringLiteral("Tahoma"), 11, false);
    QTest::newRow("DejaVu Sans 14 bold") << BitmapFont(QStringLiteral("DejaVu Sans"), 14, true);
    QTest::newRow("DejaVu Serif 13") << BitmapFont(QStringLiteral("DejaVu Serif"), 13, false);
}

// Compares width and pixels for all texts, whether or not they can be laid out unshaped: the
// result has to look the same on either path. The number of unshaped layouts is reported but not
// checked, because it depends on which fonts the machine really supplies.
void TestUnshapedText::bitmapTextLooksLikeQtText() {
    QFETCH(QFont, font);
    const QFontMetrics m(font);
    const UnshapedText unshaped(font);
    int laidOut = 0;
    for (const QString& text : textsToCompare()) {
        // One pixel is enough, as this bitmap only measures. The drawing takes place in
        // bitmapTextPixels() on a bitmap of its own.
        TBitmap32 b(1, 1);
        b.SetFont(font);
        QCOMPARE(b.TextWidth(text), m.horizontalAdvance(text));
        if (bitmapTextPixels(font, text) != qtTextPixels(font, text)) QFAIL(qPrintable("differs: " + text));
        if (unshaped.LayOut(text)) ++laidOut;
    }
    // Most of it goes glyph by glyph with fonts whose tables are followed.
    qInfo("%d of %d texts laid out unshaped with %s", laidOut, int(textsToCompare().size()),
          qPrintable(QRawFont::fromFont(font).familyName()));
}

void TestUnshapedText::shapedTextIsLeftToQt() {
    const QFont font = BitmapFont(QStringLiteral("Tahoma"), 14, true);
    // Asking for a missing family yields a substitute, so the family really found is looked up.
    // The expectations below, the fi ligature above all, depend on the tables of this one font.
    if (QRawFont::fromFont(font).familyName() != QStringLiteral("Tahoma")) QSKIP("no Tahoma here");
    const UnshapedText unshaped(font);
    QVERIFY(unshaped.LayOut(QStringLiteral("Mouse: (12, 34)")));
    QVERIFY(unshaped.LayOut(QStringLiteral("RGB: 255, 128, 0 (#FF8000)")));
    QVERIFY(!unshaped.LayOut(QString()));
    QVERIFY(!unshaped.LayOut(QStringLiteral("fit"))); // fi ligature
    QVERIFY(!unshaped.LayOut(QString::fromUtf8("a\u0301")));
    QVERIFY(!unshaped.LayOut(QString::fromUtf8("so\u00adft")));
    QVERIFY(!unshaped.LayOut(QString::fromUtf8("\u03a9")));
    QVERIFY(!unshaped.LayOut(QStringLiteral("a\tb")));
    // Two equal digits have equal widths, so the second must start at exactly half of the whole
    // advance.
    const auto layout = unshaped.LayOut(QStringLiteral("88"));
    QVERIFY(layout);
    QCOMPARE(layout->advance, QFontMetrics(font).horizontalAdvance(QStringLiteral("88")));
    QCOMPARE(layout->run.glyphIndexes().size(), 2);
    QCOMPARE(layout->run.positions().at(0), QPointF(0, 0));
    QCOMPARE(layout->run.positions().at(1), QPointF(layout->advance / 2, 0));
    // An antialiased font is always left to Qt.
    QFont smooth = font;
    // Replaces the complete style strategy, and with it the one BitmapFont() had chosen for text
    // without antialiasing.
    smooth.setStyleStrategy(QFont::PreferDefault);
    QVERIFY(!UnshapedText(smooth).LayOut(QStringLiteral("88")));
}

void TestUnshapedText::ligaturesAreExactSequences() {
    const QByteArray gsub = layoutTable({"liga"}, {{4, 0, ligature(10, {20, 30})}});
    // The empty second argument stands for a font without a GPOS table. The two flags are
    // exercised in kerningCountsWhenAsked() and unreadableTablesChangeEverything().
    const ShapingTriggers t = ShapingTriggers::Read(gsub, {}, false, false);
    QVERIFY(!t.Unpredictable());
    QVERIFY(t.Affects({10, 20, 30}));
    // The sequence may stand anywhere in the text, but it must be complete, adjacent and in order:
    // the lines below try a missing end, a wrong last glyph and a changed order.
    QVERIFY(t.Affects({5, 10, 20, 30, 6}));
    QVERIFY(!t.Affects({10, 20}));
    QVERIFY(!t.Affects({10, 20, 31}));
    QVERIFY(!t.Affects({20, 30, 10}));
    QVERIFY(!t.Affects({}));
}

void TestUnshapedText::lookupsOfOtherFeaturesAndScripts() {
    // Small capitals are off unless asked for; 'ccmp' applies.
    const QByteArray gsub = layoutTable({"smcp", "ccmp", "ss01"}, {{1, 0, singleSubstitution({1, 2})},
                                                                   {1, 0, singleSubstitution({7})},
                                                                   {1, 0, singleSubstitution({3})}});
    // Feature i uses lookup i, so glyphs 1 and 2 belong to 'smcp', 7 to 'ccmp' and 3 to 'ss01'. Of
    // these, 'ccmp' alone applies by default, which leaves 7 as the only glyph that triggers
    // anything.
    const ShapingTriggers t = ShapingTriggers::Read(gsub, {}, false, false);
    QVERIFY(!t.Affects({1, 2, 3}));
    QVERIFY(t.Affects({1, 7}));
    // The default script counts too; another script does not.
    QVERIFY(ShapingTriggers::Read(layoutTable({"ccmp"}, {{1, 0, singleSubstitution({7})}}, "DFLT"), {}, false,
                                  false)
                .Affects({7}));
    // The same lookup and feature as in the check before. The script tag is the one difference, so
    // it alone decides.
    QVERIFY(!ShapingTriggers::Read(layoutTable({"ccmp"}, {{1, 0, singleSubstitution({7})}}, "arab"), {},
                                   false, false)
                 .Affects({7}));
}

void TestUnshapedText::contextualAndFlaggedLookupsStartAtTheirCoverage() {
    // A chained context, format 3: one backtrack glyph (5), input glyph 6.
    Bytes chain;
    // Eight 16-bit values make a 16-byte header. The first coverage follows at 16, and being 6
    // bytes long it puts the second at 22.
    chain.u16(3).u16(1).u16(16); // backtrack coverage at 16
    chain.u16(1).u16(22);        // input coverage at 22
    chain.u16(0).u16(0).u16(0);  // no lookahead, no lookups
    chain.d.append(coverage({5})).append(coverage({6}));
    const ShapingTriggers t =
        ShapingTriggers::Read(layoutTable({"calt"}, {{6, 0, chain.d}}), {}, false, false);
    QVERIFY(!t.Unpredictable());
    // Glyph 6 counts even without the 5 that the rule wants before it. Answering yes too often
    // merely leaves a text to Qt, while a wrong no would draw it differently.
    QVERIFY(t.Affects({6}));
    QVERIFY(!t.Affects({5, 7}));
    // A ligature that skips marks may join glyphs apart: its first glyph counts.
    const ShapingTriggers marks =
        ShapingTriggers::Read(layoutTable({"liga"}, {{4, 0x0008, ligature(10, {20})}}), {}, false, false);
    // Glyph 20 does not occur here, yet the text counts as affected. With flag 0x0008 marks
    // between the parts are skipped, so a check for adjacent glyphs would not be reliable.
    QVERIFY(marks.Affects({10, 11}));
    QVERIFY(!marks.Affects({20}));
}

void TestUnshapedText::kerningCountsWhenAsked() {
    // A pair adjustment, format 1, whose first glyph is 4.
    Bytes pair;
    // Five 16-bit values, so the coverage starts at 10. Without pair sets no second glyph is
    // named, and the checks below rest on the first glyph alone.
    pair.u16(1).u16(10).u16(0).u16(0).u16(0); // coverage at 10, no values, no sets
    pair.d.append(coverage({4}));
    const QByteArray gpos = layoutTable({"kern"}, {{2, 0, pair.d}});
    QVERIFY(!ShapingTriggers::Read({}, gpos, false, false).Affects({4, 5}));
    QVERIFY(ShapingTriggers::Read({}, gpos, true, false).Affects({4, 5}));
    // 'dist' spacing is not optional kerning, so it counts although the kerning flag is off.
    QVERIFY(ShapingTriggers::Read({}, layoutTable({"dist"}, {{2, 0, pair.d}}), false, false).Affects({4}));
}

void TestUnshapedText::unreadableTablesChangeEverything() {
    const QByteArray gsub = layoutTable({"liga"}, {{4, 0, ligature(10, {20})}});
    // Cuts off the last component glyph and half of the component count, so the offsets still lead
    // into the table but the ligature runs past its end.
    QVERIFY(ShapingTriggers::Read(gsub.left(gsub.size() - 3), {}, false, false).Unpredictable());
    // A major version of 2 and no room for the header. The length is given because the bytes
    // contain zeros, at which a plain C string would end.
    QVERIFY(ShapingTriggers::Read(QByteArray("\0\2\0\0", 4), {}, false, false).Unpredictable());
    QVERIFY(ShapingTriggers::Read(layoutTable({"liga"}, {{9, 0, singleSubstitution({1})}}), {}, false, false)
                .Unpredictable()); // no such lookup type
    // Having no tables is not the same as having unreadable ones. Nothing is affected then, unless
    // the last flag is set, which makes any glyph count.
    QVERIFY(ShapingTriggers::Read({}, {}, false, true).Affects({1}));
    QVERIFY(!ShapingTriggers::Read({}, {}, false, false).Affects({1}));
}

QTEST_MAIN(TestUnshapedText)
#include "tst_unshapedtext.moc"
