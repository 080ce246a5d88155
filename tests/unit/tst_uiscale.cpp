// The interface scale: where it comes from, its rounding, and the ruler
// drawn at a scale with its measure kept in device pixels.
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "render/CommonFunctions.h"
#include "render/RulerPainter.h"

#include <QtTest>

// The tests go from plain numbers to pixels. First come the scale chosen from the desktop's
// settings and the rounding of lengths, both checked by tables. Then layouts computed at several
// scales are compared with the one at scale 1, and last the drawn bitmaps are read back pixel by
// pixel. ScalePx supplies expected sizes in the later tests, so a failure in rounding should be
// looked at first.
class TestUiScale : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all tests, so the fonts are registered by the time the ruler's number font
    // is looked up.
    void initTestCase() { registerFonts(); }
    void scaleFromTheDesktop_data();
    void scaleFromTheDesktop();
    void xftDpiInTheResources_data();
    void xftDpiInTheResources();
    void rounding_data();
    void rounding();
    void marksStayInDevicePixels_data();
    void marksStayInDevicePixels();
    void tickLinesGrowOnBothSidesOfTheirPlace();
    void numbersAndLogoGrow();
    void scaleRowsAsEachMarkDrawnAlone_data();
    void scaleRowsAsEachMarkDrawnAlone();
};

void TestUiScale::scaleFromTheDesktop_data() {
    // The first four columns stand in the order of the ScaleSources members, which the test fills
    // by position. Name and index then say which screen is asked about.
    QTest::addColumn<QByteArray>("xftDpi");
    QTest::addColumn<QByteArray>("qtScale");
    QTest::addColumn<QByteArray>("screens");
    QTest::addColumn<QByteArray>("gdk");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("scale");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << "" << 0
                                 << 1.0;
    QTest::newRow("Xft.dpi 96") << QByteArray("96") << QByteArray() << QByteArray() << QByteArray() << "" << 0
                                << 1.0;
    // The scale is the dpi over 96: 120 / 96 = 1.25.
    QTest::newRow("Xft.dpi 120") << QByteArray("120") << QByteArray() << QByteArray() << QByteArray() << ""
                                 << 0 << 1.25;
    QTest::newRow("Xft.dpi 144") << QByteArray("144") << QByteArray() << QByteArray() << QByteArray() << ""
                                 << 0 << 1.5;
    QTest::newRow("Xft.dpi 168") << QByteArray("168") << QByteArray() << QByteArray() << QByteArray() << ""
                                 << 0 << 1.75;
    QTest::newRow("Xft.dpi 192") << QByteArray("192") << QByteArray() << QByteArray() << QByteArray() << ""
                                 << 0 << 2.0;
    QTest::newRow("Xft.dpi 288") << QByteArray("288") << QByteArray() << QByteArray() << QByteArray() << ""
                                 << 0 << 3.0;
    QTest::newRow("QT_SCALE_FACTOR") << QByteArray() << QByteArray("2") << QByteArray() << QByteArray() << ""
                                     << 0 << 2.0;
    // The two factors multiply: 144 / 96 = 1.5, times 2 gives 3.
    QTest::newRow("QT_SCALE_FACTOR times Xft.dpi")
        << QByteArray("144") << QByteArray("2") << QByteArray() << QByteArray() << "" << 0 << 3.0;
    QTest::newRow("GDK_SCALE alone") << QByteArray() << QByteArray() << QByteArray() << QByteArray("2") << ""
                                     << 0 << 2.0;
    // GDK_SCALE counts only when Xft.dpi is absent. The result is 1.5, neither 2 nor the product
    // 3.
    QTest::newRow("Xft.dpi before GDK_SCALE")
        << QByteArray("144") << QByteArray() << QByteArray() << QByteArray("2") << "" << 0 << 1.5;
    QTest::newRow("GDK_SCALE is whole")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("1.5") << "" << 0 << 1.0;
    QTest::newRow("screen list by place, second")
        << QByteArray("192") << QByteArray() << QByteArray("1;2") << QByteArray() << "" << 1 << 2.0;
    // This row shows that the list wins over Xft.dpi: the first entry gives 1, where 192 dpi would
    // give 2. In the row for the second screen both would give 2.
    QTest::newRow("screen list by place, first")
        << QByteArray("192") << QByteArray() << QByteArray("1;2") << QByteArray() << "" << 0 << 1.0;
    // The name decides, not the place: screen A is asked for with index 1 and still gets 1.5
    // rather than the second entry's 1.
    QTest::newRow("screen list by name")
        << QByteArray() << QByteArray() << QByteArray("A=1.5;B=1") << QByteArray() << "A" << 1 << 1.5;
    QTest::newRow("named list, other screen falls back to Xft.dpi")
        << QByteArray("192") << QByteArray() << QByteArray("A=1.5") << QByteArray() << "B" << 0 << 2.0;
    // The only entry belongs to index 0. Index 1 finds none and, with no other source set, ends at
    // 1.
    QTest::newRow("screen list too short")
        << QByteArray() << QByteArray() << QByteArray("2") << QByteArray() << "" << 1 << 1.0;
    // An entry from the list is multiplied too: 2 times 1.5 gives 3.
    QTest::newRow("screen list times QT_SCALE_FACTOR")
        << QByteArray() << QByteArray("1.5") << QByteArray("2;1") << QByteArray() << "" << 0 << 3.0;
    // Text that is not a number counts as not set, in each of the four sources.
    QTest::newRow("no number") << QByteArray("big") << QByteArray("x") << QByteArray("y") << QByteArray("z")
                               << "" << 0 << 1.0;
    // 48 / 96 would be 0.5; the result is raised to 1.
    QTest::newRow("below 1 is 1") << QByteArray("48") << QByteArray() << QByteArray() << QByteArray() << ""
                                  << 0 << 1.0;
    // The negative factor is dropped rather than multiplied in, which leaves 192 / 96 = 2.
    QTest::newRow("negative left out")
        << QByteArray("192") << QByteArray("-2") << QByteArray() << QByteArray() << "" << 0 << 2.0;
    // 960 / 96 = 10, times 2 gives 20, which is cut to 8.
    QTest::newRow("at most 8") << QByteArray("960") << QByteArray("2") << QByteArray() << QByteArray() << ""
                               << 0 << 8.0;
}

