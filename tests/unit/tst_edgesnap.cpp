// Snapping a magnifier's target to the next edge: the keys, what is read of
// the screen and where the search stops.
#include "measure/EdgeSnap.h"
#include "measure/PreciseTool.h"

#include <QtTest>

// Checks the edge search on pictures painted in memory, so no real screen is read. Most cases
// follow one path: a picture of flat rectangles is made, SnapReadRect says which part of the
// monitor to read, that part is cut out, and SnapDistance counts the pixels from the target to the
// first edge, 0 meaning that there is none. Colour distance, key handling, scaled frames and the
// cut taken from a finished read are tested on their own. Targets, monitors and regions share one
// screen coordinate system, which may be negative; each picture starts at its area's top left
// corner.
Q_DECLARE_METATYPE(SnapDirection)
Q_DECLARE_METATYPE(SnapKey)

class TestEdgeSnap : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs a slot ending in _data first and then the slot without that ending once per
    // row, so the column names and types must match the QFETCH and QTEST calls there.
    void colorDistance_data();
    void colorDistance();
    void keys_data();
    void keys();
    void readRect_data();
    void readRect();
    void distance_data();
    void distance();
    void denserFrame();
    void cutOfRead();
};

namespace {

// These colours lie far more than the tolerance of 24 apart: Background and Box differ by 160 in
// red, and the black aim differs from them by 128 and 192. An aim pixel that is not left out would
// therefore count as an edge.
constexpr QRgb Background = 0xFF204080, Box = 0xFFC03020, Aim = 0xFF000000;

// A screen of one colour with rectangles of other colours on it.
QImage Screen(const QRect& area, QRgb fill, const QList<QPair<QRect, QRgb>>& boxes = {}) {
    // The image is indexed from 0 while the rectangles are in screen coordinates, hence the
    // subtraction of the area's top left corner below. Parts of a rectangle outside the area are
    // dropped, and a later rectangle paints over an earlier one.
    QImage img(area.size(), QImage::Format_ARGB32);
    img.fill(fill);
    for (const auto& [r, c] : boxes)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (area.contains(QPoint(x, y))) img.setPixel(QPoint(x, y) - area.topLeft(), c);
    return img;
}

// The aim of a crosshair over `target`, painted on the screen picture, and
// the region it covers.
QRegion AimAt(QPoint target) {
    // The aim's region is relative to the crosshair picture, so it is moved until the crosshair's
    // centre falls on the target.
    return AimRegion().translated(target - QPoint(CrossHairCentre, CrossHairCentre));
}
// Must use the same offset as AimAt, or the painted pixels and the excluded region drift apart.
// Pixels are not clipped here, so the whole aim has to lie within the area.
void PaintAim(QImage& screen, const QRect& area, QPoint target) {
    for (const QPoint& p : AimPixels())
        screen.setPixel(p + target - QPoint(CrossHairCentre, CrossHairCentre) - area.topLeft(), Aim);
}

// A horizontal run of `n` pixels from (x, y) rising by one step of blue each.
QList<QPair<QRect, QRgb>> Ramp(int x, int y, int n, QRgb from) {
    // The first pixel already differs from the start colour by 1 and the last by n. Blue must not
    // overflow into green: from 0x64 (100), 40 steps end at 140. The run is seven rows high so
    // that the lines next to the target's show the same colours.
    QList<QPair<QRect, QRgb>> r;
    for (int i = 0; i < n; ++i)
        r << qMakePair(QRect(x + i, y - 3, 1, 7), QRgb(from + i + 1));
    return r;
}

} // namespace

