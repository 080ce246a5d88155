// Layout and pixels of the ruler picture.
#include "platform/Desktop.h"
#include "render/CommonFunctions.h"
#include "render/RulerPainter.h"

#include <QtTest>

namespace {
RulerPaintParams pixelsShown() {
    RulerPaintParams p;
    p.ScaleShow = true;
    p.PixelsPerUnit = 1.0;
    return p;
}
const TColor32 Light = 0xFFFFFFFF;                 // first scheme's highlight
const TColor32 Dark = DarkenColor(0xFF808080, 20); // its shadow, darkened for ticks
} // namespace

class TestRulerPainter : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void layoutOf1280Pixels();
    void tickPixelsOnTheTopEdge();
    void tickMarksAreClippedLines_data();
    void tickMarksAreClippedLines();
    void numbersStopBeforeTheLogo();
    void noZeroOffset();
    void scaleOnTheBottomEdge();
    void rotatedWithTheScaleOnTheRight();
    void rotatedWithTheScaleOnTheLeft();
    void hiddenScaleShowsGradientFrameOnly();
    void logoPlacement();
};

void TestRulerPainter::layoutOf1280Pixels() {
    const ScaleLayout l = ComputeScaleLayout(pixelsShown(), 1280, 60);
    // Short ticks every 10 px for i = 0..124, medium every 50, long every 100.
    QCOMPARE(l.Ticks.size(), 125 + 25 + 13);
    QCOMPARE(l.Ticks.first(), (Tick{0, 8}));
    QCOMPARE(l.Ticks[124], (Tick{1240, 8}));
    QCOMPARE(l.Ticks[125], (Tick{0, 12}));
    QCOMPARE(l.Ticks.last(), (Tick{1200, 16}));
    QCOMPARE(l.Numbers.size(), 13);
    QCOMPARE(l.Numbers[11], (ScaleNumber{"1100", 1100}));
    QCOMPARE(l.Numbers[12], (ScaleNumber{"1200", 1200}));
}

void TestRulerPainter::tickPixelsOnTheTopEdge() {
    TBitmap32 b(1280, 60);
    PaintRulerImage(b, pixelsShown());
    // The tick of zero: the light line at x = 20, the dark one at x = 19, 16 px long.
    for (int y = 0; y < 16; ++y) {
        QCOMPARE(b.Pixel(20, y), Light);
        QCOMPARE(b.Pixel(19, y), Dark);
    }
    QVERIFY(b.Pixel(20, 16) != Light);
    // A short tick (10 px after zero) is 8 px long; the last one lies at x = 1260.
    QCOMPARE(b.Pixel(30, 7), Light);
    QVERIFY(b.Pixel(30, 8) != Light);
    QCOMPARE(b.Pixel(1260, 0), Light);
    QCOMPARE(b.Pixel(1259, 0), Dark);
    // A medium tick at 50 px is 12 long.
    QCOMPARE(b.Pixel(70, 11), Light);
    QVERIFY(b.Pixel(70, 12) != Light);
}

void TestRulerPainter::tickMarksAreClippedLines_data() {
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<bool>("farEdge"); // menuRight on a rotated ruler, menuDown on a horizontal one
    QTest::newRow("top edge") << false << false;
    QTest::newRow("bottom edge") << false << true;
    QTest::newRow("rotated, left edge") << true << false;
    QTest::newRow("rotated, right edge") << true << true;
}

