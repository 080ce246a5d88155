// Pixel-exact checks of the bitmap operations and the drawing helpers.
#include "render/CommonFunctions.h"
#include "render/GlyphInk.h"
#include "render/LazyIcon.h"

#include <QPainter>
#include <QtTest>
#include <vector>

// Draws small bitmaps and compares them pixel by pixel with values worked out by hand or with a
// slower reference built in the test. Gradient, emboss, text and layer blending have such a second
// computation, made from Line, BlendToward, plain arithmetic or QPainter, so an error in a
// building block can show in several slots at once. The range of used rows is followed through
// drawing, clearing, copying and resizing. The icon slots find out when, how often and at what
// scale a picture is drawn. Slots make their own bitmaps and share no state, so they can run in
// any order.
class TestDrawing : public QObject {
    Q_OBJECT
  private slots:
    void gradientIcon();
    void verticalGradientOddWidth();
    void gradientIsItsLines_data();
    void gradientIsItsLines();
    void embossRaisedWhite();
    void embossSunkenRingsAndCorners();
    void embossIsItsPixelBlends_data();
    void embossIsItsPixelBlends();
    void blendToward_data();
    void blendToward();
    void darkenColor_data();
    void darkenColor();
    void textColors();
    void linesLeaveOutTheirLastPointAndClip();
    void pixelsOutsideUseTheOuterColor();
    void rotateClockwise();
    void textIsBlendedWithItsAlpha();
    void glyphInkIsMergedPixelByPixel_data();
    void glyphInkIsMergedPixelByPixel();
    void textOverOpaqueColours_data();
    void textOverOpaqueColours();
    void bitmapWithoutAlpha();
    void newBitmapIsTransparentAndUnused();
    void usedRowsFollowTheDrawing();
    void clearingToZeroEmptiesOnlyUsedRows();
    void layerBlendsOnlyItsUsedRows();
    void lazyIconDrawsOnceWhenAsked();
    void scalableIconIsDrawnAtTheSizeAsked_data();
    void scalableIconIsDrawnAtTheSizeAsked();
};

// The bands are rows here. With 16 of them half is 8, and both middle rows, 7 and 8, reach the
// full centre colour, since the last step from each side lands on the other side's neighbour.
void TestDrawing::gradientIcon() {
    TBitmap32 b(16, 16);
    const TColor32 edge = 0xFF406080, center = 0xFFFFFFFF;
    GradientFill(b, edge, center, false);
    for (int x = 0; x < 16; ++x) {
        QCOMPARE(b.Pixel(x, 0), edge);
        QCOMPARE(b.Pixel(x, 15), edge);
        QCOMPARE(b.Pixel(x, 7), center);
        QCOMPARE(b.Pixel(x, 8), center);
    }
    // Row 1: red 0x40 - Trunc(1 * (0x40 - 0xFF) / 8) = 64 + 23 = 87 (truncated toward zero).
    QCOMPARE(b.Pixel(3, 1), Color32(64 + 23, 96 + 19, 128 + 15));
    // The lower half mirrors the upper: row 14 is as far from its edge as row 1.
    QCOMPARE(b.Pixel(3, 14), b.Pixel(3, 1));
}

// With the flag set the bands are columns, so all rows look alike. The odd width leaves a single
// centre column, and 0x64 is 100, half of which is 0x32.
void TestDrawing::verticalGradientOddWidth() {
    TBitmap32 b(5, 3);
    GradientFill(b, 0xFF000000, 0xFF646464, true);
    // half = 2: columns 0 and 4 edge, 1 and 3 half way, 2 the centre.
    const TColor32 row[] = {0xFF000000, 0xFF323232, 0xFF646464, 0xFF323232, 0xFF000000};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(b.Pixel(x, y), row[x]);
}

void TestDrawing::gradientIsItsLines_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("padding"); // bytes after each row of the picture the bitmap was given
    QTest::newRow("one row high") << 37 << 1 << true << 0;
    // With two rows half is 1: both rows first get the edge colour and then the centre colour, so
    // nothing of the edge remains.
    QTest::newRow("two rows, odd width") << 37 << 2 << false << 0;
    QTest::newRow("narrow columns") << 7 << 9 << false << 0;
    QTest::newRow("rows of eight") << 16 << 5 << false << 0;
    QTest::newRow("tall and narrow") << 3 << 4000 << true << 0;
    // The padding makes a row longer than its pixels: 5 * 4 + 12 = 32 bytes. Code that steps by
    // the width alone would drift into the padding from the second row on.
    QTest::newRow("tall, padded rows") << 5 << 1500 << true << 12;
    QTest::newRow("wide, padded rows") << 61 << 7 << false << 8;
    // A single column makes half 0, so no band is drawn and the pixels keep what they held before.
    QTest::newRow("one column wide") << 1 << 20 << true << 0;
    QTest::newRow("no pixels") << 0 << 0 << true << 0;
}

