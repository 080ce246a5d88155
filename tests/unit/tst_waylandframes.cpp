// Screen-cast frames: the pixel formats, the checks of a frame's layout
// against its memory, reads from a frame, where each stream lies on the
// virtual screen and the cursor position of a frame's metadata. Also built
// with AddressSanitizer and UndefinedBehaviorSanitizer (see CMakeLists.txt):
// every frame lies in a heap block of exactly its memory's length, so a read
// past its end is reported.
#include "platform/wayland/FrameReader.h"
#include "platform/wayland/StreamMap.h"

#include <QtTest>
#include <memory>
#include <vector>

// Qt Test keeps the cells of a data table in QVariant, so a type used in addColumn and QFETCH must
// be known to the meta-type system. Declaring the optional of a rectangle list is also what lets
// the QVector of such optionals in coalescing_data work, since Qt registers its containers once
// the element type is declared.
Q_DECLARE_METATYPE(PixelFormat)
Q_DECLARE_METATYPE(FrameLayout)
Q_DECLARE_METATYPE(FrameFault)
Q_DECLARE_METATYPE(StreamInfo)
Q_DECLARE_METATYPE(CursorMeta)
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(std::optional<QVector<QRect>>)

class TestWaylandFrames : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test finds these private slots by name: one ending in _data fills the table, and the slot
    // without the suffix then runs once per row. Renaming one of a pair without the other cuts the
    // test off from its rows.
    void formats_data();
    void formats();
    void layouts_data();
    void layouts();
    void readsStayInsideTheFrame();
    void unsaidStrideMeansPackedRows();
    void squareCopy();
    void placeStreams_data();
    void placeStreams();
    void screenToFrame_data();
    void screenToFrame();
    void frameRect_data();
    void frameRect();
    void damageToScreen_data();
    void damageToScreen();
    void coalescing_data();
    void coalescing();
    void crop_data();
    void crop();
    void cursor_data();
    void cursor();
};

namespace {
// A block of exactly `n` bytes on the heap, filled with a byte that no test
// pixel has.
struct Memory {
    // Zero gives a null pointer with length 0, which is what the "no memory" row of layouts_data
    // hands to FrameView::make. Do not round the block up or pad it: AddressSanitizer can report a
    // read one byte too far because the allocation ends exactly at n.
    explicit Memory(size_t n) : bytes(n ? new uchar[n] : nullptr), length(n) {
        std::fill_n(bytes.get(), n, 0xEE);
    }
    std::unique_ptr<uchar[]> bytes;
    size_t length;
};

// Nothing is checked here, so the tables can build broken layouts as easily as good ones. The size
// counts from the offset and not from the start of the memory: 3 rows of 4 pixels with stride 20
// at offset 8 have size 2 * 20 + 16 = 56 and end at byte 64.
FrameLayout layout(int w, int h, qint64 stride, quint64 offset, quint64 size,
                   PixelFormat f = PixelFormat::BGRx) {
    FrameLayout l;
    l.format = f;
    l.width = w;
    l.height = h;
    l.stride = stride;
    l.offset = offset;
    l.size = size;
    return l;
}

// Pixel (x, y) of a test frame: red x, green y, blue 0x40, in BGRx.
void fill(Memory& m, const FrameLayout& l) {
    // There is no bounds check, so the layout must already fit the block; layouts() calls this
    // after a view was made for that reason. Coordinates are cut to one byte, which keeps pixels
    // distinct up to 256 columns and rows. The fourth byte is 0, so an expected 0xFF on top shows
    // that it is not taken as alpha.
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            uchar* p = m.bytes.get() + l.offset + y * l.stride + x * 4;
            p[0] = 0x40;
            p[1] = uchar(y);
            p[2] = uchar(x);
            p[3] = 0;
        }
}
} // namespace

// The four different bytes show which address each channel is read from. For BGRx, 11 22 33 44 is
// blue 11, green 22, red 33, giving 0xFF332211; for xBGR the first byte is skipped, giving
// 0xFF443322. The u suffix matters, as each cell must have exactly its column's type, here
// quint32.
void TestWaylandFrames::formats_data() {
    QTest::addColumn<PixelFormat>("format");
    QTest::addColumn<QByteArray>("bytes"); // the four bytes from the lowest address
    QTest::addColumn<quint32>("argb");
    const QByteArray x = QByteArray::fromHex("11223344");
    QTest::newRow("BGRx") << PixelFormat::BGRx << x << 0xFF332211u;
    QTest::newRow("BGRA: alpha not read") << PixelFormat::BGRA << x << 0xFF332211u;
    QTest::newRow("RGBx") << PixelFormat::RGBx << x << 0xFF112233u;
    QTest::newRow("RGBA") << PixelFormat::RGBA << x << 0xFF112233u;
    QTest::newRow("xRGB") << PixelFormat::xRGB << x << 0xFF223344u;
    QTest::newRow("ARGB") << PixelFormat::ARGB << x << 0xFF223344u;
    QTest::newRow("xBGR") << PixelFormat::xBGR << x << 0xFF443322u;
    QTest::newRow("ABGR") << PixelFormat::ABGR << x << 0xFF443322u;
    QTest::newRow("unknown") << PixelFormat::Unknown << x << 0u;
    QTest::newRow("zero alpha: still opaque")
        << PixelFormat::BGRA << QByteArray::fromHex("ff000000") << 0xFF0000FFu;
}

