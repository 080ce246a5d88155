/*
 * Checks a frame's announced layout against the memory that holds it, then reads pixels out as
 * opaque 32-bit values. The layout may first be narrowed by cropped; FrameView::make then runs
 * checkFrame, and pixel and copyInto rely on that result, testing only coordinates. A view owns
 * nothing, so the memory must stay mapped while it is read.
 */
#include "platform/wayland/FrameReader.h"

#include <algorithm>
#include <limits>

// Reads single bytes, so neither alignment nor byte order of the machine matters: hex 10 20 30 00
// in BGRx gives 0xFF302010.
quint32 toArgb(const uchar* p, PixelFormat format) {
    auto rgb = [](quint32 r, quint32 g, quint32 b) { return 0xFF000000u | (r << 16) | (g << 8) | b; };
    switch (format) {
    case PixelFormat::BGRx:
    case PixelFormat::BGRA:
        return rgb(p[2], p[1], p[0]);
    case PixelFormat::RGBx:
    case PixelFormat::RGBA:
        return rgb(p[0], p[1], p[2]);
    case PixelFormat::xRGB:
    case PixelFormat::ARGB:
        return rgb(p[1], p[2], p[3]);
    case PixelFormat::xBGR:
    case PixelFormat::ABGR:
        return rgb(p[3], p[2], p[1]);
    case PixelFormat::Unknown:
        break;
    }
    return 0;
}

// Widened before multiplying because the width is still unchecked here. A negative stride passes
// through and is refused by checkFrame.
qint64 chunkStride(qint32 stride, int width) {
    return stride != 0 ? stride : qint64(width) * 4;
}

FrameLayout cropped(const FrameLayout& l, const QRect& crop) {
    // The crop's size is compared with the room left after its corner, since adding corner and
    // size could overflow an int.
    if (crop.isEmpty() || crop.left() < 0 || crop.top() < 0 || l.width <= 0 || l.height <= 0 ||
        crop.width() > l.width - crop.left() || crop.height() > l.height - crop.top() ||
        crop.size() == QSize(l.width, l.height))
        return l;
    // With a stride of 400, a crop at (10, 2) starts 2 * 400 + 10 * 4 = 840 bytes further on. The
    // stride itself stays, as rows remain that far apart.
    const quint64 skip =
        quint64(crop.top()) * quint64(std::max<qint64>(l.stride, 0)) + quint64(crop.left()) * 4;
    // Without this the size below would wrap round to a huge number.
    if (skip > l.size) return l;
    FrameLayout c = l;
    c.width = crop.width();
    c.height = crop.height();
    c.offset = l.offset + skip;
    c.size = l.size - skip;
    return c;
}

FrameFault checkFrame(const FrameLayout& l, quint64 memoryLength) {
    if (memoryLength == 0) return FrameFault::NoMemory;
    if (l.format == PixelFormat::Unknown) return FrameFault::UnknownFormat;
    // Both below 2^16: every product below stays far from overflow.
    if (l.width <= 0 || l.height <= 0 || l.width > 65535 || l.height > 65535) return FrameFault::BadSize;
    const quint64 rowBytes = quint64(l.width) * 4;
    // The signed comparison refuses negative strides before the cast. The shift keeps the stride
    // below 2^47, so multiplied by fewer than 2^16 rows it still fits 64 bits.
    if (l.stride < qint64(rowBytes) || quint64(l.stride) > (std::numeric_limits<quint64>::max() >> 17))
        return FrameFault::BadStride;
    // The bytes read: the full rows before the last, and the last row's pixels.
    const quint64 needed = quint64(l.stride) * quint64(l.height - 1) + rowBytes;
    // The offset is tested first so that the subtraction cannot wrap. A 100 x 3 frame with stride
    // 512 needs 2 * 512 + 400 = 1424 bytes, as padding after the last row is not read.
    if (l.offset > memoryLength || memoryLength - l.offset < needed) return FrameFault::OutsideMemory;
    if (l.size < needed) return FrameFault::TooSmall;
    return FrameFault::Ok;
}

std::optional<FrameView> FrameView::make(const uchar* memory, quint64 memoryLength,
                                         const FrameLayout& layout) {
    if (!memory || checkFrame(layout, memoryLength) != FrameFault::Ok) return std::nullopt;
    FrameView v;
    v.m_first = memory + layout.offset;
    v.m_layout = layout;
    return v;
}

std::optional<quint32> FrameView::pixel(QPoint p) const {
    if (!m_first || p.x() < 0 || p.y() < 0 || p.x() >= m_layout.width || p.y() >= m_layout.height)
        return std::nullopt;
    return toArgb(m_first + qint64(p.y()) * m_layout.stride + qint64(p.x()) * 4, m_layout.format);
}

void FrameView::copyInto(const QRect& r, QImage& target, QPoint at) const {
    if (!m_first || target.depth() != 32) return;
    // The part of r on the frame whose place in the target lies on the target.
    const QRect onFrame = r & QRect(QPoint(0, 0), size());
    // Clips in target coordinates, then shifts back to the frame. For r starting at x = -10 and 20
    // wide, with `at` at 0, frame columns 0 to 9 land in target columns 10 to 19. If nothing
    // overlaps, the rectangle is empty and the loop does not run.
    const QRect onTarget = onFrame.translated(at - r.topLeft()) & target.rect();
    const QRect part = onTarget.translated(r.topLeft() - at);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* src = m_first + qint64(y) * m_layout.stride + qint64(part.left()) * 4;
        auto* dst = reinterpret_cast<quint32*>(target.scanLine(y - r.top() + at.y())) +
                    (part.left() - r.left() + at.x());
        for (int x = 0; x < part.width(); ++x, src += 4)
            dst[x] = toArgb(src, m_layout.format);
    }
}