void TestUiScale::scaleFromTheDesktop() {
    QFETCH(QByteArray, xftDpi);
    QFETCH(QByteArray, qtScale);
    QFETCH(QByteArray, screens);
    QFETCH(QByteArray, gdk);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(double, scale);
    QCOMPARE(UiScaleFor(ScaleSources{xftDpi, qtScale, screens, gdk}, name, index), scale);
}

void TestUiScale::xftDpiInTheResources_data() {
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<QByteArray>("dpi");
    QTest::newRow("xrdb's text") << QByteArray("Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n")
                                 << QByteArray("192");
    // Blanks around the name, the colon and the value are not part of the result.
    QTest::newRow("spaces") << QByteArray("  Xft.dpi :  144  \n") << QByteArray("144");
    // The name has to match in full: neither another Xft resource nor the wildcard "*dpi" is taken
    // for Xft.dpi.
    QTest::newRow("other resources only") << QByteArray("Xft.antialias:\t1\n*dpi:\t192\n") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestUiScale::xftDpiInTheResources() {
    QFETCH(QByteArray, resources);
    QFETCH(QByteArray, dpi);
    QCOMPARE(XftDpiFromResources(resources), dpi);
}

void TestUiScale::rounding_data() {
    QTest::addColumn<int>("px");
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("out");
    QTest::newRow("60 at 1") << 60 << 1.0 << 60;
    QTest::newRow("60 at 1.25") << 60 << 1.25 << 75;
    QTest::newRow("60 at 1.5") << 60 << 1.5 << 90;
    QTest::newRow("60 at 1.75") << 60 << 1.75 << 105;
    QTest::newRow("60 at 2") << 60 << 2.0 << 120;
    QTest::newRow("60 at 3") << 60 << 3.0 << 180;
    // 11 * 1.25 = 13.75, which goes to 14.
    QTest::newRow("11 at 1.25 (half up)") << 11 << 1.25 << 14;
    QTest::newRow("1 at 1.5 (half up)") << 1 << 1.5 << 2;
    QTest::newRow("1 at 1.25") << 1 << 1.25 << 1;
    QTest::newRow("-50 at 1.5 (half away from zero)") << -50 << 1.5 << -75;
    // -7.5 goes to -8. Adding a half and rounding down would give -7, so negative lengths would no
    // longer mirror positive ones.
    QTest::newRow("-5 at 1.5") << -5 << 1.5 << -8;
}

void TestUiScale::rounding() {
    QFETCH(int, px);
    QFETCH(double, s);
    QFETCH(int, out);
    QCOMPARE(ScalePx(px, s), out);
}

void TestUiScale::marksStayInDevicePixels_data() {
    QTest::addColumn<double>("s");
    for (double s : {1.0, 1.25, 1.5, 2.0, 3.0})
        QTest::addRow("scale %g", s) << s;
}

// The same places on the scale at every interface scale; only the marks'
// lengths grow (by the one rounding).
void TestUiScale::marksStayInDevicePixels() {
    QFETCH(double, s);
    RulerPaintParams one;
    one.ScaleShow = true;
    // About 28.35 pixels per centimetre. Being fractional, it makes the marks' places depend on
    // rounding, which must come out the same at every scale.
    one.PixelsPerUnit = 72 / 2.54; // cm at 72 dpi
    RulerPaintParams scaled = one;
    scaled.Scale = s;
    const int thick = ScalePx(60, s);
    // Both layouts have the same length in device pixels; only the thickness follows the scale,
    // for example 90 instead of 60 at 1.5.
    const ScaleLayout a = ComputeScaleLayout(one, 7680, 60), b = ComputeScaleLayout(scaled, 7680, thick);
    // The far end's margin grows with the scale: the 1x layout's marks that
    // lie before it are there, in the same places.
    QVERIFY(!b.Ticks.isEmpty());
    // First direction: each mark of the scaled layout must have a partner at scale 1 with the same
    // position, and with a length that ScalePx turns into the scaled one.
    for (int i = 0; i < b.Ticks.size(); ++i) {
        const Tick& t = b.Ticks[i];
        const auto same = std::find_if(a.Ticks.begin(), a.Ticks.end(), [&](const Tick& u) {
            return u.Position == t.Position && ScalePx(u.Length, s) == t.Length;
        });
        QVERIFY2(same != a.Ticks.end(), qPrintable(QStringLiteral("tick at %1").arg(t.Position)));
    }
    // And every 1x mark up to the last one drawn at the scale.
    int last = 0;
    for (const Tick& t : b.Ticks)
        last = std::max(last, t.Position);
    // Keeps the count below from passing on a layout that stops far too early. At scale 2 the last
    // mark must lie beyond 7680 - 80 - 40 = 7560.
    QVERIFY(last > 7680 - ScalePx(40, s) - 40);
    const qsizetype within =
        std::count_if(a.Ticks.begin(), a.Ticks.end(), [&](const Tick& u) { return u.Position <= last; });
    // Second direction: equal counts up to the last mark mean that none was dropped on the way.
    QCOMPARE(b.Ticks.size(), within);
    // Only the first ten numbers are compared, well away from the far end, where the wider margin
    // may leave some out.
    QCOMPARE(b.Numbers.mid(0, 10), a.Numbers.mid(0, 10));
}

void TestUiScale::tickLinesGrowOnBothSidesOfTheirPlace() {
    RulerPaintParams p;
    p.ScaleShow = true;
    p.PixelsPerUnit = 1.0;
    p.HideLogo = true;
    p.Embossed = false;
    p.Scale = 2.0;
    TBitmap32 bmp;
    bmp.SetSize(400, 120);
    bmp.Clear(0xFF000000);
    // One mark at place 100 with a length of 32, so it covers rows 0 to 31. Both lengths are
    // already in device pixels; the scale in p affects the line's width.
    DrawTickMark(bmp, p, 100, 32);
    const TColor32 light = p.Highlight, dark = DarkenColor(p.Shadow, 20);
    const int x = 100 + ZeroOffsetPixels; // the mark's place in the window: device pixels
    // The first and the last row of the mark. At scale 2 the light line takes x and x + 1 and the
    // dark one x - 1 and x - 2, so the border between them stays at the mark's place. The pixels
    // just outside must keep the background.
    for (int y : {0, 31}) {
        QCOMPARE(bmp.Pixel(x, y), light);
        QCOMPARE(bmp.Pixel(x + 1, y), light);
        QCOMPARE(bmp.Pixel(x - 1, y), dark);
        QCOMPARE(bmp.Pixel(x - 2, y), dark);
        QCOMPARE(bmp.Pixel(x + 2, y), TColor32(0xFF000000));
        QCOMPARE(bmp.Pixel(x - 3, y), TColor32(0xFF000000));
    }
    // The first row past the mark's length stays untouched.
    QCOMPARE(bmp.Pixel(x, 32), TColor32(0xFF000000));
}

void TestUiScale::numbersAndLogoGrow() {
    // The base size is 14 pixels: twice that is 28, and 1.5 times is 21. Without an argument the
    // scale is 1.
    QCOMPARE(QFontInfo(RulerNumberFont(2.0)).pixelSize(), 28);
    QCOMPARE(QFontInfo(RulerNumberFont(1.5)).pixelSize(), 21);
    QCOMPARE(QFontInfo(RulerNumberFont()).pixelSize(), 14);
    QImage logo(101, 33, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    // A single black pixel in the corner makes any blending with its white neighbours visible.
    logo.setPixel(0, 0, qRgb(0, 0, 0));
    const QImage two = ScaledLogo(logo, 2.0);
    QCOMPARE(two.size(), QSize(202, 66));
    // Whole scales repeat the pixels: the corner stays sharp.
    QCOMPARE(two.pixel(1, 1), qRgb(0, 0, 0));
    // At scale 2 the black pixel fills columns and rows 0 and 1, so (2, 2) already belongs to the
    // white pixel at (1, 1).
    QCOMPARE(two.pixel(2, 2), qRgb(255, 255, 255));
    // 101 * 1.25 = 126.25 and 33 * 1.25 = 41.25, each rounded to the nearest pixel.
    QCOMPARE(ScaledLogo(logo, 1.25).size(), QSize(126, 41));
    QCOMPARE(ScaledLogo(logo, 1.0), logo);
}

void TestUiScale::scaleRowsAsEachMarkDrawnAlone_data() {
    QTest::addColumn<double>("s");
    QTest::addColumn<bool>("down");
    QTest::addColumn<double>("pixelsPerUnit");
    // Combines three scales, two directions and three units into 18 rows. Two of the units are
    // fractional, about 28.35 and 47.24 pixels.
    for (double s : {1.25, 2.0, 3.0})
        for (bool down : {false, true})
            for (double ppu : {1.0, 72 / 2.54, 1200 / 25.4})
                QTest::addRow("scale %g %s ppu %g", s, down ? "down" : "up", ppu) << s << down << ppu;
}

// The whole scale, written row by row at a scale, has the pixels of its
// marks drawn one by one in their order.
void TestUiScale::scaleRowsAsEachMarkDrawnAlone() {
    QFETCH(double, s);
    QFETCH(bool, down);
    QFETCH(double, pixelsPerUnit);
    RulerPaintParams p;
    p.ScaleShow = true;
    p.PixelsPerUnit = pixelsPerUnit;
    p.Up = !down;
    p.Down = down;
    p.HideLogo = true;
    p.Scale = s;
    const int W = 1500, H = ScalePx(60, s);
    TBitmap32 whole(W, H), alone(W, H);
    // Both bitmaps start from the same opaque black, so pixels that neither way of drawing touches
    // compare as equal.
    whole.Clear(0xFF000000);
    alone.Clear(0xFF000000);
    const ScaleLayout layout = ComputeScaleLayout(p, W, H);
    QVERIFY(!layout.Ticks.isEmpty());
    // The order of the layout matters: where the lines of neighbouring marks meet, a later one may
    // paint over an earlier one.
    for (const Tick& t : layout.Ticks)
        DrawTickMark(alone, p, t.Position, t.Length);
    DrawScale(whole, p);
    // The numbers lie below the marks' rows: the rows of the longest mark.
    const int rows = ScalePx(16, s);
    for (int d = 0; d < rows; ++d) {
        // d counts from the edge where the marks begin. With marks at the bottom and H = 75, d = 0
        // is row 74.
        const int y = down ? H - 1 - d : d;
        for (int x = 0; x < W; ++x)
            if (whole.Pixel(x, y) != alone.Pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }
}

// Fonts need a GUI application object, so the variant without one would not do here.
QTEST_MAIN(TestUiScale)
#include "tst_uiscale.moc"
