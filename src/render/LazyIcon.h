#pragma once

#include <QIcon>
#include <QPixmap>
#include <functional>

// An icon whose picture is drawn the first time the icon is asked for it
// (a menu showing it, a pixmap or size query); afterwards it behaves as
// QIcon(picture). The menus' pictures are made at start-up but only needed
// when a menu opens: painting them costs start-up time and brings QPainter's
// path and antialiasing code into memory.
QIcon LazyIcon(std::function<QPixmap()> draw);
