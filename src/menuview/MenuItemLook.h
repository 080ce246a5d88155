#pragma once

#include "model/MenuItem.h"

#include <QIcon>
#include <QList>
#include <QString>

// What a menu item shows, the same in a QMenu (MenuView) and in columns
// (MenuColumns).

// The picture an item shows: its generated one, else its entry of the image
// list: a built-in picture (MenuIcons.h) or, after them, one of images.
QIcon MenuItemIcon(const MenuItem& item, const QList<QIcon>& images);
// The caption, and the shortcut after a tab (shown only: dispatch is our own).
QString MenuItemText(const MenuItem& item);