// GradientFill against its definition: a line per band, drawn from the
// edges inward.
void TestDrawing::gradientIsItsLines() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, vertical);
    QFETCH(int, padding);
    const TColor32 edge = 0xFF10A0F0, center = 0xFFF0400A;
    const int bytesPerLine = w * 4 + padding;
    // QImage wraps this buffer without owning it, so it is declared before the bitmaps and
    // outlives them. At least one byte is asked for, which keeps the vector from being empty in
    // the row without pixels.
    std::vector<uchar> bits(size_t(std::max(bytesPerLine * h, 1)), 0x5A);
    TBitmap32 fast, expected(w, h);
    if (w > 0 && h > 0) {
        // The bitmap keeps the rows where they are, padding and all.
        fast.Assign(QImage(bits.data(), w, h, bytesPerLine, QImage::Format_ARGB32));
        // The deep copy gives the reference pixels of its own; sharing the buffer would let
        // GradientFill change both sides of the comparison.
        expected.Assign(fast.Image().copy());
    }
    GradientFill(fast, edge, center, vertical);
    const int n = vertical ? w : h, half = n / 2;
    // Testing half first keeps 0 out of the division below, for a size of 0 or 1. The loop
    // includes half itself, and later lines overwrite earlier ones where the two sides meet.
    for (int i = 0; half >= 1 && i <= half; ++i) {
        // The cast drops the fraction of the change, not of the result: from 0x10 to 0xF0 a step
        // of -7.5 counts as -7 and gives 23, where rounding down would give 24.
        auto ch = [&](int e, int c) { return e - int(double(i) * double(e - c) / double(half)); };
        const TColor32 c = Color32(ch(RedComponent(edge), RedComponent(center)),
                                   ch(GreenComponent(edge), GreenComponent(center)),
                                   ch(BlueComponent(edge), BlueComponent(center)));
        if (vertical) {
            // Line leaves out its end point, so ending at h is what colours the last row, h - 1.
            expected.Line(i, 0, i, h, c);
            expected.Line(w - 1 - i, 0, w - 1 - i, h, c);
        } else {
            expected.Line(0, i, w, i, c);
            expected.Line(0, h - 1 - i, w, h - 1 - i, c);
        }
    }
    // Pixels are compared singly so that a failure names the first place that differs, and the
    // padding bytes stay out of it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (fast.Pixel(x, y) != expected.Pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
}

// Raised means that the top and left sides move toward the given colour and the bottom and right
// sides toward black by the same factor. Ring i of 5 has the factor 1 - i / 5, so the outermost
// ring takes the full colour.
void TestDrawing::embossRaisedWhite() {
    TBitmap32 b(40, 20);
    b.Clear(0xFF808080);
    Emboss(b, 0, 0, 40, 20, 5, 0xFFFFFFFF, false);
    // The top side ends one pixel early and the bottom side starts one pixel late. The two corners
    // where light meets dark thus belong to neither side and keep the background.
    for (int x = 0; x < 39; ++x)
        QCOMPARE(b.Pixel(x, 0), 0xFFFFFFFFu);
    QCOMPARE(b.Pixel(39, 0), 0xFF808080u); // top-right corner of the ring left alone
    for (int x = 1; x < 40; ++x)
        QCOMPARE(b.Pixel(x, 19), 0xFF000000u);
    QCOMPARE(b.Pixel(0, 19), 0xFF808080u); // bottom-left corner left alone
    for (int y = 1; y < 19; ++y) {
        QCOMPARE(b.Pixel(0, y), 0xFFFFFFFFu);
        QCOMPARE(b.Pixel(39, y), 0xFF000000u);
    }
    // Ring 1, factor 0.8: 128 + Trunc(0.8 * 127) = 229 on top, 128 - Trunc(102.4) = 26 at the bottom.
    QCOMPARE(b.Pixel(10, 1), Color32(229, 229, 229));
    QCOMPARE(b.Pixel(10, 18), Color32(26, 26, 26));
    // Ring 4, factor 0.2: 128 + 25 = 153; inside the frame nothing changes.
    QCOMPARE(b.Pixel(10, 4), Color32(153, 153, 153));
    QCOMPARE(b.Pixel(10, 5), 0xFF808080u);
}

