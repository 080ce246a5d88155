#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

struct TFontCache;

// 32-bit colour 0xAARRGGBB.
using TColor32 = quint32;

constexpr int RedComponent(TColor32 c) {
    return int((c >> 16) & 0xFF);
}
constexpr int GreenComponent(TColor32 c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueComponent(TColor32 c) {
    return int(c & 0xFF);
}
constexpr int AlphaComponent(TColor32 c) {
    return int(c >> 24);
}
constexpr TColor32 Color32(int r, int g, int b, int a = 255) {
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}

// A 32-bit ARGB bitmap (straight alpha) with the drawing operations the ruler,
// the magnifiers and the icons are built from. Pixel operations are exact:
// nothing is antialiased or resampled.
class TBitmap32 {
  public:
    TBitmap32() = default;
    TBitmap32(int w, int h) { SetSize(w, h); }

    void SetSize(int w, int h); // content is lost: all transparent black (0)
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }

    TColor32 OuterColor = 0;

    TColor32 Pixel(int x, int y) const {
        if (unsigned(x) >= unsigned(Width()) || unsigned(y) >= unsigned(Height())) return OuterColor;
        return reinterpret_cast<const TColor32*>(m_image.constScanLine(y))[x];
    }
    void SetPixel(int x, int y, TColor32 c) {
        if (unsigned(x) >= unsigned(Width()) || unsigned(y) >= unsigned(Height())) return;
        ScanLine(y)[x] = c;
    }
    // Row y for writing; the row counts as used from now on.
    TColor32* ScanLine(int y) {
        markUsed(y, y);
        return reinterpret_cast<TColor32*>(m_image.scanLine(y));
    }
    const TColor32* ScanLine(int y) const {
        return reinterpret_cast<const TColor32*>(m_image.constScanLine(y));
    }

    void Clear(TColor32 c);

    // The rows that may hold anything but transparent black (0), across the
    // whole width; every other row is 0. Rows count as used once they are
    // drawn on (or handed out for writing) and stop counting when the bitmap
    // is cleared to 0 or sized. Empty when nothing was drawn. A layer with a
    // line of text on a bitmap the size of the ruler is drawn, cleared and
    // read only where the text is: the other rows' memory is never touched.
    QRect UsedRect() const;

    // Straight line from (x1, y1) towards (x2, y2); the last point is not
    // drawn; points outside the bitmap are skipped. Pixels are replaced.
    void Line(int x1, int y1, int x2, int y2, TColor32 c);

    // Font and text. Text is drawn without antialiasing; the colour's alpha
    // byte is the text's opacity over what lies beneath. (x, y) is the top
    // left corner of the text cell.
    void SetFont(const QFont& f);
    const QFont& Font() const { return m_font; }
    int TextWidth(const QString& text) const;
    // How far right of the pen position the text's pixels reach: one past
    // the last column it sets (0 for text that sets none).
    int TextInkRight(const QString& text) const;
    // The family that measures and draws this bitmap's text (the system's
    // substitute when the font asked for is missing).
    QString FontFamilyInUse() const;
    int TextHeight(const QString& text) const;
    void RenderText(int x, int y, const QString& text, TColor32 color);

    // Turns the bitmap by 90 degrees clockwise: (x, y) goes to (h - 1 - y, x).
    void Rotate90();

    void Assign(const TBitmap32& other);
    void Assign(const QImage& image); // converted to ARGB32

    const QImage& Image() const { return m_image; }

  private:
    // The metrics and text shapes of m_font, made when text is first measured
    // or drawn: looking a font up may set up the whole font database.
    TFontCache& fontCache() const;
    void markUsed(int top, int bottom) {
        if (m_usedBottom < m_usedTop) {
            m_usedTop = top;
            m_usedBottom = bottom;
        } else {
            m_usedTop = std::min(m_usedTop, top);
            m_usedBottom = std::max(m_usedBottom, bottom);
        }
    }
    void markAllUsed() { markUsed(0, Height() - 1); }
    void markNoneUsed() {
        m_usedTop = 0;
        m_usedBottom = -1;
    }

    QImage m_image;
    QFont m_font;
    mutable std::shared_ptr<TFontCache> m_fontCache;
    int m_usedTop = 0, m_usedBottom = -1; // UsedRect()'s rows; none when bottom < top
};

// A transparent bitmap drawn over an image, as the information line and the
// logo are drawn over the ruler.
struct BitmapLayer {
    TBitmap32 Bitmap;
    QRectF Location;
    bool Visible = true;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    int MasterAlpha = 255;
};

// Draws the visible layers over a picture with source-over blending.
void BlendLayer(QImage& target, const BitmapLayer& layer);

// Normalises a font for bitmap text: pixel size, no antialiasing, full hinting.
QFont BitmapFont(const QString& family, int pixelHeight, bool bold);