void TestWaylandFrames::formats() {
    QFETCH(PixelFormat, format);
    QFETCH(QByteArray, bytes);
    QTEST(toArgb(reinterpret_cast<const uchar*>(bytes.constData()), format), "argb");
}

// The bytes a frame needs are (height - 1) * stride + width * 4, because the last row may lack its
// padding. With 4 x 3 pixels and stride 20 that is 2 * 20 + 16 = 56, so a block of 56 bytes passes
// although three full strides would be 60.
void TestWaylandFrames::layouts_data() {
    QTest::addColumn<FrameLayout>("layout");
    QTest::addColumn<quint64>("memory");
    QTest::addColumn<FrameFault>("fault");
    QTest::newRow("tight") << layout(4, 3, 16, 0, 48) << quint64(48) << FrameFault::Ok;
    QTest::newRow("padded rows, offset") << layout(4, 3, 20, 8, 56) << quint64(64) << FrameFault::Ok;
    QTest::newRow("last row without padding") << layout(4, 3, 20, 0, 56) << quint64(56) << FrameFault::Ok;
    QTest::newRow("no memory") << layout(4, 3, 16, 0, 48) << quint64(0) << FrameFault::NoMemory;
    QTest::newRow("unknown format") << layout(4, 3, 16, 0, 48, PixelFormat::Unknown) << quint64(48)
                                    << FrameFault::UnknownFormat;
    QTest::newRow("no width") << layout(0, 3, 16, 0, 48) << quint64(48) << FrameFault::BadSize;
    QTest::newRow("negative height") << layout(4, -3, 16, 0, 48) << quint64(48) << FrameFault::BadSize;
    // The row of 4 MiB fits both its stride and the memory, so nothing but a limit on the
    // dimensions can refuse this frame.
    QTest::newRow("absurd width") << layout(1 << 20, 1, qint64(4) << 20, 0, quint64(4) << 20)
                                  << (quint64(4) << 20) << FrameFault::BadSize;
    QTest::newRow("stride shorter than a row")
        << layout(4, 3, 12, 0, 48) << quint64(48) << FrameFault::BadStride;
    // Read bottom-up, this frame would fit: its rows would start at bytes 32, 16 and 0 of the 48.
    // It is refused all the same, so the code behind checkFrame can count on rows going upwards in
    // memory.
    QTest::newRow("negative stride") << layout(4, 3, -16, 32, 48) << quint64(48) << FrameFault::BadStride;
    // Two strides of 2^62 are 2^63, one more than a qint64 holds. The stride therefore has to be
    // refused before it is multiplied by the rows.
    QTest::newRow("huge stride") << layout(4, 3, qint64(1) << 62, 0, 48) << quint64(48)
                                 << FrameFault::BadStride;
    // The last row would end at 2 * 32 + 16 = 80, beyond the memory and beyond the announced size
    // of 48 as well. The expected fault fixes the order of the checks: memory comes before
    // TooSmall.
    QTest::newRow("stride outside the memory")
        << layout(4, 3, 32, 0, 48) << quint64(48) << FrameFault::OutsideMemory;
    QTest::newRow("offset outside the memory")
        << layout(4, 3, 16, 64, 48) << quint64(48) << FrameFault::OutsideMemory;
    QTest::newRow("offset pushes the last row out")
        << layout(4, 3, 16, 4, 48) << quint64(48) << FrameFault::OutsideMemory;
    // An unsigned sum would wrap here: 2^64 - 9 plus 48 gives 39, which looks as if it lay inside
    // the 48 bytes. The comparison must be made in a way that cannot wrap.
    QTest::newRow("huge offset") << layout(4, 3, 16, ~quint64(0) - 8, 48) << quint64(48)
                                 << FrameFault::OutsideMemory;
    // The memory holds the needed 48 bytes, but the frame says that 40 of them are its own, so the
    // last row would be partly something else's data.
    QTest::newRow("frame smaller than announced")
        << layout(4, 3, 16, 0, 40) << quint64(48) << FrameFault::TooSmall;
}

