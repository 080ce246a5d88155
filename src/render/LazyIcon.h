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

// The same for a picture that can be drawn at any scale: draw(1) is the
// picture, and a larger size asked of the icon (a menu at an interface scale
// of 2 asks for 32 pixels of a 16-pixel picture) is drawn anew with
// draw(size / the picture's size) rather than left at the 1x size. Sizes up
// to the picture's own are answered as by QIcon(draw(1)).
QIcon ScalableLazyIcon(std::function<QPixmap(double scale)> draw);
