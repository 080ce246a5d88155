/*
 * Draws the menu's small pictures in code and hands them out as one shared list of icons. Each
 * drawing function works in 16-pixel coordinates and takes a scale, so the same numbers serve
 * every size. The list holds the functions wrapped in lazy icons, and an empty list means it has
 * yet to be made.
 */
#include "menuview/MenuIcons.h"

#include "model/MenuItem.h"

#include "platform/UiScale.h"
#include "render/LazyIcon.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap blank() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return pm;
}

// A transparent picture of 16 x s pixels (ScalePx), and a painter on it
// that draws in the 16-pixel picture's coordinates.
QPixmap blankAt(double s) {
    QPixmap pm(ScalePx(16, s), ScalePx(16, s));
    pm.fill(Qt::transparent);
    return pm;
}
void scalePainter(QPainter& p, const QPixmap& pm) {
    // Takes the ratio from the picture's real size, so rounding to whole pixels leaves no
    // uncovered edge.
    if (pm.width() != 16) p.scale(pm.width() / 16.0, pm.height() / 16.0);
}

// A blue tile over a checkerboard, as opaque as the level it stands for.
QPixmap transparencyPicture(int percent, bool custom, double s) {
    QPixmap pm = blankAt(s);
    QPainter p(&pm);
    scalePainter(p, pm);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.fillRect(1 + x * 3 + (x > 0), 1 + y * 3 + (y > 0), 3, 3,
                       (x + y) % 2 ? Qt::white : Qt::lightGray);
    QColor c(30, 90, 200);
    // Whole-number division: 5 % takes 12 off and leaves alpha 243, 60 % takes 153 off and leaves
    // 102.
    c.setAlpha(255 - percent * 255 / 100);
    p.fillRect(2, 2, 12, 12, c);
    p.setPen(QColor(20, 40, 90));
    p.drawRect(1, 1, 13, 13);
    if (custom) {
        p.setPen(Qt::white);
        p.drawLine(5, 8, 10, 8);
        p.drawLine(8, 5, 8, 10);
    }
    return pm;
}

// A plain St George's cross on white.
QPixmap englishFlag(double s) {
    QPixmap pm = blankAt(s);
    QPainter p(&pm);
    scalePainter(p, pm);
    p.fillRect(0, 2, 16, 12, Qt::white);
    p.fillRect(7, 2, 2, 12, QColor(200, 16, 46));
    p.fillRect(0, 7, 16, 2, QColor(200, 16, 46));
    p.setPen(QColor(120, 120, 120));
    // A one-pixel pen draws one pixel past the given width and height, so 15 x 11 frames the 16 x
    // 12 flag exactly.
    p.drawRect(0, 2, 15, 11);
    return pm;
}

QPixmap magnifier(double s) {
    QPixmap pm = blankAt(s);
    QPainter p(&pm);
    scalePainter(p, pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(190, 225, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return pm;
}

QList<QIcon> createMenuIcons() {
    QList<QIcon> icons;
    const int levels[] = {0, 5, 10, 15, 20, 30, 40, 50};
    // The order of appending is the image index, so a picture moved here changes what menu items
    // show. The level is captured by value, as drawing happens after the loop has ended.
    for (int l : levels)
        icons << ScalableLazyIcon([l](double s) { return transparencyPicture(l, false, s); });
    icons << ScalableLazyIcon([](double s) { return transparencyPicture(60, true, s); });
    icons << ScalableLazyIcon(&englishFlag);
    icons << LazyIcon(&blank) << LazyIcon(&blank) << LazyIcon(&blank);
    icons << ScalableLazyIcon(&magnifier);
    Q_ASSERT(icons.size() == BuiltInMenuImages);
    return icons;
}

QList<QIcon>& builtInIcons() {
    static QList<QIcon> icons;
    return icons;
}

} // namespace

const QList<QIcon>& BuiltInMenuIcons() {
    QList<QIcon>& icons = builtInIcons();
    if (icons.isEmpty()) {
        icons = createMenuIcons();
        // Pictures are let go while the application still exists.
        qAddPostRoutine([] { builtInIcons().clear(); });
    }
    return icons;
}
