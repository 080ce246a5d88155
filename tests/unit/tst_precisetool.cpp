// The precise measuring tool's rules: sizes, the source square and its
// enlargement, where magnifiers and targets go, the read-outs and the aim.
#include "measure/PreciseTool.h"

#include <QtTest>
#include <set>

// Exercises the magnifier's geometry, drawing and text through free functions and in-memory
// bitmaps, so each case is plain numbers in and numbers or pixels out. A slot whose name ends in
// _data fills a table, and Qt Test then runs the slot of the same name once for each row, which
// fetches its columns by name. ZoomSizeOf supplies the window size and ZoomRect on which the
// source, drawing and layout checks build. The slots share no state and may run in any order or
// alone.
class TestPreciseTool : public QObject {
    Q_OBJECT
  private slots:
    void sourceAndEnlargement_data();
    void sourceAndEnlargement();
    void smallAt15xCopiesBlocksOf17();
    void repositionZoom_data();
    void repositionZoom();
    void repositionTarget_data();
    void repositionTarget();
    void lockedAndFirstPlaces();
    void readOuts_data();
    void readOuts();
    void layout_data();
    void layout();
    void widestReadOutsFitInsideTheFrame_data();
    void widestReadOutsFitInsideTheFrame();
    void aim();
};

// Test columns are stored as QVariant, so the enum must be known to the meta-type system before
// addColumn and QFETCH use it below.
Q_DECLARE_METATYPE(ZoomSize)

void TestPreciseTool::sourceAndEnlargement_data() {
    // The expected source side is the odd number nearest side / zoom: 85 / 15 = 5.67 gives 5,
    // while 125 / 15 = 8.33 gives 9. An odd side leaves one pixel exactly in the middle. The true
    // enlargement therefore differs from the nominal zoom, as in 85 / 5 = 17.0 for "15x".
    QTest::addColumn<ZoomSize>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("enlargement");
    const QSize s(185, 95), m(205, 115), l(225, 135);
    QTest::newRow("small 5x") << ZoomSize::Small << 5 << s << 85 << 17 << "5.0";
    QTest::newRow("small 10x") << ZoomSize::Small << 10 << s << 85 << 9 << "9.4";
    QTest::newRow("small 15x") << ZoomSize::Small << 15 << s << 85 << 5 << "17.0";
    QTest::newRow("medium 5x") << ZoomSize::Medium << 5 << m << 105 << 21 << "5.0";
    QTest::newRow("medium 10x") << ZoomSize::Medium << 10 << m << 105 << 11 << "9.5";
    QTest::newRow("medium 15x") << ZoomSize::Medium << 15 << m << 105 << 7 << "15.0";
    QTest::newRow("large 5x") << ZoomSize::Large << 5 << l << 125 << 25 << "5.0";
    QTest::newRow("large 10x") << ZoomSize::Large << 10 << l << 125 << 13 << "9.6";
    QTest::newRow("large 15x") << ZoomSize::Large << 15 << l << 125 << 9 << "13.9";
}

