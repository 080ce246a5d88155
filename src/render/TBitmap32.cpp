#include "render/TBitmap32.h"

#include "platform/Desktop.h"
#include "render/GlyphInk.h"
#include "render/UnshapedText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

void TBitmap32::SetSize(int w, int h) {
    if (w > 0 && h > 0 && m_image.width() == w && m_image.height() == h) {
        Clear(0);
        return;
    }
    markNoneUsed();
    if (w <= 0 || h <= 0) {
        m_image = QImage();
        return;
    }
    // Zeroed memory straight from the system rather than an image cleared
    // pixel by pixel: the pages of a large bitmap are not touched until
    // something is drawn on them (see UsedRect()).
    void* bits = std::calloc(size_t(w) * size_t(h), sizeof(TColor32));
    if (!bits) {
        m_image = QImage();
        return;
    }
    m_image = QImage(
        static_cast<uchar*>(bits), w, h, qsizetype(w) * 4, QImage::Format_ARGB32,
        [](void* p) { std::free(p); }, bits);
}

void TBitmap32::Clear(TColor32 c) {
    if (m_image.isNull()) return;
    if (c != 0) {
        m_image.fill(c);
        markAllUsed();
        return;
    }
    // Only the used rows can hold anything else.
    for (int y = m_usedTop; y <= m_usedBottom; ++y) {
        auto* row = reinterpret_cast<TColor32*>(m_image.scanLine(y));
        std::fill(row, row + Width(), 0u);
    }
    markNoneUsed();
}

QRect TBitmap32::UsedRect() const {
    if (m_usedBottom < m_usedTop) return {};
    return QRect(0, m_usedTop, Width(), m_usedBottom - m_usedTop + 1);
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 c) {
    const int w = Width(), h = Height();
    if (w == 0 || h == 0) return;
    if (y1 == y2) { // horizontal: fill the span [x1, x2) or (x2, x1]
        if (unsigned(y1) >= unsigned(h) || x1 == x2) return;
        int a = x1, b = x2 > x1 ? x2 - 1 : x2 + 1;
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, w - 1);
        TColor32* row = ScanLine(y1);
        for (int x = a; x <= b; ++x)
            row[x] = c;
        return;
    }
    if (x1 == x2) {
        if (unsigned(x1) >= unsigned(w)) return;
        int a = y1, b = y2 > y1 ? y2 - 1 : y2 + 1;
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, h - 1);
        if (a > b) return;
        const qsizetype stride = m_image.bytesPerLine() / 4;
        markUsed(a, b);
        TColor32* p = ScanLine(a) + x1;
        for (int y = a; y <= b; ++y, p += stride)
            *p = c;
        return;
    }
    // General case: Bresenham, last point excluded.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        SetPixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