void TestDrawing::embossSunkenRingsAndCorners() {
    TBitmap32 b(8, 8);
    b.Clear(0xFF646464);
    Emboss(b, 0, 0, 8, 8, 2, 0xFFFFFFFF, true);
    // Sunken: the top darkens fully (factor -1), the bottom lightens fully.
    QCOMPARE(b.Pixel(3, 0), 0xFF000000u);
    QCOMPARE(b.Pixel(3, 7), 0xFFFFFFFFu);
    // Ring 1 has factor -0.5 on top: 100 - 50.
    QCOMPARE(b.Pixel(3, 1), Color32(50, 50, 50));
    // As in the raised frame, the corners between a dark and a light side stay untouched.
    QCOMPARE(b.Pixel(7, 0), 0xFF646464u);
    QCOMPARE(b.Pixel(0, 7), 0xFF646464u);
    // A rectangle too small for a ring leaves every pixel alone.
    TBitmap32 tiny(1, 1);
    tiny.Clear(0xFF123456);
    // The top row would run from x = 0 to 1 - 0 - 2 = -1, which is no pixel at all, and the
    // columns are empty likewise. The width of 5 therefore has no effect.
    Emboss(tiny, 0, 0, 1, 1, 5, 0xFFFFFFFF, false);
    QCOMPARE(tiny.Pixel(0, 0), 0xFF123456u);
}

void TestDrawing::embossIsItsPixelBlends_data() {
    QTest::addColumn<int>("X1");
    QTest::addColumn<int>("Y1");
    QTest::addColumn<int>("X2");
    QTest::addColumn<int>("Y2");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sunken");
    QTest::newRow("whole bitmap") << 0 << 0 << 32 << 24 << 5 << false;
    QTest::newRow("inside, sunken") << 3 << 2 << 20 << 19 << 3 << true;
    // The bitmap is 32 by 24, so rings 0 and 1 have their left column at -2 and -1 and draw
    // nothing there. Ring 2 is the first one to show on that side, in column 0.
    QTest::newRow("past every edge") << -2 << -3 << 35 << 26 << 4 << false;
    // Five columns with four rings: in ring 2 the left and right side are both column 6, which is
    // blended twice, and in ring 3 they have crossed. The rows stop before that, as ring 2 is too
    // narrow for them.
    QTest::newRow("columns meet") << 4 << 1 << 9 << 22 << 4 << false;
    // The same case turned round: the rows of rings 2 and 3 have crossed, while the columns end
    // after ring 0.
    QTest::newRow("rows meet") << 1 << 5 << 30 << 9 << 4 << true;
    QTest::newRow("columns outside") << -8 << 2 << 40 << 20 << 3 << false;
    // Only ring 0 fits into three by three pixels; the other four are left out.
    QTest::newRow("frame wider than the rectangle") << 10 << 10 << 13 << 13 << 5 << false;
}

// Emboss against its definition: each named pixel through BlendToward, the
// rows of all rings before the columns.
void TestDrawing::embossIsItsPixelBlends() {
    QFETCH(int, X1);
    QFETCH(int, Y1);
    QFETCH(int, X2);
    QFETCH(int, Y2);
    QFETCH(int, width);
    QFETCH(bool, sunken);
    const TColor32 color = 0xFFF0E040;
    // Runs of one colour broken by single pixels, as a gradient with marks on
    // it, some of them only a shade of red or of alpha away from the run.
    TBitmap32 fast(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            TColor32 c = Color32(y * 10, 90, 200);
            if ((x * 7 + y * 3) % 11 == 0) c = Color32(x * 8, 255 - y * 9, 77);
            // In every ninth column odd rows differ from the run by 1 in red and even rows by
            // alpha alone. A shortcut that takes a run of nearly equal pixels for one colour would
            // be caught here.
            if (x % 9 == 8) c = (y % 2 ? Color32(y * 10 + 1, 90, 200) : c & 0x7FFFFFFF);
            fast.SetPixel(x, y, c);
        }
    TBitmap32 expected;
    // The copy is made before Emboss runs, since the reference has to start from the same
    // untouched pixels.
    expected.Assign(fast);
    Emboss(fast, X1, Y1, X2, Y2, width, color, sunken);
    // Each blend reads what the reference holds at that moment, so a pixel named twice is blended
    // from its already changed colour. That is why the order of the loops below matters.
    auto blend = [&](int x, int y, double f) {
        if (x >= 0 && y >= 0 && x < 32 && y < 24)
            expected.SetPixel(x, y, BlendToward(expected.Pixel(x, y), color, f));
    };
    for (int i = 0; i < width; ++i) {
        const double f = sunken ? double(i) / width - 1 : 1 - double(i) / width;
        // Below zero the two loops under this line have no pixel: X1 + i lies right of X2 - i - 2.
        // The test states the rule openly, and all further rings are narrower still.
        if (X2 - X1 - 2 * i - 2 < 0) continue;
        for (int x = X1 + i; x <= X2 - i - 2; ++x)
            blend(x, Y1 + i, f);
        for (int x = X1 + i + 1; x <= X2 - i - 1; ++x)
            blend(x, Y2 - 1 - i, -f);
    }
    // The columns start only after the rows of all rings. One loop for both would give other
    // colours where the rows of an inner ring meet the columns of an outer one.
    for (int i = 0; i < width; ++i) {
        const double f = sunken ? double(i) / width - 1 : 1 - double(i) / width;
        // The columns leave out the ring's first and last row, so they need a height of at least
        // three: 3 - 3 = 0 still draws one pixel on each side.
        if (Y2 - Y1 - 2 * i - 3 < 0) continue;
        for (int y = Y1 + i + 1; y <= Y2 - i - 2; ++y) {
            blend(X1 + i, y, f);
            blend(X2 - 1 - i, y, -f);
        }
    }
    QVERIFY(fast.Image() == expected.Image());
}