void TestPreciseTool::sourceAndEnlargement() {
    QFETCH(ZoomSize, size);
    QFETCH(int, zoom);
    QFETCH(int, side);
    QFETCH(int, source);
    const ZoomWindowSize z = ZoomSizeOf(size);
    QTEST(QSize(z.W, z.H), "window");
    // Right and Bottom are exclusive: a side of 85 starting at 5 covers columns 5 to 89 and Right
    // is 90. The loops and edge checks below depend on this.
    QCOMPARE(z.ZoomRect, (ZoomArea{5, 5, 5 + side, 5 + side}));
    // A target left of the origin makes sure the source square is centred correctly for negative
    // co-ordinates too. With a side of 17 the square spans x = -48 to -32, whose middle is -40.
    const QPoint target(-40, 700);
    const QRect src = ZoomSourceRect(target, z.ZoomRect, zoom);
    QCOMPARE(src.size(), QSize(source, source));
    QCOMPARE(src.center(), target);
    QTEST(QString::number(double(side) / source, 'f', 1), "enlargement");

    // Each source column becomes one run of whole pixels, in order, the runs
    // differing by at most one pixel.
    QImage pattern(source, source, QImage::Format_ARGB32);
    // A pixel carries its own column in red and its row in green, so a pixel of the enlarged
    // picture tells which source pixel it came from. The largest side is 25, well within a byte.
    for (int y = 0; y < source; ++y)
        for (int x = 0; x < source; ++x)
            pattern.setPixel(x, y, qRgb(x, y, 0));
    TBitmap32 bmp(z.W, z.H);
    StretchIntoZoomRect(bmp, z.ZoomRect, pattern);
    // The list starts with a run of 1 for the column at ZoomRect.Left, because the loop starts one
    // column later and only compares neighbours. Row 40 lies inside ZoomRect in all three sizes.
    QVector<int> runs{1};
    for (int x = z.ZoomRect.Left + 1; x < z.ZoomRect.Right; ++x) {
        const int prev = RedComponent(bmp.Pixel(x - 1, 40)), cur = RedComponent(bmp.Pixel(x, 40));
        QVERIFY(cur == prev || cur == prev + 1);
        if (cur == prev)
            ++runs.back();
        else
            runs << 1;
    }
    // Red rises by at most one per step and lies between 0 and source - 1, so this many runs means
    // that the first column shows source column 0 and none is skipped.
    QCOMPARE(runs.size(), source);
    // For 85 pixels from 9 columns the shortest run is 85 / 9 = 9. Nine such runs fill 81 pixels,
    // so four of them must be 10 wide to take up the rest. When the division is exact, a minimum
    // of side / source leaves no room for a longer run.
    QCOMPARE(*std::min_element(runs.begin(), runs.end()), side / source);
    QVERIFY(*std::max_element(runs.begin(), runs.end()) <= side / source + 1);
    QCOMPARE(bmp.Pixel(4, 40), 0u); // nothing outside ZoomRect
    QCOMPARE(bmp.Pixel(z.ZoomRect.Right, 40), 0u);
    // The centre lines pass through the target's block.
    const int mid = (z.ZoomRect.Left + z.ZoomRect.Right) / 2;
    // In the small window mid is (5 + 90) / 2 = 47, which is 42 pixels into the square. At 5x the
    // blocks are 5 wide, so it falls in block 42 / 5 = 8, the middle one of 17.
    QCOMPARE(RedComponent(bmp.Pixel(mid, mid)), source / 2);
    QCOMPARE(GreenComponent(bmp.Pixel(mid, mid)), source / 2);
    DrawCentreLines(bmp, z.ZoomRect, 0xFFFFFFFF);
    QCOMPARE(bmp.Pixel(z.ZoomRect.Left, mid), 0xFFFFFFFFu);
    QCOMPARE(bmp.Pixel(z.ZoomRect.Right - 1, mid), 0xFFFFFFFFu);
    QCOMPARE(bmp.Pixel(mid, z.ZoomRect.Bottom - 1), 0xFFFFFFFFu);
    // The pattern has no blue, so white can only come from the lines. One pixel off on both axes
    // must still show the pattern, which keeps the lines from covering the target's block.
    QVERIFY(bmp.Pixel(mid + 1, mid + 1) != 0xFFFFFFFFu);
    QCOMPARE(bmp.Pixel(z.ZoomRect.Right, mid), 0u);
}

