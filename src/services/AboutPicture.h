#pragma once

#include <QImage>

// The about box's picture, 164 x 314, opaque ARGB: a ruler standing upright
// on a sky-blue ground with a magnifying glass over its ticks. Drawn here
// rather than stored, so it is artwork of this program's own.
QImage AboutPicture();
