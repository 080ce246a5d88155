#pragma once

#include <QByteArray>

// Wine's Tahoma draws the Cyrillic and Greek letters that look like Latin
// ones (і, х ...) with copies of the Latin glyphs, and the bitmaps it holds
// for small sizes (drawn instead of the outlines when text is drawn without
// antialiasing) give some copies another advance than the original: at 11
// pixels і advances 3 pixels where i advances 2, a gap after every і of a
// Ukrainian text in the dialogs. These are the font's bytes with the bitmap
// of every letter of another script whose picture (size, bearings and
// pixels) is that of a Latin letter's bitmap of the same size advancing as
// that one does; where several Latin letters have the picture, the first in
// character order counts.
//
// Anything that cannot be followed (no character map of format 4 for
// Unicode, a table out of bounds) leaves the font as it is; bitmap formats
// not known here are left as they are.
QByteArray SpaceCopiesAsOriginals(const QByteArray& font);