void TestPreciseTool::smallAt15xCopiesBlocksOf17() {
    const ZoomWindowSize z = ZoomSizeOf(ZoomSize::Small);
    QImage pattern(5, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            pattern.setPixel(x, y, qRgb(10 * x, 10 * y, 99));
    TBitmap32 bmp(z.W, z.H);
    StretchIntoZoomRect(bmp, z.ZoomRect, pattern);
    // Here 85 / 5 is exact, so block edges are predictable and the whole square can be compared.
    // For instance x = 16 still shows source column 0 and x = 17 is the first pixel of column 1.
    for (int y = 0; y < 85; ++y)
        for (int x = 0; x < 85; ++x)
            QCOMPARE(bmp.Pixel(5 + x, 5 + y), Color32(10 * (x / 17), 10 * (y / 17), 99));
    // Before the first blink the guide colour is 0: the lines are black.
    DrawCentreLines(bmp, z.ZoomRect, 0);
    // Both points lie in blocks with a blue of 99, so black can only come from the lines. The
    // expected alpha is FF although the colour passed in was 0: the lines must be opaque even
    // then.
    QCOMPARE(bmp.Pixel(20, 47), 0xFF000000u);
    QCOMPARE(bmp.Pixel(47, 20), 0xFF000000u);
}

void TestPreciseTool::repositionZoom_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("proposed");
    QTest::addColumn<QPoint>("expected");
    // Monitor 100, 50, 1920 x 1080 (right edge 2020, bottom 1130), window
    // 185 x 95.
    const QPoint in(800, 500);
    // A position that already fits must come back unchanged, whichever corner the target belongs
    // to.
    for (int c = 0; c < 4; ++c)
        QTest::addRow("corner %d inside", c) << c << in << in;
    // The target sits 10 pixels outside the window's corner, so on the target's side the window
    // must stop 10 pixels short of the monitor edge: 100 + 10 = 110. On the opposite side the
    // window itself may touch the edge: 2020 - 185 = 1835.
    QTest::newRow("0 left: target on the first column") << 0 << QPoint(0, 500) << QPoint(110, 500);
    QTest::newRow("0 right") << 0 << QPoint(5000, 500) << QPoint(1835, 500);
    QTest::newRow("0 top: target on the first row") << 0 << QPoint(800, -9) << QPoint(800, 60);
    QTest::newRow("0 bottom") << 0 << QPoint(800, 5000) << QPoint(800, 1035);
    // With the target on the right the limit is 2020 - 185 - 10 = 1825. The target then lies at
    // 1825 + 184 + 10 = 2019, the monitor's last column.
    QTest::newRow("1 right: target on the last column") << 1 << QPoint(5000, 500) << QPoint(1825, 500);
    QTest::newRow("1 left") << 1 << QPoint(-500, 500) << QPoint(100, 500);
    QTest::newRow("1 top") << 1 << QPoint(800, 0) << QPoint(800, 60);
    QTest::newRow("1 bottom") << 1 << QPoint(800, 5000) << QPoint(800, 1035);
    QTest::newRow("2 right") << 2 << QPoint(5000, 500) << QPoint(1825, 500);
    QTest::newRow("2 left") << 2 << QPoint(-500, 500) << QPoint(100, 500);
    QTest::newRow("2 bottom: target on the last row") << 2 << QPoint(800, 5000) << QPoint(800, 1025);
    QTest::newRow("2 top") << 2 << QPoint(800, -500) << QPoint(800, 50);
    QTest::newRow("3 left") << 3 << QPoint(0, 500) << QPoint(110, 500);
    QTest::newRow("3 right") << 3 << QPoint(5000, 500) << QPoint(1835, 500);
    QTest::newRow("3 bottom") << 3 << QPoint(800, 5000) << QPoint(800, 1025);
    QTest::newRow("3 top") << 3 << QPoint(800, -500) << QPoint(800, 50);
    // Both axes are limited independently, so a position wrong on both gets both corrections.
    QTest::newRow("0 far top-left corner") << 0 << QPoint(-9999, -9999) << QPoint(110, 60);
}