void TestWaylandFrames::layouts() {
    QFETCH(FrameLayout, layout);
    QFETCH(quint64, memory);
    QFETCH(FrameFault, fault);
    QCOMPARE(checkFrame(layout, memory), fault);
    // A frame with a fault gives no view; one without reads its last pixel
    // from a block of exactly that many bytes.
    Memory m(memory);
    // checkFrame and make must agree on each row, since callers of make see a missing view and not
    // the reason for it.
    const std::optional<FrameView> v = FrameView::make(m.bytes.get(), m.length, layout);
    QCOMPARE(v.has_value(), fault == FrameFault::Ok);
    if (v) {
        // The view exists before the pixels are written, so the comparison below holds only if the
        // view reads the block itself and not a copy. For the 4 x 3 rows the last pixel is (3, 2),
        // expected as 0xFF030240.
        fill(m, layout);
        QCOMPARE(v->pixel(QPoint(layout.width - 1, layout.height - 1)),
                 std::optional<quint32>(0xFF000040u | quint32(layout.width - 1) << 16 |
                                        quint32(layout.height - 1) << 8));
    }
}

// A chunk without a stride has packed rows; a given one stays as it is,
// a bad one included, for checkFrame to refuse.
void TestWaylandFrames::unsaidStrideMeansPackedRows() {
    // Four bytes per pixel make a packed row of 1920 pixels 7680 bytes. Zero is the one value
    // replaced; the negative stride comes back unchanged.
    QCOMPARE(chunkStride(0, 1920), qint64(7680));
    QCOMPARE(chunkStride(8192, 1920), qint64(8192));
    QCOMPARE(chunkStride(-7680, 1920), qint64(-7680));
    FrameLayout l = layout(4, 3, chunkStride(0, 4), 0, 48);
    QCOMPARE(checkFrame(l, 48), FrameFault::Ok);
    // Four bytes short of the 48 that three packed rows need, so the stride filled in by
    // chunkStride goes through the same memory check as a given one.
    QCOMPARE(checkFrame(l, 44), FrameFault::OutsideMemory);
    l.stride = chunkStride(8, 4);
    QCOMPARE(checkFrame(l, 48), FrameFault::BadStride);
}

void TestWaylandFrames::readsStayInsideTheFrame() {
    // Each row has 20 bytes of pixels and 4 of padding. The frame needs 3 * 24 + 20 = 92 bytes
    // from offset 4, which ends exactly at the block's 96, so a read past the last pixel leaves
    // the block.
    const FrameLayout l = layout(5, 4, 24, 4, 92);
    Memory m(96);
    fill(m, l);
    const FrameView v = *FrameView::make(m.bytes.get(), m.length, l);
    QCOMPARE(v.size(), QSize(5, 4));
    QCOMPARE(v.pixel(QPoint(0, 0)), std::optional<quint32>(0xFF000040u));
    QCOMPARE(v.pixel(QPoint(3, 2)), std::optional<quint32>(0xFF030240u));
    // The sanitizer alone would miss some of these: (5, 0) falls in the first row's padding and
    // (-1, 0) in the 4 bytes before the offset, both inside the block. The view has to compare
    // coordinates with the frame's size, and do so before multiplying, or INT_MAX * 4 would
    // overflow.
    for (QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(5, 0), QPoint(0, 4), QPoint(INT_MAX, INT_MAX),
                     QPoint(INT_MIN, 0)})
        QCOMPARE(v.pixel(p), std::optional<quint32>());
    QVERIFY(!FrameView::make(nullptr, 96, l));
}

