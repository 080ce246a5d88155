#include "services/AboutPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Width = 164, Height = 314;

// Ticks on the ruler's right edge: every 6 pixels, longer every 5th and 10th.
void drawTicks(QPainter& p, const QRectF& ruler, double scale, const QPointF& origin) {
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    p.translate(-origin);
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(9);
    p.setFont(f);
    for (int i = 0;; ++i) {
        const double y = ruler.top() + 8 + i * 6;
        if (y > ruler.bottom() - 4) break;
        const double len = i % 10 == 0 ? 16 : i % 5 == 0 ? 11 : 6;
        p.setPen(QPen(QColor(40, 40, 48), 1));
        p.drawLine(QPointF(ruler.right() - len, y), QPointF(ruler.right(), y));
        if (i % 10 == 0 && i > 0) {
            p.setPen(QColor(40, 40, 48));
            p.drawText(QRectF(ruler.left() + 3, y - 6, 20, 12), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(i / 10));
        }
    }
    p.restore();
}
} // namespace

QImage AboutPicture() {
    QImage img(Width, Height, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Ground: a deep blue sky fading to a pale horizon.
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0.0, QColor(0x1B, 0x36, 0x66));
    sky.setColorAt(0.6, QColor(0x4F, 0x8F, 0xC8));
    sky.setColorAt(1.0, QColor(0xC9, 0xE4, 0xF4));
    p.fillRect(img.rect(), sky);

    // A few faint grid lines, like graph paper behind the ruler.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int x = 8; x < Width; x += 16)
        p.drawLine(x, 0, x, Height);
    for (int y = 8; y < Height; y += 16)
        p.drawLine(0, y, Width, y);

    // The ruler: an engraved strip, light in the middle, grey at the edges.
    const QRectF ruler(20, 14, 46, 286);
    QLinearGradient strip(ruler.left(), 0, ruler.right(), 0);
    strip.setColorAt(0.0, QColor(0x9A, 0x9A, 0xA4));
    strip.setColorAt(0.5, QColor(0xF4, 0xF4, 0xF0));
    strip.setColorAt(1.0, QColor(0x9A, 0x9A, 0xA4));
    p.setPen(QPen(QColor(0x30, 0x30, 0x3A), 1));
    p.setBrush(strip);
    p.drawRoundedRect(ruler, 3, 3);
    drawTicks(p, ruler, 1.0, QPointF());

    // The magnifying glass over the ruler's edge: the same ticks, twice as large.
    const QPointF centre(84, 176);
    const double radius = 38;
    QPainterPath lens;
    lens.addEllipse(centre, radius, radius);
    p.save();
    p.setClipPath(lens);
    p.fillPath(lens, QColor(0xE8, 0xF3, 0xFB));
    p.translate(centre);
    p.scale(2.0, 2.0);
    p.translate(-centre);
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    p.drawRect(ruler);
    p.restore();
    p.save();
    p.setClipPath(lens);
    drawTicks(p, ruler, 2.0, centre);
    // The aim: a thin red cross at the lens's centre.
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1));
    p.drawLine(centre + QPointF(-radius, 0), centre + QPointF(radius, 0));
    p.drawLine(centre + QPointF(0, -radius), centre + QPointF(0, radius));
    p.restore();
    // A glint on the glass, the rim and the handle.
    p.setPen(QPen(QColor(255, 255, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - radius + 7, centre.y() - radius + 7, 2 * radius - 14, 2 * radius - 14),
              100 * 16, 60 * 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2A, 0x2A, 0x30), 6));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), 11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(29, 29), centre + QPointF(62, 62));
    p.setPen(QPen(QColor(0x2A, 0x2A, 0x30), 7, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre + QPointF(27, 27), centre + QPointF(33, 33));
    p.end();
    return img;
}
