#pragma once

#include <QImage>

// Registers the pictures compiled into the core library. The library is
// static, so its resources are linked only when something calls this.
void InitResources();

// The logo compiled into the program (101 x 38), as ARGB32. It is stored as
// an uncompressed 32-bit BMP with alpha and read with Qt's own BMP reader
// only: letting Qt guess the format would first load every image format
// plugin installed (GIF, ICO, JPEG...) to ask each of them, and a PNG would
// bring libpng and zlib in.
QImage LogoPicture();