// The square is in frame coordinates and its top-left corner lands on the given target point, also
// when that corner is off the frame. Clipping must therefore move the destination by as much as it
// cuts off the source.
void TestWaylandFrames::squareCopy() {
    const FrameLayout l = layout(6, 6, 24, 0, 144);
    Memory m(144);
    fill(m, l);
    const FrameView v = *FrameView::make(m.bytes.get(), m.length, l);
    // A 4 x 4 square over the top-left corner: the part off the frame stays
    // as the target was.
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(0xFF000000);
    // Frame pixel (x, y) lands on (x + 2, y + 1). So target (2, 1) gets frame (0, 0), target (3,
    // 3) gets frame (1, 2), and columns 0 and 1 have no source.
    v.copyInto(QRect(-2, -1, 4, 4), target, QPoint(0, 0));
    QCOMPARE(target.pixel(0, 0), 0xFF000000u);
    QCOMPARE(target.pixel(1, 3), 0xFF000000u);
    QCOMPARE(target.pixel(2, 1), 0xFF000040u);
    QCOMPARE(target.pixel(3, 3), 0xFF010240u);
    // Over the bottom-right corner, placed off the target's own corner.
    target.fill(0xFF000000);
    // Frame (4, 4) and (5, 5) land on (1, 1) and (2, 2). The square's far edge would fall on
    // column and row 4, outside the 4 x 4 target, so an unclipped copy would write past the image.
    v.copyInto(QRect(4, 4, 4, 4), target, QPoint(1, 1));
    QCOMPARE(target.pixel(1, 1), 0xFF040440u);
    QCOMPARE(target.pixel(2, 2), 0xFF050540u);
    QCOMPARE(target.pixel(3, 3), 0xFF000000u);
    QCOMPARE(target.pixel(0, 0), 0xFF000000u);
    // Nothing on the frame, a target of another depth: nothing written.
    target.fill(0xFF000000);
    v.copyInto(QRect(100, 100, 4, 4), target, QPoint(0, 0));
    // This format has one byte per pixel and rows of 4 bytes, where a copy of four 32-bit pixels
    // would write 16. The square lies wholly on the frame, so it is the target's format that must
    // stop the copy.
    QImage gray(4, 4, QImage::Format_Grayscale8);
    gray.fill(0);
    v.copyInto(QRect(0, 0, 4, 4), gray, QPoint(0, 0));
    QCOMPARE(gray.pixelColor(0, 0), QColor(Qt::black));
}

// The result has one rectangle per stream, in the order of the streams, and a null one for a
// stream without a monitor. The rows cover the hints from strong to weak: position, exact size,
// scaled size, the one monitor left, and plain order.
void TestWaylandFrames::placeStreams_data() {
    QTest::addColumn<QVector<StreamInfo>>("streams");
    QTest::addColumn<QVector<QRect>>("monitors");
    QTest::addColumn<QVector<QRect>>("places");
    const QRect a(0, 0, 1920, 1080), b(1920, 0, 1280, 1024), c(-1280, 0, 1280, 1024);
    const StreamInfo bare;
    auto at = [](QRect r) { return StreamInfo{r.topLeft(), r.size()}; };
    auto sized = [](QSize s) { return StreamInfo{std::nullopt, s}; };
    QTest::newRow("one monitor, one stream")
        << QVector<StreamInfo>{at(a)} << QVector<QRect>{a} << QVector<QRect>{a};
    QTest::newRow("streams in another order")
        << QVector<StreamInfo>{at(b), at(a)} << QVector<QRect>{a, b} << QVector<QRect>{b, a};
    QTest::newRow("negative position")
        << QVector<StreamInfo>{at(c), at(a)} << QVector<QRect>{c, a} << QVector<QRect>{c, a};
    QTest::newRow("no position: by size") << QVector<StreamInfo>{sized(b.size()), sized(a.size())}
                                          << QVector<QRect>{a, b} << QVector<QRect>{b, a};
    QTest::newRow("same sizes: in order") << QVector<StreamInfo>{sized(b.size()), sized(b.size())}
                                          << QVector<QRect>{c, b} << QVector<QRect>{c, b};
    QTest::newRow("nothing said: in order")
        << QVector<StreamInfo>{bare} << QVector<QRect>{b, a} << QVector<QRect>{b};
    // The first stream says nothing and would get the first monitor if streams were served one by
    // one. Those that name a monitor have to be settled first, which leaves b for it.
    QTest::newRow("a named monitor is not taken twice")
        << QVector<StreamInfo>{bare, at(a)} << QVector<QRect>{a, b} << QVector<QRect>{b, a};
    // The second stream claims a by its position, so nothing is left for the first, whose monitor
    // no longer exists. It gets a null rectangle and does not share a.
    QTest::newRow("a monitor that is gone")
        << QVector<StreamInfo>{at(b), at(a)} << QVector<QRect>{a} << QVector<QRect>{QRect(), a};
    QTest::newRow("a position off every monitor, its size fits")
        << QVector<StreamInfo>{at(QRect(5, 5, 1920, 1080))} << QVector<QRect>{a} << QVector<QRect>{a};
    QTest::newRow("a size of none, but the only monitor")
        << QVector<StreamInfo>{sized(QSize(800, 600))} << QVector<QRect>{a} << QVector<QRect>{a};
    QTest::newRow("a size of none among two")
        << QVector<StreamInfo>{sized(QSize(800, 600)), at(a)} << QVector<QRect>{a, b} << QVector<QRect>{b, a};
    // Compositors that scale announce the frame's pixel size, some at the
    // monitor's position, some at 0,0 for every stream.
    const QRect half(0, 0, 960, 540);
    QTest::newRow("frame size at its position, scale 2")
        << QVector<StreamInfo>{at(QRect(0, 0, 1920, 1080))} << QVector<QRect>{half} << QVector<QRect>{half};
    QTest::newRow("two monitors at scale 2")
        << QVector<StreamInfo>{at(QRect(1920, 0, 2560, 2048)), at(QRect(0, 0, 3840, 2160))}
        << QVector<QRect>{a, b} << QVector<QRect>{b, a};
    // By position alone both streams would claim a. The size decides: 2560 x 2048 is twice b in
    // both directions, while against a the two ratios differ.
    QTest::newRow("every stream at 0,0 with its frame size")
        << QVector<StreamInfo>{at(QRect(0, 0, 3840, 2160)), at(QRect(0, 0, 2560, 2048))}
        << QVector<QRect>{a, b} << QVector<QRect>{a, b};
    QTest::newRow("scale 1.5, no position")
        << QVector<StreamInfo>{sized(QSize(1920, 1536)), sized(QSize(2880, 1620))} << QVector<QRect>{a, b}
        << QVector<QRect>{b, a};
    // 1280 x 1024 at 1.25 is 1600 x 1280, and the frame is one pixel larger each way. An exact
    // comparison of the ratios would fail, so matching needs some tolerance.
    QTest::newRow("scale 1.25, rounded frame")
        << QVector<StreamInfo>{sized(QSize(1601, 1281)), sized(QSize(2400, 1350))} << QVector<QRect>{a, b}
        << QVector<QRect>{b, a};
    // Differences and products of these values do not fit an int, so the matching needs wider
    // arithmetic. Neither stream fits a monitor and two are left over, so both stay without a
    // place, unlike a stream that says nothing and takes the next one.
    QTest::newRow("values at the ends of the int range")
        << QVector<StreamInfo>{StreamInfo{QPoint(INT_MIN, INT_MAX), QSize(INT_MAX, INT_MAX)},
                               StreamInfo{QPoint(INT_MAX, INT_MIN), QSize(INT_MIN, 1)}}
        << QVector<QRect>{QRect(INT_MAX - 10, 0, 10, 5), a} << QVector<QRect>{QRect(), QRect()};
    QTest::newRow("more streams than monitors")
        << QVector<StreamInfo>{bare, bare} << QVector<QRect>{a} << QVector<QRect>{a, QRect()};
    QTest::newRow("no monitors") << QVector<StreamInfo>{at(a)} << QVector<QRect>{} << QVector<QRect>{QRect()};
}