void TestPreciseTool::repositionZoom() {
    QFETCH(int, corner);
    QFETCH(QPoint, proposed);
    QFETCH(QPoint, expected);
    const TMonitorArea m{100, 50, 1920, 1080};
    const QSize w(185, 95);
    const QPoint p = RepositionZoomPos(proposed, w, corner, m);
    QCOMPARE(p, expected);
    // Wherever the window went, its target is on the monitor.
    const QPoint target = CrossHairPos(QRect(p, w), corner) + QPoint(5, 5);
    QVERIFY2(QRect(100, 50, 1920, 1080).contains(target),
             qPrintable(QString("target %1, %2").arg(target.x()).arg(target.y())));
}

void TestPreciseTool::repositionTarget_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("crossHair");
    // Window 300, 400, 185 x 95.
    QTest::newRow("0 top-left") << 0 << QPoint(285, 385);
    QTest::newRow("1 top-right") << 1 << QPoint(489, 385);
    QTest::newRow("2 bottom-right") << 2 << QPoint(489, 499);
    QTest::newRow("3 bottom-left") << 3 << QPoint(285, 499);
}

void TestPreciseTool::repositionTarget() {
    QFETCH(int, corner);
    const QRect window(300, 400, 185, 95);
    const QPoint c = CrossHairPos(window, corner);
    QTEST(c, "crossHair");
    // The target lies ten pixels out from the window on each axis.
    const QPoint t = c + QPoint(CrossHairCentre, CrossHairCentre);
    // QRect::right() is the last column inside, left + width - 1, here 484. For corner 1 the
    // target is at 489 + 5 = 494, giving the distance of 10. bottom() works the same way.
    QCOMPARE(t.x() < window.left() ? window.left() - t.x() : t.x() - window.right(), 10);
    QCOMPARE(t.y() < window.top() ? window.top() - t.y() : t.y() - window.bottom(), 10);
}

void TestPreciseTool::lockedAndFirstPlaces() {
    // Centred across a horizontal ruler, keeping the left; across a turned
    // one, keeping the top.
    QCOMPARE(LockedZoomPos(QRect(700, 900, 185, 95), QRect(240, 510, 1440, 60), false), QPoint(700, 493));
    // The expected numbers are those of adding half the size difference, truncated toward zero:
    // (60 - 185) / 2 = -62, so 930 - 62 = 868. Rounding down instead would give 867.
    QCOMPARE(LockedZoomPos(QRect(700, 900, 185, 95), QRect(930, 135, 60, 810), true), QPoint(868, 900));
    QCOMPARE(FirstZoomPos(QSize(185, 95), QRect(240, 510, 1440, 60)), QPoint(867, 493));
    // Centring would give x = -300 - 62 = -362 and y = 10 - 27 = -17, and the expected result
    // brings both up to 0.
    QCOMPARE(FirstZoomPos(QSize(185, 95), QRect(-300, 10, 60, 40)), QPoint(0, 0));
    // A drag locked to a horizontal ruler only slides; the keys likewise.
    QCOMPARE(ZoomDragPos(QPoint(500, 500), QPoint(20, 30), QPoint(10, 10), false, false), QPoint(480, 470));
    // The free position is the first point minus the second, 500 - 20 = 480 and 500 - 30 = 470.
    // When locked, one axis takes its value from the third point instead: y for a horizontal
    // ruler, x for a turned one.
    QCOMPARE(ZoomDragPos(QPoint(500, 500), QPoint(20, 30), QPoint(10, 10), true, false), QPoint(480, 10));
    QCOMPARE(ZoomDragPos(QPoint(500, 500), QPoint(20, 30), QPoint(10, 10), true, true), QPoint(10, 470));
    // Shift steps by 5, Alt by 20 and Control by 1, and Control wins when held with Shift. A
    // locked window ignores keys that would move it across the ruler, returning a zero step.
    QCOMPARE(ZoomKeyStep(Qt::Key_Down, Qt::ShiftModifier, false, false), QPoint(0, 5));
    QCOMPARE(ZoomKeyStep(Qt::Key_Down, Qt::ShiftModifier, true, false), QPoint(0, 0));
    QCOMPARE(ZoomKeyStep(Qt::Key_Left, Qt::AltModifier, true, false), QPoint(-20, 0));
    QCOMPARE(ZoomKeyStep(Qt::Key_Left, Qt::AltModifier, true, true), QPoint(0, 0));
    QCOMPARE(ZoomKeyStep(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, false, false), QPoint(1, 0));
}

