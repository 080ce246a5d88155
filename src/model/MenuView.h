#pragma once

#include "model/MenuItem.h"

#include <QIcon>
#include <QList>

class QMenu;

// Fills a QMenu from the tree for showing; choosing an action clicks its item.
// A submenu with a Break item shows its items in columns (see MenuColumns).
void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images);

// The picture an item shows: its generated one, else its entry of images.
QIcon MenuItemIcon(const MenuItem& item, const QList<QIcon>& images);
// The caption, and the shortcut after a tab (shown only: dispatch is our own).
QString MenuItemText(const MenuItem& item);