QFont BitmapFont(const QString& family, int pixelHeight, bool bold) {
    // Only a description: the font is looked up when a bitmap first measures
    // or draws with it, and the fonts are registered just before that (see
    // fontCache), not at start.
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

// Metrics and rendered shapes of one font. The numbers of the ruler repeat
// from paint to paint, so each text is rendered once and its 1-bit shape kept.
// The information line's text changes with every move of the pointer and
// its shapes are large (a thousand runs or more): the kept shapes are
// dropped together once they hold more runs than the budget, so the cache
// stays under a megabyte whatever was drawn.
// Text that shaping would leave alone is drawn glyph by glyph (UnshapedText);
// only other text goes through Qt's text layout, and with it HarfBuzz.
struct TFontCache {
    explicit TFontCache(const QFont& f)
        : font(f), metrics(f), height(metrics.height()), family(QFontInfo(f).family()), unshaped(f) {}
    using Run = InkRun; // set pixels x0..x1 of row y of the text cell
    struct Mask {
        QVector<Run> runs;
        int originX = 0;
        int width = 0;    // advance
        int inkRight = 0; // columns from the pen position to the last set one, inclusive
    };
    QFont font;
    QFontMetrics metrics;
    int height;
    QString family; // the family the system gave for the font, kept with its metrics
    UnshapedText unshaped;
    QHash<QString, Mask> masks;
    static constexpr qsizetype RunBudget = 65536; // 768 KiB of runs
    qsizetype runs = 0;                           // held by masks

    // The set pixels of one glyph drawn alone with its pen at x = 0, as runs
    // (x0 may be negative: ink left of the pen). Unantialiased glyphs stand
    // at whole pixels, so a text is the union of its glyphs' pixels: a new
    // text of glyphs seen before costs no drawing.
    QHash<quint32, QVector<Run>> glyphRuns;

    const QVector<Run>& glyph(const QRawFont& raw, quint32 index) {
        auto it = glyphRuns.constFind(index);
        if (it != glyphRuns.cend()) return *it;
        QGlyphRun one;
        one.setRawFont(raw);
        one.setGlyphIndexes({index});
        one.setPositions({QPointF(0, 0)});
        const int left = 2 * height;
        const QImage img =
            drawn(5 * height, [&](QPainter& p) { p.drawGlyphRun(QPointF(left, metrics.ascent()), one); });
        QVector<Run> runs = runsOf(img);
        for (Run& r : runs) {
            r.x0 -= left;
            r.x1 -= left;
        }
        return *glyphRuns.insert(index, runs);
    }

    QImage drawn(int width, const std::function<void(QPainter&)>& draw) const {
        QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        img.fill(0u);
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        draw(p);
        p.end();
        return img;
    }

    static QVector<Run> runsOf(const QImage& img) {
        QVector<Run> runs;
        for (int y = 0; y < img.height(); ++y) {
            const auto* src = reinterpret_cast<const TColor32*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (AlphaComponent(src[x]) < 128) continue;
                int e = x;
                while (e + 1 < img.width() && AlphaComponent(src[e + 1]) >= 128)
                    ++e;
                runs.push_back({y, x, e});
                x = e;
            }
        }
        return runs;
    }

    const Mask& mask(const QString& text) {
        auto it = masks.constFind(text);
        if (it != masks.cend()) return *it;
        if (masks.size() > 4096 || runs > RunBudget) {
            masks.clear();
            runs = 0;
        }
        Mask m;
        if (const std::optional<UnshapedText::Layout> layout = unshaped.LayOut(text)) {
            // Put together from the glyphs' runs, merged where neighbouring
            // glyphs touch or overlap, so every pixel is set once.
            const QRawFont raw = layout->run.rawFont();
            const QList<quint32> glyphs = layout->run.glyphIndexes();
            const QList<QPointF> positions = layout->run.positions();
            // Each glyph holds a shared copy of its runs: a glyph seen for the
            // first time grows the hash, which may move the runs held there.
            std::vector<PlacedGlyph> placed;
            placed.reserve(size_t(glyphs.size()));
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                placed.push_back({glyph(raw, glyphs[i]), qRound(positions[i].x())});
            LineInk line = MergeGlyphInk(placed, height);
            m.runs = std::move(line.runs);
            m.originX = line.originX;
            m.width = layout->advance;
        } else {
            const QRect ink = metrics.boundingRect(text);
            const int advance = metrics.horizontalAdvance(text);
            const int left = std::max(0, -ink.left());
            const int width = std::max(advance, ink.right() + 1) + left + 1;
            m.runs =
                runsOf(drawn(width, [&](QPainter& p) { p.drawText(QPoint(left, metrics.ascent()), text); }));
            m.originX = left;
            m.width = advance;
        }
        for (const Run& r : m.runs)
            m.inkRight = std::max(m.inkRight, r.x1 - m.originX + 1);
        runs += m.runs.size();
        return *masks.insert(text, m);
    }
};

namespace {
std::shared_ptr<TFontCache> fontCacheFor(const QFont& f) {
    static QHash<QString, std::shared_ptr<TFontCache>> caches;
    const QString key = f.key();
    auto& c = caches[key];
    if (!c) c = std::make_shared<TFontCache>(f);
    return c;
}
} // namespace

void TBitmap32::SetFont(const QFont& f) {
    if (m_font == f) return;
    m_font = f;
    m_fontCache.reset();
}

TFontCache& TBitmap32::fontCache() const {
    if (!m_fontCache) {
        // Whichever window measures or draws text first, Tahoma is known by
        // then; the metrics kept here would otherwise hold the substitute.
        registerFonts();
        m_fontCache = fontCacheFor(m_font);
    }
    return *m_fontCache;
}

int TBitmap32::TextWidth(const QString& text) const {
    return fontCache().mask(text).width;
}

QString TBitmap32::FontFamilyInUse() const {
    return fontCache().family;
}

int TBitmap32::TextInkRight(const QString& text) const {
    return fontCache().mask(text).inkRight;
}

int TBitmap32::TextHeight(const QString&) const {
    return fontCache().height;
}

