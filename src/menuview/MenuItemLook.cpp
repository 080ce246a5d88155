/*
 * Works out the icon and the text of a menu item afresh from its current fields.
 */
#include "menuview/MenuItemLook.h"

#include "menuview/MenuIcons.h"

#include <QKeySequence>

QIcon MenuItemIcon(const MenuItem& item, const QList<QIcon>& images) {
    if (!item.Bitmap.isNull()) return item.Bitmap;
    if (item.ImageIndex < 0) return QIcon();
    if (item.ImageIndex < BuiltInMenuImages) return BuiltInMenuIcons()[item.ImageIndex];
    // Indexes continue after the 14 built-in pictures: 15 gives images[1], and one past the end an
    // empty icon.
    const int extra = item.ImageIndex - BuiltInMenuImages;
    return extra < images.size() ? images[extra] : QIcon();
}

QString MenuItemText(const MenuItem& item) {
    QString text = item.Caption;
    if (!item.ShortCut.isEmpty())
        text += QLatin1Char('\t') + item.ShortCut.toString(QKeySequence::NativeText);
    return text;
}