// A positive factor moves toward the target, a negative one toward black whatever the target is,
// and both are limited to the range from -1 to 1. The result is opaque in all rows, even for a
// colour whose alpha was 0.
void TestDrawing::blendToward_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<quint32>("target");
    QTest::addColumn<double>("factor");
    QTest::addColumn<quint32>("result");
    QTest::newRow("factor 1 gives the target") << 0x80102030u << 0xFFF0E0D0u << 1.0 << 0xFFF0E0D0u;
    QTest::newRow("factor 2 is clamped to 1") << 0xFF102030u << 0xFFF0E0D0u << 2.0 << 0xFFF0E0D0u;
    QTest::newRow("factor -1 gives black") << 0xFF102030u << 0xFFFFFFFFu << -1.0 << 0xFF000000u;
    QTest::newRow("factor -7 is clamped") << 0xFF102030u << 0xFFFFFFFFu << -7.0 << 0xFF000000u;
    QTest::newRow("zero keeps the channels") << 0x00102030u << 0xFFFFFFFFu << 0.0 << 0xFF102030u;
    // 0x10 + Trunc(0.3 * (0 - 16)) = 16 - 4 = 12: truncation toward zero.
    QTest::newRow("toward a darker target truncates up") << 0xFF101010u << 0xFF000000u << 0.3 << 0xFF0C0C0Cu;
    // 200 + Trunc(-0.25 * 200) = 150.
    QTest::newRow("darkening") << 0xFFC8C8C8u << 0u << -0.25 << 0xFF969696u;
}

void TestDrawing::blendToward() {
    QFETCH(quint32, color);
    QFETCH(quint32, target);
    QFETCH(double, factor);
    QTEST(BlendToward(color, target, factor), "result");
}

void TestDrawing::darkenColor_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<int>("percent");
    QTest::addColumn<quint32>("result");
    // What remains is cut off, not what is taken away: 255 * 85 / 100 = 216.75 gives 216, or 0xD8.
    // Truncating the 38.25 that is removed would give 217.
    QTest::newRow("white 15") << 0xFFFFFFFFu << 15 << 0xFFD8D8D8u;
    QTest::newRow("grey 20") << 0xFF808080u << 20 << 0xFF666666u;
    QTest::newRow("100 is black") << 0xFFFFFFFFu << 100 << 0xFF000000u;
    QTest::newRow("above 100 is black") << 0xFFFFFFFFu << 250 << 0xFF000000u;
    QTest::newRow("0 keeps, alpha becomes opaque") << 0x10FF8000u << 0 << 0xFFFF8000u;
    QTest::newRow("negative keeps") << 0xFF123456u << -5 << 0xFF123456u;
}

void TestDrawing::darkenColor() {
    QFETCH(quint32, color);
    QFETCH(int, percent);
    QTEST(DarkenColor(color, percent), "result");
}

// The highlight keeps the colour's channels and replaces its alpha by 0xA0, the same strength as
// the black shadow.
void TestDrawing::textColors() {
    QCOMPARE(TextHighlightColor(0xFFFFC000), 0xA0FFC000u);
    QCOMPARE(TextShadowColor(), 0xA0000000u);
}