void TestEdgeSnap::colorDistance_data() {
    QTest::addColumn<uint>("a");
    QTest::addColumn<uint>("b");
    QTest::addColumn<int>("distance");
    QTest::newRow("same") << 0xFF123456u << 0xFF123456u << 0;
    QTest::newRow("alpha is no colour") << 0x00123456u << 0xFF123456u << 0;
    QTest::newRow("red") << 0xFF003456u << 0xFFFF3456u << 255;
    QTest::newRow("green, downwards") << 0xFF125056u << 0xFF123456u << 28;
    // The channels differ by 10, 12 and 9, so the expected 12 comes from green; neither a sum nor
    // an average would give it.
    QTest::newRow("the largest of three") << 0xFF102030u << 0xFF1A1439u << 12;
}
void TestEdgeSnap::colorDistance() {
    QFETCH(uint, a);
    QFETCH(uint, b);
    QTEST(ColorDistance(a, b), "distance");
    // Swapping the colours must not change the result, which also catches unsigned subtraction
    // that wraps around.
    QTEST(ColorDistance(b, a), "distance");
}

void TestEdgeSnap::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<SnapKey>("expected");
    const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
    // The first member tells whether the key is taken as a snap key, the second where to go. A
    // blocked arrow is still taken but has no direction, which keeps it distinct from a key that
    // is no snap at all.
    const SnapKey none{}, across{true, std::nullopt};
    const auto to = [](SnapDirection d) { return SnapKey{true, d}; };
    QTest::newRow("left") << int(Qt::Key_Left) << cs << false << false << to(SnapDirection::Left);
    QTest::newRow("right") << int(Qt::Key_Right) << cs << false << false << to(SnapDirection::Right);
    QTest::newRow("up") << int(Qt::Key_Up) << cs << false << false << to(SnapDirection::Up);
    QTest::newRow("down") << int(Qt::Key_Down) << cs << false << false << to(SnapDirection::Down);
    // Arrows on the keypad carry an extra modifier, which must not count as a further key held
    // down, as Alt does below.
    QTest::newRow("keypad arrow") << int(Qt::Key_Down) << int(cs | Qt::KeypadModifier) << false << false
                                  << to(SnapDirection::Down);
    QTest::newRow("ctrl alone steps")
        << int(Qt::Key_Right) << int(Qt::ControlModifier) << false << false << none;
    QTest::newRow("shift alone steps")
        << int(Qt::Key_Right) << int(Qt::ShiftModifier) << false << false << none;
    QTest::newRow("ctrl+shift+alt") << int(Qt::Key_Right) << int(cs | Qt::AltModifier) << false << false
                                    << none;
    QTest::newRow("no arrow") << int(Qt::Key_C) << cs << false << false << none;
    // Locked to a horizontal ruler the target only slides along it; locked
    // to a turned one only up and down.
    QTest::newRow("locked, along") << int(Qt::Key_Left) << cs << true << false << to(SnapDirection::Left);
    QTest::newRow("locked, across") << int(Qt::Key_Up) << cs << true << false << across;
    QTest::newRow("locked turned, along") << int(Qt::Key_Up) << cs << true << true << to(SnapDirection::Up);
    QTest::newRow("locked turned, across") << int(Qt::Key_Right) << cs << true << true << across;
    // The turned ruler restricts the direction only while the target is locked to it.
    QTest::newRow("turned, not locked")
        << int(Qt::Key_Right) << cs << false << true << to(SnapDirection::Right);
}
void TestEdgeSnap::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, locked);
    QFETCH(bool, rotated);
    QFETCH(SnapKey, expected);
    QCOMPARE(SnapKeyOf(key, Qt::KeyboardModifiers(modifiers), locked, rotated), expected);
}

