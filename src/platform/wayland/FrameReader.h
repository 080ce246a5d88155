#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <optional>

// Reading screen pixels out of a frame of a screen-cast stream: one block of
// shared memory that the compositor fills. Everything about the frame comes
// from another process, so every size, stride and offset is checked against
// the memory before a byte is read; a frame that does not fit is skipped.

// The 32-bit RGB formats a stream may offer, named by their bytes in memory
// from the lowest address (BGRx: blue first, a padding byte last).
enum class PixelFormat { Unknown, BGRx, BGRA, RGBx, RGBA, xRGB, ARGB, xBGR, ABGR };

// The pixel at `p` (four bytes in `format`) as 0xFFRRGGBB: the screen is
// opaque, so an alpha or padding byte is not read. 0 for Unknown.
quint32 toArgb(const uchar* p, PixelFormat format);

// Where a frame lies in its memory, as the stream announces it.
struct FrameLayout {
    PixelFormat format = PixelFormat::Unknown;
    int width = 0, height = 0; // pixels
    qint64 stride = 0;         // bytes from one row to the next
    quint64 offset = 0;        // bytes from the start of the memory to the first row
    quint64 size = 0;          // bytes of valid data from the offset on
};

// The stride of a frame as its buffer's chunk gives it. A chunk whose stride
// is 0 leaves it unsaid (GStreamer's pipewiresink never sets it): the rows
// then follow each other without padding. Any other value is taken as given
// and checked by checkFrame.
qint64 chunkStride(qint32 stride, int width);

// The layout of the part `crop` of a frame (a compositor's VideoCrop region:
// the picture may fill less than the buffer). A crop that is empty or does
// not lie wholly on the frame leaves the layout as it is.
FrameLayout cropped(const FrameLayout& layout, const QRect& crop);

// Why a frame is skipped; Ok when it can be read.
enum class FrameFault { Ok, NoMemory, UnknownFormat, BadSize, BadStride, OutsideMemory, TooSmall };
FrameFault checkFrame(const FrameLayout& layout, quint64 memoryLength);

// A checked frame over memory it does not own. Reads outside the frame give
// nothing (one pixel) or black (a rectangle).
class FrameView {
  public:
    FrameView() = default;
    // The view, or nothing when checkFrame finds a fault.
    static std::optional<FrameView> make(const uchar* memory, quint64 memoryLength,
                                         const FrameLayout& layout);

    QSize size() const { return QSize(m_layout.width, m_layout.height); }
    const FrameLayout& layout() const { return m_layout; }
    std::optional<quint32> pixel(QPoint p) const;
    // The frame's pixels of `r` into `target` (Format_RGB32 or ARGB32) at
    // `at`; what lies outside the frame or the target is left as it is.
    void copyInto(const QRect& r, QImage& target, QPoint at) const;

  private:
    const uchar* m_first = nullptr; // the first row
    FrameLayout m_layout;
};