// Each tick is the two lines of its table row, clipped to the bitmap and
// without their last points: ticks across the bitmap's edges, longer than
// its thickness, empty or pointing the wrong way included.
void TestRulerPainter::tickMarksAreClippedLines() {
    QFETCH(bool, rotated);
    QFETCH(bool, farEdge);
    RulerPaintParams p = pixelsShown();
    p.Rotated = rotated;
    p.Right = p.Down = farEdge;
    p.Left = p.Up = !farEdge;
    const int W = 40, H = 30;
    const TColor32 light = p.Highlight, dark = DarkenColor(p.Shadow, 20);
    const int along = rotated ? H : W;
    for (int position : {-22, -21, -20, 0, 7, along - 21, along - 20, along - 19})
        for (int length : {16, 45, 1, 0, -5}) {
            TBitmap32 b(W, H), expected(W, H);
            b.Clear(0xFF102030);
            expected.Clear(0xFF102030);
            DrawTickMark(b, p, position, length);
            const int q = position + 20;
            for (const auto& [at, c] : {std::pair{q, light}, std::pair{q - 1, dark}}) {
                if (rotated && farEdge)
                    expected.Line(W - 1, at, W - 1 - length, at, c);
                else if (rotated)
                    expected.Line(0, at, length, at, c);
                else if (farEdge)
                    expected.Line(at, H - 1, at, H - 1 - length, c);
                else
                    expected.Line(at, 0, at, length, c);
            }
            if (!(b.Image() == expected.Image()))
                QFAIL(qPrintable(QStringLiteral("position %1, length %2").arg(position).arg(length)));
        }
    // DrawScale takes the rows for all its ticks at once: the rows it draws
    // on count as used (see TBitmap32::UsedRect), the others stay empty.
    TBitmap32 scale(rotated ? 60 : 400, rotated ? 400 : 60);
    DrawScale(scale, p);
    const QRect used = scale.UsedRect();
    for (int y = 0; y < scale.Height(); ++y)
        for (int x = 0; x < scale.Width() && !used.contains(x, y); ++x)
            QCOMPARE(scale.Pixel(x, y), 0u);
}

void TestRulerPainter::numbersStopBeforeTheLogo() {
    TBitmap32 b(1280, 60);
    const RulerPaintParams p = pixelsShown();
    int drawn = 0;
    QString last;
    for (const ScaleNumber& n : ComputeScaleLayout(p, 1280, 60).Numbers)
        if (DrawNumber(b, p, n.Text, n.Position, NumberOffset)) ++drawn, last = n.Text;
    QCOMPARE(drawn, 12);
    QCOMPARE(last, QString("1100"));
    // Without the logo the limit moves 106 px further: 1200 fits.
    RulerPaintParams noLogo = p;
    noLogo.HideLogo = true;
    QVERIFY(DrawNumber(b, noLogo, "1200", 1200, NumberOffset));
}

void TestRulerPainter::noZeroOffset() {
    RulerPaintParams p = pixelsShown();
    p.NoOffset = true;
    const ScaleLayout l = ComputeScaleLayout(p, 1280, 60);
    // L = 1275: short ticks i = 1..127, first at 10 px; nothing at zero.
    QCOMPARE(l.Ticks.first(), (Tick{10, 8}));
    QCOMPARE(l.Numbers.first().Text, QString("100"));
    TBitmap32 b(1280, 60);
    PaintRulerImage(b, p);
    QCOMPARE(b.Pixel(10, 0), Light);
    QCOMPARE(b.Pixel(9, 0), Dark);
    RulerPaintParams bare = p;
    bare.ScaleShow = false;
    TBitmap32 without(1280, 60);
    PaintRulerImage(without, bare);
    for (int y = 0; y < 16; ++y)
        QCOMPARE(b.Pixel(0, y), without.Pixel(0, y)); // no tick at zero
    QVERIFY(!DrawNumber(b, p, "0", 0, NumberOffset));
}

void TestRulerPainter::scaleOnTheBottomEdge() {
    RulerPaintParams p = pixelsShown();
    p.Up = false;
    p.Down = true;
    TBitmap32 b(1280, 60);
    PaintRulerImage(b, p);
    // Ticks grow upward from row 59: the long tick of zero covers rows 59..44.
    QCOMPARE(b.Pixel(20, 59), Light);
    QCOMPARE(b.Pixel(20, 44), Light);
    QVERIFY(b.Pixel(20, 43) != Light);
    QCOMPARE(b.Pixel(19, 50), Dark);
    QVERIFY(b.Pixel(20, 3) != Light);
}