void TestWaylandFrames::placeStreams() {
    QFETCH(QVector<StreamInfo>, streams);
    QFETCH(QVector<QRect>, monitors);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class. screenToFrame does the same.
    QTEST(::placeStreams(streams, monitors), "places");
}

// The place's corner is subtracted, then the rest is scaled by frame size over place size and
// rounded down. On the half-size frame the last point gives 1279 * 640 / 1280 = 639.5, so 639;
// rounding up would give 640, one past the last column.
void TestWaylandFrames::screenToFrame_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<std::optional<QPoint>>("pixel");
    const QRect b(1920, 0, 1280, 1024);
    QTest::newRow("top-left") << QPoint(1920, 0) << b << b.size() << std::optional<QPoint>(QPoint(0, 0));
    QTest::newRow("bottom-right") << QPoint(3199, 1023) << b << b.size()
                                  << std::optional<QPoint>(QPoint(1279, 1023));
    QTest::newRow("left of it") << QPoint(1919, 0) << b << b.size() << std::optional<QPoint>();
    QTest::newRow("right of it") << QPoint(3200, 5) << b << b.size() << std::optional<QPoint>();
    QTest::newRow("frame twice the size")
        << QPoint(1921, 3) << b << QSize(2560, 2048) << std::optional<QPoint>(QPoint(2, 6));
    QTest::newRow("frame half the size")
        << QPoint(3199, 1023) << b << QSize(640, 512) << std::optional<QPoint>(QPoint(639, 511));
    QTest::newRow("negative place") << QPoint(-1, 10) << QRect(-1280, 0, 1280, 1024) << QSize(1280, 1024)
                                    << std::optional<QPoint>(QPoint(1279, 10));
    QTest::newRow("no frame yet") << QPoint(1920, 0) << b << QSize() << std::optional<QPoint>();
    QTest::newRow("no place") << QPoint(0, 0) << QRect() << b.size() << std::optional<QPoint>();
}

void TestWaylandFrames::screenToFrame() {
    QFETCH(QPoint, point);
    QFETCH(QRect, place);
    QFETCH(QSize, frame);
    QTEST(::screenToFrame(point, place, frame), "pixel");
}

