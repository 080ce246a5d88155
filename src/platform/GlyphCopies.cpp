/*
 * Parses a font's table directory, character map and embedded bitmaps, then overwrites single
 * advance bytes in a copy of the font. Characters lead to glyph numbers, and these to bitmaps, one
 * strike at a time. A directory or character map that cannot be followed gives the input back
 * unchanged, whereas an unreadable bitmap entry is merely skipped. Every multi-byte read goes
 * through one bounds-checked reader.
 */
#include "platform/GlyphCopies.h"

#include <QChar>
#include <QHash>
#include <QMap>
#include <QtEndian>
#include <optional>

namespace {

// Big-endian reads in the font; any read outside it gives nothing.
struct Bytes {
    // A reference, so the font's bytes must outlive the reader.
    const QByteArray& data;
    std::optional<quint32> u8(qint64 at) const {
        // Positions are 64-bit, so sums of 32-bit offsets taken from the font cannot wrap round
        // and pass this check.
        if (at < 0 || at + 1 > data.size()) return std::nullopt;
        return quint8(data[at]);
    }
    std::optional<quint32> u16(qint64 at) const {
        if (at < 0 || at + 2 > data.size()) return std::nullopt;
        return qFromBigEndian<quint16>(data.constData() + at);
    }
    std::optional<quint32> u32(qint64 at) const {
        if (at < 0 || at + 4 > data.size()) return std::nullopt;
        return qFromBigEndian<quint32>(data.constData() + at);
    }
};

struct Table {
    qint64 offset = 0, length = 0;
};

std::optional<QHash<QByteArray, Table>> tableDirectory(const Bytes& b) {
    const auto count = b.u16(4);
    if (!count) return std::nullopt;
    QHash<QByteArray, Table> tables;
    for (quint32 i = 0; i < *count; ++i) {
        // Records of 16 bytes follow a 12-byte header: record 2 starts at 44, with its offset at
        // 52 and its length at 56.
        const qint64 record = 12 + 16 * qint64(i);
        const auto offset = b.u32(record + 8), length = b.u32(record + 12);
        // One table that reaches past the end rejects the whole font. Later code relies on this
        // when it checks bitmaps against their table's end only.
        if (!offset || !length || qint64(*offset) + *length > b.data.size()) return std::nullopt;
        tables.insert(b.data.mid(record, 4), Table{*offset, *length});
    }
    return tables;
}

// The characters of the Basic Multilingual Plane and their glyphs, from the
// Unicode map of format 4 (Windows platform, or the Unicode platform).
std::optional<QMap<char16_t, quint32>> characterMap(const Bytes& b, const Table& cmap) {
    const auto count = b.u16(cmap.offset + 2);
    if (!count) return std::nullopt;
    std::optional<qint64> sub;
    for (quint32 i = 0; i < *count && !sub; ++i) {
        const qint64 record = cmap.offset + 4 + 8 * qint64(i);
        const auto platform = b.u16(record), encoding = b.u16(record + 2), offset = b.u32(record + 4);
        if (!platform || !encoding || !offset) return std::nullopt;
        const bool unicode = (*platform == 3 && *encoding == 1) || *platform == 0;
        // The first match ends the loop. A format that cannot be read compares unequal to 4, so
        // that entry is passed over.
        if (unicode && b.u16(cmap.offset + *offset) == 4u) sub = cmap.offset + *offset;
    }
    if (!sub) return std::nullopt;
    const auto segX2 = b.u16(*sub + 6);
    if (!segX2) return std::nullopt;
    // Four arrays of segX2 bytes each, with a 2-byte pad after the first. With segX2 = 8 they
    // start 14, 24, 32 and 40 bytes into the subtable.
    const qint64 ends = *sub + 14, starts = ends + *segX2 + 2, deltas = starts + *segX2,
                 ranges = deltas + *segX2;
    QMap<char16_t, quint32> map;
    for (qint64 s = 0; s < *segX2 / 2; ++s) {
        const auto end = b.u16(ends + 2 * s), start = b.u16(starts + 2 * s), delta = b.u16(deltas + 2 * s),
                   range = b.u16(ranges + 2 * s);
        if (!end || !start || !delta || !range || *start > *end) return std::nullopt;
        // The counter is wider than 16 bits because a segment may end at 0xFFFF, where a 16-bit
        // one would wrap and never stop. 0xFFFF itself is no character and stays out.
        for (quint32 c = *start; c <= *end && c != 0xFFFF; ++c) {
            quint32 glyph = 0;
            if (*range == 0) {
                // The delta is added modulo 65536: character 0x0456 with delta 0xFC00 gives
                // 0x10056, so glyph 0x56.
                glyph = (c + *delta) & 0xFFFF;
            } else {
                // The range value counts from its own place in the array, not from the subtable's
                // start. For segment 1 with range 6, the third character's glyph is at ranges + 2
                // + 6 + 4. A zero found there means no glyph, and the delta must not be added to
                // it.
                const auto g = b.u16(ranges + 2 * s + *range + 2 * qint64(c - *start));
                if (!g) return std::nullopt;
                glyph = *g ? (*g + *delta) & 0xFFFF : 0;
            }
            if (glyph) map.insert(char16_t(c), glyph);
        }
    }
    return map;
}

// Where one glyph's bitmap lies in EBDT and how its metrics are laid out.
struct Bitmap {
    // The offset counts from the start of the font, and the length includes the metrics.
    qint64 offset = 0, length = 0;
    int metrics = 0; // bytes of metrics before the picture: 5 small, 8 big
};

// The bitmaps of each strike of EBLC by glyph; strikes or formats not known
// here are left out.
QList<QHash<quint32, Bitmap>> strikes(const Bytes& b, const Table& eblc, const Table& ebdt) {
    QList<QHash<quint32, Bitmap>> list;
    const auto count = b.u32(eblc.offset + 4);
    for (quint32 s = 0; count && s < *count; ++s) {
        const qint64 size = eblc.offset + 8 + 48 * qint64(s);
        const auto arrayOffset = b.u32(size), tables = b.u32(size + 8);
        // Later size records lie further on, so they could not be read either.
        if (!arrayOffset || !tables) break;
        QHash<quint32, Bitmap> bitmaps;
        for (quint32 t = 0; t < *tables; ++t) {
            const qint64 entry = eblc.offset + *arrayOffset + 8 * qint64(t);
            const auto first = b.u16(entry), last = b.u16(entry + 2), extra = b.u32(entry + 4);
            if (!first || !last || !extra || *last < *first) continue;
            const qint64 header = eblc.offset + *arrayOffset + *extra;
            const auto indexFormat = b.u16(header), imageFormat = b.u16(header + 2),
                       imageData = b.u32(header + 4);
            if (!indexFormat || !imageFormat || !imageData) continue;
            const int metrics = (*imageFormat == 1 || *imageFormat == 2)   ? 5
                                : (*imageFormat == 6 || *imageFormat == 7) ? 8
                                                                           : 0;
            // Only index formats 1 and 3 hold an offset for each glyph, which the loop below
            // needs.
            if (!metrics || (*indexFormat != 1 && *indexFormat != 3)) continue;
            for (quint32 g = *first; g <= *last; ++g) {
                const qint64 i = g - *first;
                // A bitmap ends where the next one starts, so two neighbouring offsets are read,
                // 32-bit in format 1 and 16-bit in format 3. In format 3 with first glyph 20,
                // glyph 22 has its offsets at header + 12 and header + 14.
                const auto from = *indexFormat == 1 ? b.u32(header + 8 + 4 * i) : b.u16(header + 8 + 2 * i);
                const auto to = *indexFormat == 1 ? b.u32(header + 12 + 4 * i) : b.u16(header + 10 + 2 * i);
                // Equal offsets mark a glyph without a bitmap. Demanding room for the metrics also
                // ensures that the advance byte belongs to this bitmap.
                if (!from || !to || *to < *from + quint32(metrics)) continue;
                const qint64 offset = ebdt.offset + *imageData + *from;
                if (offset + (*to - *from) > ebdt.offset + ebdt.length) continue;
                bitmaps.insert(g, Bitmap{offset, *to - *from, metrics});
            }
        }
        list << bitmaps;
    }
    return list;
}

// Byte 4 of both kinds of metrics is the horizontal advance.
constexpr int AdvanceByte = 4;

// A bitmap's metrics and picture without its advance.
QByteArray picture(const QByteArray& font, const Bitmap& bitmap) {
    // Bytes 0 to 3 and everything from byte 5 on. With big metrics the vertical values stay in, so
    // copies must agree in those too.
    return font.mid(bitmap.offset, AdvanceByte) +
           font.mid(bitmap.offset + AdvanceByte + 1, bitmap.length - AdvanceByte - 1);
}

bool isLatinLetter(char16_t c) {
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

} // namespace

QByteArray SpaceCopiesAsOriginals(const QByteArray& font) {
    const Bytes b{font};
    const auto tables = tableDirectory(b);
    if (!tables) return font;
    // With all three present, the value() calls below cannot fall back to an empty Table.
    for (const char* tag : {"cmap", "EBLC", "EBDT"})
        if (!tables->contains(tag)) return font;
    const auto map = characterMap(b, tables->value("cmap"));
    if (!map) return font;
    // Glyphs of Latin letters in the order of their characters, and of the
    // letters of other scripts.
    QList<quint32> latin, others;
    // The map iterates in ascending character order, which decides below which Latin letter comes
    // first.
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        if (QChar::isLetter(it.key())) (isLatinLetter(it.key()) ? latin : others) << it.value();

    // Pictures and advances are read from the untouched input and only this copy is written, so no
    // change affects a later match.
    QByteArray out = font;
    for (const QHash<quint32, Bitmap>& strike : strikes(b, tables->value("EBLC"), tables->value("EBDT"))) {
        // Made anew for each strike, so an advance never passes from one size to another.
        QHash<QByteArray, qint64> originals; // picture -> where its advance lies
        for (quint32 g : std::as_const(latin)) {
            const auto it = strike.constFind(g);
            if (it == strike.cend()) continue;
            const QByteArray p = picture(font, *it);
            // Without the check, insert would replace the earlier letter's entry and the last one
            // would count.
            if (!originals.contains(p)) originals.insert(p, it->offset + AdvanceByte);
        }
        for (quint32 g : std::as_const(others)) {
            const auto it = strike.constFind(g);
            if (it == strike.cend()) continue;
            const auto original = originals.constFind(picture(font, *it));
            // Only this one byte changes: a copy advancing 3 whose original advances 2 gets 2.
            // Letters without a matching picture keep their advance.
            if (original != originals.cend()) out[it->offset + AdvanceByte] = font[*original];
        }
    }
    return out;
}
