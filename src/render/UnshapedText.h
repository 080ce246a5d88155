#pragma once

#include <QByteArray>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <optional>

// What OpenType shaping could change in Latin text set in a font, read from
// the font's GSUB and GPOS tables: the glyphs at which one of its lookups
// could start (single, multiple and alternate substitutions, contextual
// lookups, positioning) and the glyph sequences its ligatures replace.
// Features that are off unless asked for (small capitals, old-style
// figures, stylistic sets, fractions...) are left out; everything else
// counts as applied, kerning too when asked for. A table that cannot be
// followed makes every text count as changed.
class ShapingTriggers {
  public:
    // gsub, gpos: the tables' bytes, empty when the font has none. kerning:
    // whether the text is kerned (the 'kern' feature applies). aat: whether
    // the font has AAT layout tables (morx, mort, kerx), which a shaper may
    // use instead.
    static ShapingTriggers Read(const QByteArray& gsub, const QByteArray& gpos, bool kerning, bool aat);

    // Whether shaping could change these glyphs (a run of one font, in order).
    bool Affects(const QList<quint32>& glyphs) const;

    bool Unpredictable() const { return m_unpredictable; }

  private:
    void readTable(const QByteArray& table, bool substitution, bool kerning);
    bool m_unpredictable = false;
    QSet<quint32> m_starts;            // glyphs at which a lookup may start
    QList<QList<quint32>> m_ligatures; // glyph sequences a ligature replaces
};

// Text laid out glyph by glyph, without a shaping engine: the glyphs of the
// characters from the font's character map, one after another at their
// hinted advances. For text that shaping leaves alone this is exactly what
// shaping gives, and drawing it keeps the shaping engine (HarfBuzz) out of
// the process: the information line and the scale's numbers are such text.
class UnshapedText {
  public:
    explicit UnshapedText(const QFont& font);

    struct Layout {
        QGlyphRun run; // positions relative to the start of the baseline
        int advance = 0;
    };
    // The layout of text, or nothing when text needs shaping: a character
    // the font lacks (another font would stand in), one outside the Latin
    // script and the common punctuation and digits, a mark, an invisible
    // formatting character, or glyphs the font's tables could change. Only
    // for unantialiased fonts, whose glyphs stand at whole pixels.
    std::optional<Layout> LayOut(const QString& text) const;

  private:
    QRawFont m_raw;
    ShapingTriggers m_triggers;
    bool m_usable = false;
};