// The start is rounded down and the end up, so each frame pixel the square touches is included. At
// scale 1.5, logical pixels 1 and 2 cover 1.5 to 4.5, which becomes 1 to 5: four pixels from 1.
// Rounding the width by itself would give 3 and lose one.
void TestWaylandFrames::frameRect_data() {
    QTest::addColumn<QRect>("square");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("pixels");
    const QRect b(1920, 0, 1280, 1024);
    QTest::newRow("scale 1") << QRect(1930, 5, 4, 4) << b << b.size() << QRect(10, 5, 4, 4);
    QTest::newRow("scale 2: each pixel's four")
        << QRect(10, 5, 3, 3) << QRect(0, 0, 960, 540) << QSize(1920, 1080) << QRect(20, 10, 6, 6);
    QTest::newRow("scale 1.5: none skipped")
        << QRect(1, 1, 2, 2) << QRect(0, 0, 1280, 720) << QSize(1920, 1080) << QRect(1, 1, 4, 4);
    QTest::newRow("scale 3 at the last pixel")
        << QRect(639, 359, 1, 1) << QRect(0, 0, 640, 360) << QSize(1920, 1080) << QRect(1917, 1077, 3, 3);
    QTest::newRow("partly off the place: the part on it")
        << QRect(1918, 0, 4, 2) << b << b.size() << QRect(0, 0, 2, 2);
    QTest::newRow("off the place") << QRect(0, 0, 4, 4) << b << b.size() << QRect();
    QTest::newRow("no frame yet") << QRect(1930, 5, 4, 4) << b << QSize() << QRect();
}

void TestWaylandFrames::frameRect() {
    QFETCH(QRect, square);
    QFETCH(QRect, place);
    QFETCH(QSize, frame);
    QTEST(frameRectOf(square, place, frame), "pixels");
}

// The way back also rounds outwards, since damage made too small would leave stale pixels on
// screen. At scale 2, frame columns 21 and 22 cover 10.5 to 11.5, which widens to 10 to 12: two
// logical pixels from 10.
void TestWaylandFrames::damageToScreen_data() {
    QTest::addColumn<QRect>("damage");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("screen");
    const QRect b(1920, 0, 1280, 1024);
    QTest::newRow("scale 1, second monitor") << QRect(10, 5, 4, 4) << b << b.size() << QRect(1930, 5, 4, 4);
    QTest::newRow("scale 2: a frame pixel's logical pixel")
        << QRect(21, 11, 1, 1) << QRect(0, 0, 960, 540) << QSize(1920, 1080) << QRect(10, 5, 1, 1);
    QTest::newRow("scale 2: an odd start and end widen it")
        << QRect(21, 11, 2, 2) << QRect(0, 0, 960, 540) << QSize(1920, 1080) << QRect(10, 5, 2, 2);
    QTest::newRow("scale 1.5: every pixel touched")
        << QRect(1, 1, 2, 2) << QRect(0, 0, 1280, 720) << QSize(1920, 1080) << QRect(0, 0, 2, 2);
    QTest::newRow("scale 0.5: a frame pixel is four")
        << QRect(3, 2, 1, 1) << QRect(100, 0, 1920, 1080) << QSize(960, 540) << QRect(106, 4, 2, 2);
    QTest::newRow("the whole frame is the whole place")
        << QRect(0, 0, 1920, 1080) << QRect(-1280, 0, 1280, 720) << QSize(1920, 1080)
        << QRect(-1280, 0, 1280, 720);
    QTest::newRow("partly off the frame: the part on it")
        << QRect(1270, 1020, 20, 20) << b << b.size() << QRect(3190, 1020, 10, 4);
    QTest::newRow("off the frame") << QRect(1280, 0, 4, 4) << b << b.size() << QRect();
    QTest::newRow("no place") << QRect(0, 0, 4, 4) << QRect() << b.size() << QRect();
    QTest::newRow("no frame") << QRect(0, 0, 4, 4) << b << QSize() << QRect();
    // The damage has to be cut to the frame before it is scaled, as -2000000000 times the place's
    // width overflows an int. Its far edge is at 100000000, so the cut leaves the whole frame.
    QTest::newRow("huge damage stays in the frame")
        << QRect(-2000000000, -2000000000, 2100000000, 2100000000) << b << b.size() << b;
}

void TestWaylandFrames::damageToScreen() {
    QFETCH(QRect, damage);
    QFETCH(QRect, place);
    QFETCH(QSize, frame);
    QTEST(frameRectToScreen(damage, place, frame), "screen");
}