void TestRulerPainter::rotatedWithTheScaleOnTheRight() {
    RulerPaintParams p = pixelsShown();
    p.Rotated = true;
    TBitmap32 b(60, 1280);
    PaintRulerImage(b, p);
    // Ticks grow leftward from column 59: zero's light line on row 20, dark on 19.
    for (int x = 59; x > 43; --x) {
        QCOMPARE(b.Pixel(x, 20), Light);
        QCOMPARE(b.Pixel(x, 19), Dark);
    }
    QVERIFY(b.Pixel(43, 20) != Light);
    QVERIFY(b.Pixel(10, 20) != Light);
    // The number "100" is upright, its dark copy at x = W - 19 - 2·hw: compare
    // with the same picture drawn by hand at the expected corners.
    TBitmap32 expected(60, 1280);
    RulerPaintParams ticksOnly = p;
    ticksOnly.ScaleShow = false;
    PaintRulerImage(expected, ticksOnly);
    for (const Tick& t : ComputeScaleLayout(p, 60, 1280).Ticks)
        DrawTickMark(expected, p, t.Position, t.Length);
    expected.SetFont(RulerNumberFont());
    for (const ScaleNumber& n : ComputeScaleLayout(p, 60, 1280).Numbers) {
        const int hw = expected.TextWidth(n.Text) / 2, hh = expected.TextHeight(n.Text) / 2;
        if (!(n.Position < 1280 - 20 - 106 - hh - 15)) continue;
        expected.RenderText(60 - 19 - 2 * hw + 1, 20 + n.Position - hh + 1, n.Text,
                            TextHighlightColor(Light));
        expected.RenderText(60 - 19 - 2 * hw, 20 + n.Position - hh, n.Text, TextShadowColor());
    }
    QVERIFY(b.Image() == expected.Image());
}

void TestRulerPainter::rotatedWithTheScaleOnTheLeft() {
    RulerPaintParams p = pixelsShown();
    p.Rotated = true;
    p.Right = false;
    p.Left = true;
    TBitmap32 b(60, 1280);
    PaintRulerImage(b, p);
    for (int x = 0; x < 16; ++x)
        QCOMPARE(b.Pixel(x, 120), Light);
    QVERIFY(b.Pixel(16, 120) != Light);
    QVERIFY(b.Pixel(50, 120) != Light);
}

void TestRulerPainter::hiddenScaleShowsGradientFrameOnly() {
    RulerPaintParams p;
    p.ScaleShow = false;
    TBitmap32 b(300, 60);
    PaintRulerImage(b, p);
    TBitmap32 expected(300, 60);
    GradientFill(expected, 0xFF808080, DarkenColor(0xFFFFFFFF, 15), false);
    Emboss(expected, 0, 0, 300, 60, 5, 0xFFFFFFFF, false);
    QVERIFY(b.Image() == expected.Image());
    // Middle rows carry the darkened highlight, the embossed top row white.
    QCOMPARE(b.Pixel(150, 30), 0xFFD8D8D8u);
    QCOMPARE(b.Pixel(150, 0), 0xFFFFFFFFu);
    QCOMPARE(b.Pixel(150, 59), 0xFF000000u);
}

void TestRulerPainter::logoPlacement() {
    QCOMPARE(LogoLocation(false, 1440, 60, 101, 38), QRectF(1440 - 121, 11, 101, 38));
    QCOMPARE(LogoLocation(true, 60, 810, 38, 101), QRectF(11, 810 - 121, 38, 101));
    TBitmap32 ruler(60, 810);
    BitmapLayer logo;
    QImage pic(101, 38, QImage::Format_ARGB32);
    pic.fill(0u);
    pic.setPixel(0, 0, 0xFFFF0000); // top-left corner goes to the top-right when turned
    RulerPaintParams p;
    p.Rotated = true;
    PaintRulerDrawing(ruler, logo, pic, p);
    QCOMPARE(logo.Bitmap.Width(), 38);
    QCOMPARE(logo.Bitmap.Pixel(37, 0), 0xFFFF0000u);
    QVERIFY(logo.Visible);
    QCOMPARE(logo.Cursor, Qt::PointingHandCursor);
    // Painting again starts from the picture, so the turn never accumulates.
    PaintRulerDrawing(ruler, logo, pic, p);
    QCOMPARE(logo.Bitmap.Pixel(37, 0), 0xFFFF0000u);
    p.HideLogo = true;
    PaintRulerDrawing(ruler, logo, pic, p);
    QVERIFY(!logo.Visible);
    QCOMPARE(logo.Cursor, Qt::ArrowCursor);
}

QTEST_MAIN(TestRulerPainter)
#include "tst_rulerpainter.moc"