void TestPreciseTool::readOuts_data() {
    QTest::addColumn<QPoint>("own");
    QTest::addColumn<QPoint>("other");
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("values");
    // Pixels per centimetre at 72 dpi, about 28.35. A distance is divided by it, so 30 pixels read
    // 30 / 28.35 = 1.058 cm.
    const double cm72 = 72 / 2.54;
    // Two equal points have no direction, and the rule is to show 90.0° rather than fail on a
    // division by zero. X and Y stay in whole pixels without a unit, whatever unit the distances
    // use.
    QTest::newRow("same point, pixels") << QPoint(500, 300) << QPoint(500, 300) << 1.0 << true << "px"
                                        << QStringList{"500", "300", "0 px", "0 px", "0 px", "90.0°"};
    QTest::newRow("same point, cm") << QPoint(500, 300) << QPoint(500, 300) << cm72 << false << "cm"
                                    << QStringList{"500", "300", "0.000 cm", "0.000 cm", "0.000 cm", "90.0°"};
    QTest::newRow("30 by 40 pixels") << QPoint(100, 100) << QPoint(130, 140) << 1.0 << true << "px"
                                     << QStringList{"100", "100", "30 px", "40 px", "50 px", "53.1°"};
    QTest::newRow("30 by 40 pixels in cm at 72 dpi")
        << QPoint(100, 100) << QPoint(130, 140) << cm72 << false << "cm"
        << QStringList{"100", "100", "1.058 cm", "1.411 cm", "1.764 cm", "53.1°"};
    QTest::newRow("vertical pair") << QPoint(7, 0) << QPoint(7, 90) << 1.0 << true << "px"
                                   << QStringList{"7", "0", "0 px", "90 px", "90 px", "90.0°"};
    QTest::newRow("horizontal pair") << QPoint(0, 7) << QPoint(90, 7) << 1.0 << true << "px"
                                     << QStringList{"0", "7", "90 px", "0 px", "90 px", "0.0°"};
    // Decimals shrink as the number grows, to keep four digits: three below 10, two from 10, one
    // from 100 and none from 1000. The rows named "exactly" pin each limit to the class above it,
    // so 10 reads 10.00 and not 10.000.
    QTest::newRow("exactly 10 units") << QPoint(0, 0) << QPoint(100, 0) << 10.0 << false << "cm"
                                      << QStringList{"0", "0", "10.00 cm", "0.000 cm", "10.00 cm", "0.0°"};
    QTest::newRow("exactly 100 units") << QPoint(0, 0) << QPoint(0, 300) << 3.0 << false << "in"
                                       << QStringList{"0", "0", "0.000 in", "100.0 in", "100.0 in", "90.0°"};
    QTest::newRow("exactly 1000 units") << QPoint(0, 0) << QPoint(500, 0) << 0.5 << false << "in"
                                        << QStringList{"0", "0", "1000 in", "0.000 in", "1000 in", "0.0°"};
    QTest::newRow("just under 1000 units")
        << QPoint(0, 0) << QPoint(9994, 0) << 10.0 << false << "cm"
        << QStringList{"0", "0", "999.4 cm", "0.000 cm", "999.4 cm", "0.0°"};
    // Distances are absolute differences, -1 - (-300) = 299 and 25, and D is 300.04 rounded to
    // 300. The angle is built from the same absolute values, atan(25 / 299) = 4.8°.
    QTest::newRow("negative co-ordinates") << QPoint(-300, -20) << QPoint(-1, 5) << 1.0 << true << "px"
                                           << QStringList{"-300", "-20", "299 px", "25 px", "300 px", "4.8°"};
    // The pixels flag, not the unit text, decides that no decimals are shown, so a translated
    // label cannot change the number format.
    QTest::newRow("pixels with another label: no decimals")
        << QPoint(0, 0) << QPoint(30, 40) << 1.0 << true << "Pixel"
        << QStringList{"0", "0", "30 Pixel", "40 Pixel", "50 Pixel", "53.1°"};
}