// A script of what the streams' thread adds ("f<stream>" a frame with the
// next damage, "c" a cursor move, "e" an end, "t" the GUI thread taking it
// all): whether each step asks for a report, and what the last take gave.
void TestWaylandFrames::coalescing_data() {
    QTest::addColumn<QStringList>("steps");
    // A missing value means that the frame came without damage information and counts as wholly
    // changed, which differs from damage that is given but lies off the frame.
    QTest::addColumn<QVector<std::optional<QVector<QRect>>>>("damages"); // one per frame step
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("asked");        // per step: 1 asks for a report, 0 not, - a take
    QTest::addColumn<QVector<QRect>>("taken"); // the last take's rectangles by stream
    QTest::addColumn<bool>("cursor");
    QTest::addColumn<bool>("ended");
    using D = std::optional<QVector<QRect>>;
    const QSize f(1920, 1080);
    const QRect whole(QPoint(0, 0), f);
    QTest::newRow("one frame, whole") << QStringList{"f0", "t"} << QVector<D>{std::nullopt} << f << "1-"
                                      << QVector<QRect>{whole} << false << false;
    // Damage is kept as one bounding rectangle per stream: from 0 to the far edge 100 + 10 gives
    // 110 x 110. The pixels between the two corners are reported too, in exchange for a fixed
    // amount of state.
    QTest::newRow("a burst of frames asks once, damage united")
        << QStringList{"f0", "f0", "f0", "t"}
        << QVector<D>{D({QRect(0, 0, 10, 10)}), D({QRect(100, 100, 10, 10)}), D({QRect(5, 5, 1, 1)})} << f
        << "100-" << QVector<QRect>{QRect(0, 0, 110, 110)} << false << false;
    // A take empties what was gathered and arms the next request. If it left the first rectangle
    // behind, the second take would give the union from (0, 0) to (10, 10) and not the single
    // pixel at (9, 9).
    QTest::newRow("asked again after a take")
        << QStringList{"f0", "t", "f0", "t"} << QVector<D>{D({QRect(0, 0, 1, 1)}), D({QRect(9, 9, 1, 1)})}
        << f << "1-1-" << QVector<QRect>{QRect(9, 9, 1, 1)} << false << false;
    // One request is open at a time, whatever the kind of change: the cursor move, the other
    // stream's frame and the end all answer 0 and still arrive with the one take.
    QTest::newRow("not read yet: nothing new asked")
        << QStringList{"f0", "c", "f1", "e", "t"} << QVector<D>{std::nullopt, D({QRect(1, 2, 3, 4)})} << f
        << "1000-" << QVector<QRect>{whole, QRect(1, 2, 3, 4)} << true << true;
    QTest::newRow("a cursor move alone")
        << QStringList{"c", "c", "t"} << QVector<D>{} << f << "10-" << QVector<QRect>{} << true << false;
    // Damage cut down to nothing must not use up the request either, or the GUI thread would be
    // woken to find nothing.
    QTest::newRow("damage off the frame changes nothing")
        << QStringList{"f0", "t"} << QVector<D>{D({QRect(5000, 5000, 10, 10)})} << f << "0-"
        << QVector<QRect>{} << false << false;
    QTest::newRow("several rectangles of one frame")
        << QStringList{"f0", "t"} << QVector<D>{D({QRect(0, 0, 2, 2), QRect(10, 10, 2, 2)})} << f << "1-"
        << QVector<QRect>{QRect(0, 0, 12, 12)} << false << false;
    QTest::newRow("an empty take asks for nothing")
        << QStringList{"t", "t"} << QVector<D>{} << f << "--" << QVector<QRect>{} << false << false;
}

void TestWaylandFrames::coalescing() {
    QFETCH(QStringList, steps);
    QFETCH(QVector<std::optional<QVector<QRect>>>, damages);
    QFETCH(QSize, frame);
    QFETCH(QString, asked);
    CastChanges c;
    QString got;
    CastChanges::Taken last;
    int nextDamage = 0;
    for (const QString& step : steps) {
        if (step == "t") {
            last = c.take();
            got += '-';
        } else if (step == "c") {
            got += c.addCursor(0) ? '1' : '0';
        } else if (step == "e") {
            got += c.addEnd() ? '1' : '0';
        } else {
            // The digits after the "f" are the stream. The damage index moves on frame steps
            // alone, so the damages column needs one entry per "f" step; a row with too few would
            // get the default, an optional without a value, and so test a whole frame.
            got += c.addFrame(step.mid(1).toInt(), frame, damages.value(nextDamage++)) ? '1' : '0';
        }
    }
    QCOMPARE(got, asked);
    QVector<QRect> rects;
    for (const CastChanges::Damage& d : last.damage) {
        // The position in the list is compared with the stream number, so the take must list
        // streams in rising order, and a row's frames must use streams from 0 without a gap.
        QCOMPARE(d.stream, int(rects.size()));
        QCOMPARE(d.frameSize, frame);
        rects.append(d.frameRect);
    }
    QTEST(rects, "taken");
    QTEST(last.cursor, "cursor");
    QTEST(last.ended, "ended");
}