void TestDrawing::linesLeaveOutTheirLastPointAndClip() {
    TBitmap32 b(10, 10);
    b.Clear(0);
    b.Line(2, 0, 2, 4, 0xFFFFFFFF); // rows 0..3
    for (int y = 0; y < 10; ++y)
        QCOMPARE(b.Pixel(2, y), y < 4 ? 0xFFFFFFFFu : 0u);
    b.Clear(0);
    // The point left out is the end point as given, not the rightmost one, so drawing leftward
    // loses column 5 and keeps column 9.
    b.Line(9, 5, 5, 5, 0xFF00FF00); // leftward: 9..6
    for (int x = 0; x < 10; ++x)
        QCOMPARE(b.Pixel(x, 5), (x >= 6) ? 0xFF00FF00u : 0u);
    b.Clear(0);
    // Clipping must not cost a pixel: the end left out is 30, far outside, so column 9 is drawn as
    // well.
    b.Line(-5, 1, 30, 1, 0xFF0000FF); // clipped on both sides
    for (int x = 0; x < 10; ++x)
        QCOMPARE(b.Pixel(x, 1), 0xFF0000FFu);
    b.Line(3, -20, 3, 40, 0xFFFF0000);
    QCOMPARE(b.Pixel(3, 9), 0xFFFF0000u);
    b.Clear(0);
    b.Line(0, 0, 3, 3, 0xFFFFFFFF); // diagonal: 3 points
    QCOMPARE(b.Pixel(0, 0), 0xFFFFFFFFu);
    QCOMPARE(b.Pixel(2, 2), 0xFFFFFFFFu);
    QCOMPARE(b.Pixel(3, 3), 0u);
    b.Line(50, 50, 60, 50, 0xFFFFFFFF); // wholly outside: nothing, no crash
}

// Reading beyond the edge returns the outer colour with its alpha unchanged. Column 2 is already
// outside in a bitmap two pixels wide.
void TestDrawing::pixelsOutsideUseTheOuterColor() {
    TBitmap32 b(2, 2);
    b.Clear(0xFF111111);
    b.OuterColor = 0x12345678;
    QCOMPARE(b.Pixel(-1, 0), 0x12345678u);
    QCOMPARE(b.Pixel(2, 1), 0x12345678u);
    b.SetPixel(5, 5, 0xFFFFFFFF); // ignored
    QCOMPARE(b.Pixel(1, 1), 0xFF111111u);
}

// The value y * 16 + x differs for each pixel, so a misplaced one shows. The size is not square,
// which makes a swap of width and height visible too: (2, 0) has to arrive at (1, 2).
void TestDrawing::rotateClockwise() {
    TBitmap32 b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.SetPixel(x, y, TColor32(0xFF000000 | (y * 16 + x)));
    b.Rotate90();
    QCOMPARE(b.Width(), 2);
    QCOMPARE(b.Height(), 3);
    // (x, y) goes to (h - 1 - y, x).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(b.Pixel(2 - 1 - y, x), TColor32(0xFF000000 | (y * 16 + x)));
}

void TestDrawing::textIsBlendedWithItsAlpha() {
    TBitmap32 b(60, 30);
    b.Clear(0xFF808080);
    b.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    QVERIFY(b.TextWidth("88") > 0);
    QVERIFY(b.TextHeight("88") >= 14);
    b.RenderText(5, 5, "88", 0xA0000000);
    // 0xA0 over 0x80: (0 * 160 + 128 * 95 + 127) / 255 = 48. No other shade
    // may appear: the text is not antialiased.
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const TColor32 c = b.Pixel(x, y);
            if (c == 0xFF808080u) continue;
            QCOMPARE(c, Color32(48, 48, 48));
            // No ink may lie left of or above the given position.
            QVERIFY(x >= 5 && y >= 5);
            ++inked;
        }
    // The loop passes over background pixels, so without this count a text that was not drawn at
    // all would pass.
    QVERIFY(inked > 20);
}

namespace {
// "y:x0-x1 y:x0-x1 ..." to runs and back.
QVector<InkRun> parseRuns(const QString& text) {
    QVector<InkRun> runs;
    for (const QString& r : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList yx = r.split(QLatin1Char(':'));
        // In "-2-0" the search begins behind the sign and finds the dash at index 2, which leaves
        // -2 and 0.
        const int dash = yx[1].indexOf(QLatin1Char('-'), 1); // x0 may be negative
        runs.push_back({yx[0].toInt(), yx[1].left(dash).toInt(), yx[1].mid(dash + 1).toInt()});
    }
    return runs;
}
QString formatRuns(const QVector<InkRun>& runs) {
    QStringList out;
    for (const InkRun& r : runs)
        out << QStringLiteral("%1:%2-%3").arg(r.y).arg(r.x0).arg(r.x1);
    return out.join(QLatin1Char(' '));
}
} // namespace