void TestEdgeSnap::readRect_data() {
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<SnapDirection>("direction");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("expected");
    const QRect m(0, 0, 1920, 1080);
    // The read runs from the target to the monitor's edge in the direction of travel, and by the
    // margin to the other three sides. Here that is x 799 to 1919 and y 399 to 401, both ends
    // included.
    QTest::newRow("right") << QPoint(800, 400) << SnapDirection::Right << m << 1
                           << QRect(QPoint(799, 399), QPoint(1919, 401));
    QTest::newRow("left") << QPoint(800, 400) << SnapDirection::Left << m << 1
                          << QRect(QPoint(0, 399), QPoint(801, 401));
    QTest::newRow("up, the magnifier's margin")
        << QPoint(800, 400) << SnapDirection::Up << m << 8 << QRect(QPoint(792, 0), QPoint(808, 408));
    QTest::newRow("down") << QPoint(800, 400) << SnapDirection::Down << m << 1
                          << QRect(QPoint(799, 399), QPoint(801, 1079));
    // At least one line on each side is read even when no margin is asked for, because the search
    // compares the lines beside the target's own.
    QTest::newRow("no margin is one")
        << QPoint(800, 400) << SnapDirection::Down << m << 0 << QRect(QPoint(799, 399), QPoint(801, 1079));
    // The margin would reach x -8 and y 1087; both are cut to the monitor, leaving x from 0 and y
    // up to 1079.
    QTest::newRow("cut at the monitor's corner")
        << QPoint(0, 1079) << SnapDirection::Right << m << 8 << QRect(QPoint(0, 1071), QPoint(1919, 1079));
    QTest::newRow("on the last column")
        << QPoint(1919, 10) << SnapDirection::Right << m << 1 << QRect(QPoint(1918, 9), QPoint(1919, 11));
    const QRect portrait(-1080, -300, 1080, 1920);
    QTest::newRow("portrait monitor left of the first") << QPoint(-500, 1000) << SnapDirection::Up << portrait
                                                        << 1 << QRect(QPoint(-501, -300), QPoint(-499, 1001));
    // A target outside the monitor gives an empty rectangle rather than one moved onto the
    // monitor.
    QTest::newRow("target off the monitor") << QPoint(2000, 10) << SnapDirection::Left << m << 1 << QRect();
}
void TestEdgeSnap::readRect() {
    QFETCH(QPoint, target);
    QFETCH(SnapDirection, direction);
    QFETCH(QRect, monitor);
    QFETCH(int, margin);
    QTEST(SnapReadRect(target, direction, TMonitorArea::FromRect(monitor), margin), "expected");
}