void TestPreciseTool::readOuts() {
    QFETCH(QPoint, own);
    QFETCH(QPoint, other);
    QFETCH(double, pixelsPerUnit);
    QFETCH(bool, pixels);
    QFETCH(QString, unit);
    QFETCH(QStringList, values);
    // The same distances whichever window's point comes first.
    for (bool first : {true, false}) {
        // The first argument is the point whose X and Y are shown; the next two are the measured
        // pair. Swapping the pair must change neither distances nor angle.
        const ReadOutRows rows = first ? ReadOutTexts(own, own, other, pixelsPerUnit, pixels, unit)
                                       : ReadOutTexts(own, other, own, pixelsPerUnit, pixels, unit);
        QStringList labels, got;
        for (const ReadOutRow& r : rows) {
            labels << r.label;
            got << r.value;
        }
        QCOMPARE(labels, (QStringList{"X:", "Y:", "dX:", "dY:", "D:", "a:"}));
        QCOMPARE(got, values);
    }
}

void TestPreciseTool::layout_data() {
    QTest::addColumn<ZoomSize>("size");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("labelX");
    QTest::addColumn<int>("valueX");
    // Rows are evenly spaced by 14, 17 and 19 pixels for the three sizes. Labels start 7 pixels
    // after ZoomRect.Right and values 30 after it: 90 + 7 = 97 and 90 + 30 = 120.
    QTest::newRow("small") << ZoomSize::Small << QList<int>{5, 19, 33, 47, 61, 75} << 97 << 120;
    QTest::newRow("medium") << ZoomSize::Medium << QList<int>{8, 25, 42, 59, 76, 93} << 117 << 140;
    QTest::newRow("large") << ZoomSize::Large << QList<int>{10, 29, 48, 67, 86, 105} << 137 << 160;
}

void TestPreciseTool::layout() {
    QFETCH(ZoomSize, size);
    const ZoomWindowSize z = ZoomSizeOf(size);
    const ReadOutLayout l = ReadOutLayoutFor(z.H, z.ZoomRect.Right);
    QTEST(QList<int>(l.rowTop.begin(), l.rowTop.end()), "rows");
    QTEST(l.labelX, "labelX");
    QTEST(l.valueX, "valueX");
}

void TestPreciseTool::widestReadOutsFitInsideTheFrame_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<QString>("unit");
    // Tahoma, and the wide sans the system gives when Tahoma is missing.
    for (const char* family : {"Tahoma", "DejaVu Sans"}) {
        // The helper fills only the family column and returns the row, so each call below must
        // stream the other three values in column order.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s, %s", family, what) << QString::fromLatin1(family);
        };
        row("pixels") << 1.0 << true << QString("px");
        row("cm at 72 dpi") << 72 / 2.54 << false << QString("cm");
        row("in at 1200 dpi") << 1200.0 << false << QString("in");
        row("three-letter custom unit") << 0.37 << false << QString("WWW");
        row("a language's longer pixel label") << 1.0 << true << QString("Pixel");
    }
}