// Glyphs placed at their pens, each given as "pen|runs" with its runs as
// drawn alone; the line's runs come out row by row, left to right, with
// touching and overlapping ones joined, so no pixel is set twice.
void TestDrawing::glyphInkIsMergedPixelByPixel_data() {
    QTest::addColumn<QStringList>("glyphs");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("originX");
    QTest::newRow("apart") << QStringList{"0|0:0-1", "4|0:0-1"} << "0:0-1 0:4-5" << 0;
    // Run ends are inclusive: the first glyph covers 0 and 1, the second 2 and 3. They share no
    // pixel but follow without a gap, so one run from 0 to 3 is expected.
    QTest::newRow("touching") << QStringList{"0|0:0-1", "2|0:0-1"} << "0:0-3" << 0;
    QTest::newRow("overlapping") << QStringList{"0|0:0-4", "3|0:0-3"} << "0:0-6" << 0;
    // The second glyph's ink reaches left past the first glyph's.
    QTest::newRow("ink left of its pen, before the last")
        << QStringList{"0|0:5-6", "2|0:-2-0"} << "0:0-2 0:5-6" << 0;
    // The leftmost ink is at -2, so the whole line moves right by 2 and originX tells by how much.
    // The second glyph's pixel comes out at 4 + 0 + 2 = 6.
    QTest::newRow("ink left of the first pen")
        << QStringList{"0|0:-2-1 1:0-0", "4|1:0-0"} << "0:0-3 1:2-2 1:6-6" << 2;
    QTest::newRow("rows in order whatever the glyphs")
        << QStringList{"0|2:0-0", "3|0:0-0 1:0-0"} << "0:3-3 1:3-3 2:0-0" << 0;
    QTest::newRow("no glyphs") << QStringList{} << "" << 0;
}

void TestDrawing::glyphInkIsMergedPixelByPixel() {
    QFETCH(QStringList, glyphs);
    QFETCH(QString, runs);
    QFETCH(int, originX);
    std::vector<PlacedGlyph> placed;
    for (const QString& g : glyphs)
        placed.push_back(
            {parseRuns(g.section(QLatin1Char('|'), 1)), g.section(QLatin1Char('|'), 0, 0).toInt()});
    const LineInk line = MergeGlyphInk(placed, 3);
    QCOMPARE(formatRuns(line.runs), runs);
    QCOMPARE(line.originX, originX);
}

void TestDrawing::textOverOpaqueColours_data() {
    QTest::addColumn<quint32>("text");
    QTest::addColumn<quint32>("back");
    QTest::newRow("light edge over a gradient") << 0xA0FFFFFFu << 0xFFB7C8D9u;
    QTest::newRow("every channel its own") << 0x80FF4010u << 0xFF20C0F0u;
    // The smallest alpha still has to leave a trace: (255 * 1 + 0 * 254 + 127) / 255 is 1, so the
    // ink is 0xFF010101 and can be told from the black background.
    QTest::newRow("nearly clear") << 0x01FFFFFFu << 0xFF000000u;
    // Red is 0 * 254 + 128 * 1 + 127 = 255, which divides to exactly 1. A quick replacement for
    // the division that is one too low at multiples of 255 would give 0.
    QTest::newRow("nearly opaque over grey") << 0xFE00FF00u << 0xFF808080u; // x / 255 at its edge
}

// Over an opaque background each channel is (f·a + b·(255 − a) + 127) / 255.
void TestDrawing::textOverOpaqueColours() {
    QFETCH(quint32, text);
    QFETCH(quint32, back);
    TBitmap32 b(40, 24);
    b.Clear(back);
    b.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    b.RenderText(2, 2, "48", text);
    const int a = AlphaComponent(text);
    auto mix = [a](int f, int g) { return (f * a + g * (255 - a) + 127) / 255; };
    const TColor32 inked =
        Color32(mix(RedComponent(text), RedComponent(back)), mix(GreenComponent(text), GreenComponent(back)),
                mix(BlueComponent(text), BlueComponent(back)));
    // Ink is recognised by differing from the background, so a new row needs colours whose mix is
    // not the background itself.
    int count = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            if (b.Pixel(x, y) != back) {
                QCOMPARE(b.Pixel(x, y), inked);
                ++count;
            }
    QVERIFY(count > 20);
}

// Alpha is dropped and not applied: the half transparent 0x80123456 keeps its channels instead of
// becoming darker.
void TestDrawing::bitmapWithoutAlpha() {
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, 0x80123456);
    b.SetPixel(1, 0, 0xFFABCDEF);
    const QImage img = Bitmap32ToBitmap(b);
    QCOMPARE(img.format(), QImage::Format_RGB888);
    QCOMPARE(img.pixel(0, 0), 0xFF123456u);
    QCOMPARE(img.pixel(1, 0), 0xFFABCDEFu);
}

void TestDrawing::newBitmapIsTransparentAndUnused() {
    TBitmap32 b(300, 40);
    QVERIFY(b.UsedRect().isEmpty());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            QCOMPARE(b.Pixel(x, y), 0u);
    // Sizing again, to the same size or another, leaves nothing behind.
    b.SetPixel(5, 5, 0xFF123456);
    // Asking for the size it already has must clear the bitmap as well; a shortcut for an equal
    // size would leave the old pixel behind.
    b.SetSize(300, 40);
    QVERIFY(b.UsedRect().isEmpty());
    QCOMPARE(b.Pixel(5, 5), 0u);
    b.SetPixel(5, 5, 0xFF123456);
    b.SetSize(200, 50);
    QVERIFY(b.UsedRect().isEmpty());
    QCOMPARE(b.Pixel(5, 5), 0u);
}