void TestEdgeSnap::distance_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QImage>("screen");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<SnapDirection>("direction");
    QTest::addColumn<QRegion>("own");
    QTest::addColumn<int>("expected");
    const QRect m(0, 0, 1920, 1080);
    const QPoint t(800, 400);
    const auto add = [&](const char* name, const QImage& screen, QPoint target, SnapDirection d, int expected,
                         const QRegion& own = QRegion(), const QRect& monitor = QRect(0, 0, 1920, 1080),
                         const QRect& area = QRect(0, 0, 1920, 1080)) {
        QTest::newRow(name) << area << screen << monitor << target << d << own << expected;
    };
    // A box of 300 x 300 whose left column is x 801 and top row y 401.
    const QImage box = Screen(m, Background, {{QRect(801, 401, 300, 300), Box}});
    // The distance leads to the first pixel of the other colour: from x 800 to the box's first
    // column 801 is 1.
    add("edge at 1, right", box, QPoint(800, 500), SnapDirection::Right, 1);
    add("edge at 1, down", box, QPoint(900, 400), SnapDirection::Down, 1);
    add("edge at 2, left", box, QPoint(1102, 500), SnapDirection::Left, 2);
    add("edge at 2, up", box, QPoint(900, 702), SnapDirection::Up, 2);
    // Leaving a box also ends on the first pixel beyond it. Its last column is 1100, so from 801
    // the search stops at 1101, 300 further on.
    add("inside the box to its right edge: 300", box, QPoint(801, 500), SnapDirection::Right, 300);
    add("inside the box to its bottom edge: 300", box, QPoint(900, 401), SnapDirection::Down, 300);
    add("inside the box to its left edge", box, QPoint(1100, 500), SnapDirection::Left, 300);
    add("inside the box to its top edge", box, QPoint(900, 700), SnapDirection::Up, 300);
    add("from the background onto the box, 300 away", box, QPoint(501, 500), SnapDirection::Right, 300);
    // Compared with the target pixel, not the neighbour: a gradient ends up
    // far enough from it.
    add("gradient that stays within the tolerance", Screen(m, 0xFF000064, Ramp(801, 400, 24, 0xFF000064)), t,
        SnapDirection::Right, 0);
    // The pixel at x 825 is the first to differ from the target by 25, although each pixel differs
    // from its neighbour by only 1.
    add("gradient that leaves it at its 25th step", Screen(m, 0xFF000064, Ramp(801, 400, 40, 0xFF000064)), t,
        SnapDirection::Right, 25);
    // All three channels are off by exactly 24, green downwards, so adding them up to 72 would
    // wrongly report an edge.
    add("a difference of 24 is no edge", Screen(m, 0xFF646464, {{QRect(801, 0, 1, 1080), 0xFF7C4C7C}}), t,
        SnapDirection::Right, 0);
    add("one of 25 is", Screen(m, 0xFF646464, {{QRect(801, 0, 1, 1080), 0xFF7D6464}}), t,
        SnapDirection::Right, 1);
    add("nothing up to the monitor's edge", Screen(m, Background), t, SnapDirection::Left, 0);
    add("on the monitor's last column", box, QPoint(1919, 500), SnapDirection::Right, 0);
    add("on the monitor's first row", box, QPoint(900, 0), SnapDirection::Up, 0);
    // Two monitors side by side; the box of the second one is not looked at
    // from the first.
    add("not beyond the monitor's edge",
        Screen(QRect(0, 0, 3840, 1080), Background, {{QRect(1920, 0, 1920, 1080), Box}}), t,
        SnapDirection::Right, 0, {}, m, QRect(0, 0, 3840, 1080));
    // A monitor turned upright, left of and above the first one.
    const QRect upright(-1080, -300, 1080, 1920);
    // The box covers x -900 to -601 and y -100 to 1099. From (-700, 500) the first pixels outside
    // are y 1100 and -101, and x -901 and -600, which gives 600, 601, 201 and 100.
    const QImage uprightBox = Screen(upright, Background, {{QRect(-900, -100, 300, 1200), Box}});
    add("upright monitor, down", uprightBox, QPoint(-700, 500), SnapDirection::Down, 600, {}, upright,
        upright);
    add("upright monitor, up", uprightBox, QPoint(-700, 500), SnapDirection::Up, 601, {}, upright, upright);
    add("upright monitor, left", uprightBox, QPoint(-700, 500), SnapDirection::Left, 201, {}, upright,
        upright);
    add("upright monitor, right", uprightBox, QPoint(-700, 500), SnapDirection::Right, 100, {}, upright,
        upright);
    add("upright monitor, to its edge", uprightBox, QPoint(-1000, 500), SnapDirection::Up, 0, {}, upright,
        upright);

    // The crosshair's aim lies on the target's line two to five pixels out:
    // it is no edge, and an edge under it shows on the lines beside.
    QImage aimed = Screen(m, Background);
    PaintAim(aimed, m, t);
    add("the aim alone is no edge", aimed, t, SnapDirection::Right, 0, AimAt(t));
    add("the aim alone is no edge, up", aimed, t, SnapDirection::Up, 0, AimAt(t));
    for (int at : {1, 2, 3, 5, 6}) {
        // The box's right column lies exactly `at` pixels left of the target: for 2 it spans x 398
        // to 798. The values put the edge before the aim, under it and just past it.
        QImage edge = Screen(m, Background, {{QRect(t.x() - at - 400, 0, 401, 1080), Box}});
        PaintAim(edge, m, t);
        QTest::addRow("an edge at %d beside the aim, left", at)
            << m << edge << m << t << SnapDirection::Left << AimAt(t) << at;
    }
    // A line one pixel thick next to the target's own line is no edge where
    // only one side shows it.
    QImage ledge = Screen(m, Background, {{QRect(0, t.y() + 1, 1920, 1), Box}});
    // The line fills row 401 over the full width while row 399 stays background, so where the aim
    // hides row 400 the two sides disagree.
    PaintAim(ledge, m, t);
    add("a line along one side is no edge", ledge, t, SnapDirection::Right, 0, AimAt(t));
    // The program's other windows are looked through.
    const QRect magnifier(850, 350, 185, 95);
    // The window starts 50 pixels from the target and would be the nearest edge if its region were
    // not passed as own; the strip at x 1200 is the one to find.
    const QImage behind = Screen(m, Background, {{magnifier, 0xFFEEEEEE}, {QRect(1200, 0, 10, 1080), Box}});
    add("a window of the program is looked through", behind, t, SnapDirection::Right, 400,
        QRegion(magnifier));
    // With its own pixel hidden there is no colour to compare with, so the result is 0 although
    // the strip is 300 pixels away.
    add("a covered target does not move", behind, QPoint(900, 400), SnapDirection::Right, 0,
        QRegion(magnifier));
}
void TestEdgeSnap::distance() {
    QFETCH(QRect, area);
    QFETCH(QImage, screen);
    QFETCH(QRect, monitor);
    QFETCH(QPoint, target);
    QFETCH(SnapDirection, direction);
    QFETCH(QRegion, own);
    // The same answer from the narrowest read and from the magnifier's.
    for (int margin : {1, 12}) {
        // The wider margin brings in more lines but must not change the distance. The read
        // rectangle stays in screen coordinates for SnapDistance; only the copy needs it relative
        // to the picture.
        const QRect r = SnapReadRect(target, direction, TMonitorArea::FromRect(monitor), margin);
        const QImage read = screen.copy(r.translated(-area.topLeft()));
        QTEST(SnapDistance(read, r, target, direction, own), "expected");
    }
}