void TestPreciseTool::widestReadOutsFitInsideTheFrame() {
    QFETCH(QString, family);
    QFETCH(double, pixelsPerUnit);
    QFETCH(bool, pixels);
    QFETCH(QString, unit);
    const QFont font = BitmapFont(family, 14, true);
    // QFontInfo reports the font really chosen. If another family replaced Tahoma, the row would
    // measure the wrong glyphs, so only that row is skipped.
    if (family == QLatin1String("Tahoma") && QFontInfo(font).family() != family)
        QSKIP("Tahoma is not installed (Debian's fonts-wine)");
    // Four-digit negative co-ordinates, and distances whose numbers take the
    // most room: every decimal place of each format class, five digits of
    // pixels across several monitors.
    QList<QPair<QPoint, QPoint>> pairs;
    // Multiplying by pixelsPerUnit turns the wanted read-out back into a pixel distance, so each
    // scale reaches all the format classes. The largest, 88888 * 1200 = 106665600, still fits an
    // int. The points differ only in x, so dX and D both carry the wide number.
    for (double units : {8.888, 88.88, 888.8, 8888.0, 88888.0})
        pairs << qMakePair(QPoint(-8888, -8888), QPoint(-8888 + qRound(units * pixelsPerUnit), -8888));
    for (ZoomSize size : {ZoomSize::Small, ZoomSize::Medium, ZoomSize::Large}) {
        const ZoomWindowSize z = ZoomSizeOf(size);
        const ReadOutLayout layout = ReadOutLayoutFor(z.H, z.ZoomRect.Right);
        QCOMPARE(layout.valueRight, z.W - 3);
        for (const auto& [own, other] : pairs) {
            // A new layer for each pair keeps text from an earlier pair out of the check. It
            // starts transparent, so any alpha found in the last three columns must come from this
            // drawing.
            TBitmap32 layer;
            layer.SetSize(z.W, z.H);
            layer.SetFont(font);
            const ReadOutRows rows = ReadOutTexts(own, own, other, pixelsPerUnit, pixels, unit);
            DrawReadOuts(layer, layout, rows, 0xFFE0E0E0);
            // Nothing reaches the clear column or the frame beside it.
            for (int y = 0; y < z.H; ++y)
                for (int x = layout.valueRight; x < z.W; ++x)
                    QVERIFY2(AlphaComponent(layer.Pixel(x, y)) == 0,
                             qPrintable(QStringLiteral("%1 at %2,%3 (size %4): %5")
                                            .arg(layer.FontFamilyInUse())
                                            .arg(x)
                                            .arg(y)
                                            .arg(z.W)
                                            .arg(rows[2].value)));
        }
    }
}

void TestPreciseTool::aim() {
    const QVector<QPoint> pixels = AimPixels();
    // The count is checked on the list itself, because the set built next would silently drop
    // duplicates.
    QCOMPARE(pixels.size(), 16);
    std::set<std::pair<int, int>> set;
    for (const QPoint& p : pixels)
        set.insert({p.x(), p.y()});
    std::set<std::pair<int, int>> expected;
    // Two arms cross at 5, with pixels 4 to 6 left open around the centre. As 5 is not in the
    // list, the column and the row share no pixel and 8 + 8 gives 16.
    for (int i : {0, 1, 2, 3, 7, 8, 9, 10}) {
        expected.insert({5, i});
        expected.insert({i, 5});
    }
    QCOMPARE(set, expected);
    // The region is exactly these pixels: the centre gap and the rest of the
    // window are outside it.
    const QRegion region = AimRegion();
    for (int y = 0; y < CrossHairSize; ++y)
        for (int x = 0; x < CrossHairSize; ++x)
            QCOMPARE(region.contains(QPoint(x, y)), expected.count({x, y}) == 1);
    // Blinking: the first tick gives black, then white and black in turn.
    QCOMPARE(NextGuideColor(0), 0xFF000000u);
    QCOMPARE(NextGuideColor(0xFF000000u), 0xFFFFFFFFu);
    QCOMPARE(NextGuideColor(0xFFFFFFFFu), 0xFF000000u);
}

QTEST_MAIN(TestPreciseTool)
#include "tst_precisetool.moc"
