#pragma once

#include <QVector>

#include <vector>

// The set pixels of unantialiased text, as runs of pixels x0..x1 of row y.
struct InkRun {
    int y, x0, x1;
    bool operator==(const InkRun&) const = default;
};

// One glyph of a line: its runs as drawn alone with its pen at x = 0 (x0 may
// be negative: ink left of the pen), and where its pen stands in the line.
struct PlacedGlyph {
    QVector<InkRun> runs; // shared with the glyph cache, not copied
    int pen;
};

struct LineInk {
    QVector<InkRun> runs; // by row, then left to right; no two touch
    int originX = 0;      // columns of ink left of the first pen
};

// The runs of a line of glyphs whose rows lie in 0..rows-1, merged row by
// row where neighbouring glyphs touch or overlap so that every pixel is set
// once, and moved right by originX so that no column is negative.
LineInk MergeGlyphInk(const std::vector<PlacedGlyph>& glyphs, int rows);