static inline TColor32 BlendOver(TColor32 fg, TColor32 bg) {
    const int a = AlphaComponent(fg);
    if (a == 255) return fg;
    if (a == 0) return bg;
    const int ba = AlphaComponent(bg);
    if (ba == 0) return fg; // what the translucent case below gives, without its divisions
    if (ba == 255) {
        // Each channel is (f * a + b * (255 - a) + 127) / 255. Red and blue
        // are worked out side by side in the two 16-bit halves of one word
        // (a half never exceeds 255 * 255 + 127 + 255), and x / 255 is
        // (x + 1 + (x >> 8)) >> 8 for every such x.
        const quint32 ia = quint32(255 - a);
        const quint32 rb = (fg & 0x00FF00FFu) * quint32(a) + (bg & 0x00FF00FFu) * ia + 0x007F007Fu;
        const quint32 g = ((fg >> 8) & 0xFFu) * quint32(a) + ((bg >> 8) & 0xFFu) * ia + 127u;
        return 0xFF000000u | (((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) |
               (((g + 1u + (g >> 8)) >> 8) << 8);
    }
    // Translucent background: straight-alpha source-over.
    const int outA = a + ba * (255 - a) / 255;
    if (outA == 0) return 0;
    auto mix = [&](int f, int b) { return (f * a + b * ba * (255 - a) / 255 + outA / 2) / outA; };
    return Color32(mix(RedComponent(fg), RedComponent(bg)), mix(GreenComponent(fg), GreenComponent(bg)),
                   mix(BlueComponent(fg), BlueComponent(bg)), outA);
}

void TBitmap32::RenderText(int x, int y, const QString& text, TColor32 color) {
    if (m_image.isNull() || text.isEmpty()) return;
    TFontCache& cache = fontCache();
    const TFontCache::Mask& entry = cache.mask(text);
    const int w = Width(), h = Height();
    // The rows the text's cell covers are marked once, and the pixels are
    // reached through one pointer: a call per run costs more than its blends.
    const int cell = cache.height;
    if (y >= h || y + cell <= 0) return;
    markUsed(std::max(y, 0), std::min(y + cell - 1, h - 1));
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    // An opaque colour covers what is below it (the blend would give the
    // colour itself): its runs are plain fills.
    const bool opaque = AlphaComponent(color) == 255;
    for (const TFontCache::Run& r : entry.runs) {
        const int ty = y + r.y;
        if (unsigned(ty) >= unsigned(h)) continue;
        const int x0 = std::max(x + r.x0 - entry.originX, 0);
        const int x1 = std::min(x + r.x1 - entry.originX, w - 1);
        auto* row = reinterpret_cast<TColor32*>(bits + ty * stride);
        if (opaque) {
            if (x0 <= x1) std::fill(row + x0, row + x1 + 1, color);
            continue;
        }
        for (int tx = x0; tx <= x1; ++tx)
            row[tx] = BlendOver(color, row[tx]);
    }
}

void TBitmap32::Rotate90() {
    if (m_image.isNull()) return;
    const int w = Width(), h = Height();
    QImage out(h, w, QImage::Format_ARGB32);
    // The rows are read where they are (the picture may be shared with the
    // one it was copied from) and the new rows reached by their stride
    // rather than by a call per pixel.
    auto* dst = reinterpret_cast<TColor32*>(out.bits());
    const qsizetype stride = out.bytesPerLine() / qsizetype(sizeof(TColor32));
    for (int y = 0; y < h; ++y) {
        const TColor32* src = std::as_const(*this).ScanLine(y);
        TColor32* d = dst + (h - 1 - y);
        for (int x = 0; x < w; ++x, d += stride)
            *d = src[x];
    }
    m_image = out;
    markNoneUsed();
    markAllUsed();
}

void TBitmap32::Assign(const TBitmap32& other) {
    m_image = other.m_image.copy();
    m_usedTop = other.m_usedTop;
    m_usedBottom = other.m_usedBottom;
    m_font = other.m_font;
    m_fontCache = other.m_fontCache;
    OuterColor = other.OuterColor;
}

void TBitmap32::Assign(const QImage& image) {
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    markNoneUsed();
    markAllUsed();
}

void BlendLayer(QImage& target, const BitmapLayer& layer) {
    const QRect used = layer.Bitmap.UsedRect();
    if (!layer.Visible || used.isEmpty()) return; // the other rows are transparent
    QPainter p(&target);
    p.setOpacity(layer.MasterAlpha / 255.0);
    p.drawImage(layer.Location.topLeft().toPoint() + used.topLeft(), layer.Bitmap.Image(), used);
}