// A scaled monitor's frame has more pixels than the rectangle it shows: it
// is read at the matching places.
void TestEdgeSnap::denserFrame() {
    const QRect m(0, 0, 1920, 1080);
    const QImage screen = Screen(m, Background, {{QRect(801, 401, 300, 300), Box}});
    const QPoint t(900, 500);
    for (SnapDirection d :
         {SnapDirection::Left, SnapDirection::Right, SnapDirection::Up, SnapDirection::Down}) {
        const QRect r = SnapReadRect(t, d, TMonitorArea::FromRect(m), 3);
        // Fast scaling repeats each pixel as a block of 2 x 2 and so keeps the colours exact;
        // smoothing would mix new ones in at the edge.
        const QImage read =
            screen.copy(r).scaled(r.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Distances count screen pixels, not frame pixels. From (900, 500) the first pixels
        // outside the box are at 800 and 400, 100 away, and at 1101 and 701, 201 away.
        QCOMPARE(SnapDistance(read, r, t, d), d == SnapDirection::Left || d == SnapDirection::Up ? 100 : 201);
    }
    // An image without pixels gives no movement, even with a valid rectangle.
    QCOMPARE(SnapDistance(QImage(), QRect(0, 0, 10, 3), QPoint(1, 1), SnapDirection::Right), 0);
}

void TestEdgeSnap::cutOfRead() {
    const QRect m(0, 0, 1920, 1080);
    const QImage screen = Screen(m, Background, {{QRect(801, 401, 300, 300), Box}});
    // The read covers rows 492 to 508 and starts at x 782, eight pixels behind the target.
    const QRect r = SnapReadRect(QPoint(790, 500), SnapDirection::Right, TMonitorArea::FromRect(m), 8);
    const QImage read = screen.copy(r);
    // The square is centred on the place the target snaps to, 11 pixels on at the box's first
    // column, and has to fit into the read already taken.
    const QRect square = ZoomSourceRect(QPoint(801, 500), ZoomSizeOf(ZoomSize::Small).ZoomRect, 5);
    QCOMPARE(CutOfRead(read, r, square), screen.copy(square));
    // From a denser frame the cut keeps that frame's resolution: twice the square's size, not
    // scaled back to screen pixels.
    const QImage dense = read.scaled(read.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QCOMPARE(CutOfRead(dense, r, square),
             screen.copy(square).scaled(square.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // A square that is only partly inside the read yields a null image, not a picture with blank
    // rows.
    QVERIFY(CutOfRead(read, r, square.translated(0, 1)).isNull()); // a row beyond the read
    QVERIFY(CutOfRead(QImage(), r, square).isNull());
}

// Painting and copying a QImage needs no window system, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(TestEdgeSnap)
#include "tst_edgesnap.moc"
