#include "render/GlyphInk.h"

#include <algorithm>

LineInk MergeGlyphInk(const std::vector<PlacedGlyph>& glyphs, int rows) {
    // The runs are gathered row by row in glyph order, which is left to
    // right but for ink reaching left of its pen: a row needs at most a few
    // steps of an insertion sort. The information line's text changes with
    // every move of the pointer, so this runs at each of its ticks.
    std::vector<int> rowStart(size_t(std::max(rows, 0)) + 2, 0);
    LineInk line;
    for (const PlacedGlyph& g : glyphs)
        for (const InkRun& r : g.runs) {
            if (r.y < 0 || r.y >= rows) continue;
            ++rowStart[size_t(r.y) + 2];
            line.originX = std::max(line.originX, -(g.pen + r.x0));
        }
    for (size_t y = 2; y < rowStart.size(); ++y)
        rowStart[y] += rowStart[y - 1];
    // rowStart[y + 1] is where row y starts; it becomes where the row ends
    // as the row is filled.
    std::vector<InkRun> all(size_t(rowStart.back()));
    const int shift = line.originX;
    for (const PlacedGlyph& g : glyphs)
        for (const InkRun& r : g.runs)
            if (r.y >= 0 && r.y < rows)
                all[size_t(rowStart[size_t(r.y) + 1]++)] = {r.y, g.pen + r.x0 + shift, g.pen + r.x1 + shift};
    line.runs.reserve(qsizetype(all.size()));
    for (size_t y = 0; y + 1 < rowStart.size(); ++y) {
        const auto begin = all.begin() + rowStart[y], end = all.begin() + rowStart[y + 1];
        for (auto it = begin; it != end; ++it)
            for (auto j = it; j != begin && (j - 1)->x0 > j->x0; --j)
                std::iter_swap(j, j - 1);
        for (auto it = begin; it != end; ++it) {
            if (!line.runs.isEmpty() && line.runs.last().y == it->y && line.runs.last().x1 + 1 >= it->x0)
                line.runs.last().x1 = std::max(line.runs.last().x1, it->x1);
            else
                line.runs.push_back(*it);
        }
    }
    return line;
}