// Used rows form one range over the full width, from the topmost to the lowest row touched. Gaps
// count as used: pixel row 20 and the line in rows 30 to 39 together give 20 rows.
void TestDrawing::usedRowsFollowTheDrawing() {
    TBitmap32 b(100, 60);
    b.SetPixel(3, 20, 0xFF000000);
    QCOMPARE(b.UsedRect(), QRect(0, 20, 100, 1));
    b.Line(10, 30, 10, 40, 0xFF000000); // vertical: rows 30-39
    QCOMPARE(b.UsedRect(), QRect(0, 20, 100, 20));
    b.Line(0, 10, 50, 10, 0xFF000000); // horizontal
    QCOMPARE(b.UsedRect(), QRect(0, 10, 100, 30));
    b.Line(20, 45, 30, 50, 0xFF000000); // slanted: rows 45-49
    QCOMPARE(b.UsedRect(), QRect(0, 10, 100, 40));
    b.Line(0, 70, 50, 70, 0xFF000000);  // below the bitmap: nothing
    b.Line(5, 80, 5, 90, 0xFF000000);   // likewise
    b.Line(5, -20, 5, -10, 0xFF000000); // above
    QCOMPARE(b.UsedRect(), QRect(0, 10, 100, 40));
    // Handing out the row for writing is what counts, since the bitmap cannot see what is written
    // through the pointer later. Rows 10 to 55 make 46.
    b.ScanLine(55)[0] = 0xFF000000; // handed out for writing
    QCOMPARE(b.UsedRect(), QRect(0, 10, 100, 46));
    b.Clear(0xFF808080); // every row holds the colour
    QCOMPARE(b.UsedRect(), QRect(0, 0, 100, 60));

    TBitmap32 text(200, 60);
    text.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    text.RenderText(16, 35, QStringLiteral("Mouse: (12, 34)"), 0xFF000000);
    const QRect used = text.UsedRect();
    QVERIFY(!used.isEmpty());
    QVERIFY(used.top() >= 35 && used.bottom() < 35 + text.TextHeight("M"));
    // The range may be larger than the ink but not smaller: a coloured pixel outside it would be
    // missed by code that works on the used rows alone.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (text.Pixel(x, y) != 0) QVERIFY(used.contains(x, y));

    TBitmap32 turned(3, 2);
    // Nothing was drawn here, yet after turning the whole bitmap counts as used.
    turned.Rotate90();
    QCOMPARE(turned.UsedRect(), QRect(0, 0, 2, 3));
    TBitmap32 copy;
    // A copy from another bitmap takes over its range. A plain picture brings none, so all its
    // rows count as used even though each of its pixels is 0.
    copy.Assign(text);
    QCOMPARE(copy.UsedRect(), used);
    QImage picture(4, 5, QImage::Format_ARGB32);
    picture.fill(0u);
    copy.Assign(picture);
    QCOMPARE(copy.UsedRect(), QRect(0, 0, 4, 5));
}

