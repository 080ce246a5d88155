#pragma once

#include "model/MenuItem.h"

#include <QIcon>
#include <QList>

class QMenu;

// Fills a QMenu from the tree for showing; choosing an action clicks its item.
void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images);