void TestWaylandFrames::crop_data() {
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // A crop moves the offset and keeps the stride: two rows down and ten pixels in is 64 + 2 *
    // 512 + 10 * 4 = 1128. A crop that is empty or not wholly inside the frame leaves the layout
    // as it was and is not trimmed to fit: columns 90 to 100 are one too many for a width of 100.
    QTest::addColumn<quint64>("offset");
    // A 100 x 50 frame with 512-byte rows from byte 64.
    QTest::newRow("inside") << QRect(10, 2, 30, 20) << 30 << 20 << quint64(64 + 2 * 512 + 40);
    QTest::newRow("the whole frame") << QRect(0, 0, 100, 50) << 100 << 50 << quint64(64);
    QTest::newRow("empty: ignored") << QRect(10, 2, 0, 20) << 100 << 50 << quint64(64);
    QTest::newRow("beyond the right edge: ignored") << QRect(90, 0, 11, 5) << 100 << 50 << quint64(64);
    QTest::newRow("negative: ignored") << QRect(-1, 0, 5, 5) << 100 << 50 << quint64(64);
}

void TestWaylandFrames::crop() {
    QFETCH(QRect, crop);
    FrameLayout l;
    l.format = PixelFormat::BGRx;
    l.width = 100;
    l.height = 50;
    l.stride = 512;
    l.offset = 64;
    l.size = 512 * 50;
    // For the "inside" row the last byte needed ends at 1128 + 19 * 512 + 30 * 4 = 10976, well
    // within the 25664 of the memory. The format and stride must survive the crop, or the check
    // below would fail.
    const FrameLayout c = cropped(l, crop);
    QTEST(c.width, "width");
    QTEST(c.height, "height");
    QTEST(c.offset, "offset");
    // What the crop leaves is still checked against the memory.
    QCOMPARE(checkFrame(c, 64 + 512 * 50), FrameFault::Ok);
}

// The cursor position is in frame pixels and goes the opposite way to screenToFrame: scaled down
// to the place, then moved by its corner. On the double-size frame, 2558 / 2 + 1920 = 3199 and 10
// / 2 = 5.
void TestWaylandFrames::cursor_data() {
    QTest::addColumn<CursorMeta>("meta");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<std::optional<QPoint>>("screen");
    const QRect b(1920, 0, 1280, 1024);
    QTest::newRow("on the stream") << CursorMeta{7, QPoint(100, 200)} << b << b.size()
                                   << std::optional<QPoint>(QPoint(2020, 200));
    QTest::newRow("id 0: not on this stream")
        << CursorMeta{0, QPoint(100, 200)} << b << b.size() << std::optional<QPoint>();
    QTest::newRow("left of the frame")
        << CursorMeta{7, QPoint(-1, 0)} << b << b.size() << std::optional<QPoint>();
    QTest::newRow("below the frame") << CursorMeta{7, QPoint(0, 1024)} << b << b.size()
                                     << std::optional<QPoint>();
    // The position must be compared with the frame before the place is added, because INT_MAX +
    // 1920 overflows.
    QTest::newRow("far out") << CursorMeta{7, QPoint(INT_MAX, INT_MIN)} << b << b.size()
                             << std::optional<QPoint>();
    QTest::newRow("last pixel") << CursorMeta{7, QPoint(1279, 1023)} << b << b.size()
                                << std::optional<QPoint>(QPoint(3199, 1023));
    QTest::newRow("scaled frame") << CursorMeta{7, QPoint(2558, 10)} << b << QSize(2560, 2048)
                                  << std::optional<QPoint>(QPoint(3199, 5));
    QTest::newRow("stream on no monitor")
        << CursorMeta{7, QPoint(1, 1)} << QRect() << b.size() << std::optional<QPoint>();
}

void TestWaylandFrames::cursor() {
    QFETCH(CursorMeta, meta);
    QFETCH(QRect, place);
    QFETCH(QSize, frame);
    QTEST(cursorToScreen(meta, place, frame), "screen");
}

// The guiless main creates a QCoreApplication, so the test runs without a display; QImage and
// QColor work without a GUI application. The .moc include has to stay below the class, because a
// Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TestWaylandFrames)
#include "tst_waylandframes.moc"