void TestDrawing::clearingToZeroEmptiesOnlyUsedRows() {
    // The lines lie far apart so that emptying has to reach both ends of the range, rows 4 and 25.
    TBitmap32 b(50, 30);
    b.Line(0, 4, 50, 4, 0xFF112233);
    b.Line(0, 25, 50, 25, 0xFF445566);
    b.Clear(0);
    QVERIFY(b.UsedRect().isEmpty());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            QCOMPARE(b.Pixel(x, y), 0u);
    // A bitmap filled with a colour is emptied everywhere.
    b.Clear(0xFF808080);
    b.Clear(0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            QCOMPARE(b.Pixel(x, y), 0u);
    // An image that shares the pixels keeps them.
    b.Line(0, 7, 50, 7, 0xFF112233);
    const QImage shared = b.Image();
    b.Clear(0);
    QCOMPARE(b.Pixel(9, 7), 0u);
    QCOMPARE(shared.pixel(9, 7), 0xFF112233u);
}

void TestDrawing::layerBlendsOnlyItsUsedRows() {
    // Blending only the used rows gives the same picture as blending the
    // whole layer: the other rows are transparent.
    QImage under(80, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            under.setPixel(x, y, 0xFF000000u | uint(x * 3) << 16 | uint(y * 6) << 8 | 0x40u);
    BitmapLayer layer;
    layer.Bitmap.SetSize(60, 30);
    layer.Location = QRectF(10, 5, 60, 30);
    layer.MasterAlpha = 200;
    // One opaque and one half transparent line test the layer's own alpha together with the master
    // alpha. They appear in rows 17 and 25 of the picture, and the transparent rows between them
    // must change nothing.
    layer.Bitmap.Line(0, 12, 60, 12, 0xFFFF0000);
    layer.Bitmap.Line(0, 20, 60, 20, 0x80FFFFFF);
    QImage blended = under;
    BlendLayer(blended, layer);

    QImage whole = under;
    {
        QPainter p(&whole);
        p.setOpacity(200 / 255.0);
        p.drawImage(QPoint(10, 5), layer.Bitmap.Image());
    }
    QCOMPARE(blended, whole);
    // Guards against both pictures being equal because nothing was blended at all.
    QVERIFY(blended != under);

    // Nothing drawn: nothing changes.
    layer.Bitmap.Clear(0);
    QImage untouched = under;
    BlendLayer(untouched, layer);
    QCOMPARE(untouched, under);
}

// The base picture is 16 pixels wide, so 24 asks for a scale of 24 / 16 = 1.5. Smaller sizes are
// not drawn anew but shrunk from the base picture.
void TestDrawing::scalableIconIsDrawnAtTheSizeAsked_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<double>("scale"); // the scale it is drawn at, 0: not drawn again
    QTest::newRow("16: the picture") << 16 << 0.0;
    QTest::newRow("12: the picture, as QIcon makes it smaller") << 12 << 0.0;
    QTest::newRow("24: drawn at 1.5") << 24 << 1.5;
    QTest::newRow("32: drawn at 2") << 32 << 2.0;
}

// A picture that depends on the scale it is drawn at (a square whose
// colour tells the scale): what each size asked of the icon shows.
void TestDrawing::scalableIconIsDrawnAtTheSizeAsked() {
    QFETCH(int, asked);
    QFETCH(double, scale);
    const auto draw = [](double s) {
        QPixmap pm(qRound(16 * s), qRound(16 * s));
        // Red becomes 40, 60 or 80 for the scales 1, 1.5 and 2. A base picture that was merely
        // enlarged would have the right size but the wrong colour.
        pm.fill(QColor(int(40 * s), 100, 200));
        return pm;
    };
    const QIcon icon = ScalableLazyIcon(draw);
    const QIcon plain(draw(1.0));
    const QImage shown = icon.pixmap(asked).toImage();
    if (scale == 0.0) {
        QCOMPARE(shown, plain.pixmap(asked).toImage());
    } else {
        QCOMPARE(shown.size(), QSize(asked, asked));
        QCOMPARE(shown, draw(scale).toImage());
        // Asked again: the same picture.
        QCOMPARE(icon.pixmap(asked).toImage(), shown);
    }
    // A plain lazy icon keeps its one picture.
    QCOMPARE(LazyIcon([&] { return draw(1.0); }).pixmap(asked).size(), plain.pixmap(asked).size());
}

// The counter shows when the drawing function runs: not for making, copying or testing the icon,
// and once in all for the uses that follow.
void TestDrawing::lazyIconDrawsOnceWhenAsked() {
    QPixmap picture(16, 16);
    picture.fill(QColor(10, 120, 200));
    int drawn = 0;
    const QIcon lazy = LazyIcon([&] {
        ++drawn;
        return picture;
    });
    const QIcon copy = lazy; // the menus hold copies
    QCOMPARE(drawn, 0);
    QVERIFY(!lazy.isNull());
    QCOMPARE(drawn, 0);

    const QIcon plain(picture);
    // The first request comes through the copy. As the count is still 1 at the end, the original
    // and its copy share the one drawn picture.
    QCOMPARE(copy.pixmap(16).toImage(), plain.pixmap(16).toImage());
    QCOMPARE(drawn, 1);
    // The disabled look is derived from the picture already drawn, so it does not raise the count
    // either.
    QCOMPARE(lazy.pixmap(16, QIcon::Disabled).toImage(), plain.pixmap(16, QIcon::Disabled).toImage());
    QCOMPARE(lazy.actualSize(QSize(32, 32)), plain.actualSize(QSize(32, 32)));
    QCOMPARE(lazy.availableSizes(), plain.availableSizes());
    QImage painted(20, 20, QImage::Format_ARGB32_Premultiplied), expected = painted;
    // A new QImage has undefined content, so both are emptied first; otherwise the border around
    // the icon could differ by chance.
    painted.fill(0u);
    expected.fill(0u);
    {
        QPainter p(&painted);
        lazy.paint(&p, QRect(2, 2, 16, 16));
    }
    {
        QPainter p(&expected);
        plain.paint(&p, QRect(2, 2, 16, 16));
    }
    QCOMPARE(painted, expected);
    QCOMPARE(drawn, 1);
}

// The generated main() creates the application object before any slot runs, which the pixmaps and
// fonts used above need.
QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
