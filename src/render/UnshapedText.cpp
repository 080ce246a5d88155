/*
 * Decides whether a text can be drawn glyph by glyph with the same result as full shaping, and if
 * so places its glyphs. When an UnshapedText is built, ShapingTriggers reads the font's GSUB and
 * GPOS tables once and collects the glyphs and ligature sequences at which a lookup could start.
 * LayOut then checks each text against these and returns either a glyph run or nothing, in which
 * case the caller must use the ordinary text layout. Doubt of any kind, such as a damaged table or
 * an unknown format, counts against the shortcut: it costs time but cannot change the picture.
 */
#include "render/UnshapedText.h"

#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace {

// Big-endian reads inside one table; any read outside it marks the reader
// as failed and gives 0.
class TableReader {
  public:
    explicit TableReader(const QByteArray& table) : m_data(table) {}
    bool ok() const { return m_ok; }
    // Failure is sticky: later good reads do not reset it, so callers may read on and check ok()
    // once at the end.
    void fail() { m_ok = false; }
    quint16 u16(qsizetype at) {
        if (at < 0 || at + 2 > m_data.size()) return fail(), 0;
        return qFromBigEndian<quint16>(m_data.constData() + at);
    }
    quint32 u32(qsizetype at) {
        if (at < 0 || at + 4 > m_data.size()) return fail(), 0;
        return qFromBigEndian<quint32>(m_data.constData() + at);
    }

  private:
    // Held by reference, so the table must outlive the reader.
    const QByteArray& m_data;
    bool m_ok = true;
};

// The first letter goes into the highest byte, so a tag equals the u32 read from a table and
// numeric order is alphabetical order. The array type admits four letters and the terminator only.
constexpr quint32 Tag(const char (&t)[5]) {
    return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

// Features that shaping leaves off for Latin text unless asked for: optional
// typography, other writing modes and directions, the positional forms of
// Arabic and the conjuncts of Indic scripts. Fractions ('frac', 'numr',
// 'dnom') apply only around U+2044, which is never laid out unshaped.
// Sorted, for the binary search.
constexpr quint32 OffByDefault[] = {
    Tag("aalt"), Tag("abvf"), Tag("abvs"), Tag("afrc"), Tag("akhn"), Tag("blwf"), Tag("blws"), Tag("c2pc"),
    Tag("c2sc"), Tag("case"), Tag("cjct"), Tag("cpsp"), Tag("cswh"), Tag("dnom"), Tag("expt"), Tag("falt"),
    Tag("fin2"), Tag("fin3"), Tag("fina"), Tag("frac"), Tag("fwid"), Tag("half"), Tag("haln"), Tag("halt"),
    Tag("hist"), Tag("hkna"), Tag("hngl"), Tag("hojo"), Tag("hwid"), Tag("init"), Tag("isol"), Tag("jalt"),
    Tag("jp04"), Tag("jp78"), Tag("jp83"), Tag("jp90"), Tag("ljmo"), Tag("lnum"), Tag("med2"), Tag("medi"),
    Tag("mgrk"), Tag("nalt"), Tag("nlck"), Tag("nukt"), Tag("numr"), Tag("onum"), Tag("ordn"), Tag("ornm"),
    Tag("palt"), Tag("pcap"), Tag("pkna"), Tag("pnum"), Tag("pref"), Tag("pres"), Tag("pstf"), Tag("psts"),
    Tag("pwid"), Tag("qwid"), Tag("rkrf"), Tag("rphf"), Tag("rtla"), Tag("rtlm"), Tag("ruby"), Tag("salt"),
    Tag("sinf"), Tag("size"), Tag("smcp"), Tag("smpl"), Tag("subs"), Tag("sups"), Tag("swsh"), Tag("titl"),
    Tag("tjmo"), Tag("tnam"), Tag("tnum"), Tag("trad"), Tag("twid"), Tag("unic"), Tag("valt"), Tag("vatu"),
    Tag("vert"), Tag("vhal"), Tag("vjmo"), Tag("vkna"), Tag("vkrn"), Tag("vpal"), Tag("vrt2"), Tag("vrtr"),
    Tag("zero")};
// A tag added out of order stops the build here; otherwise the binary search could miss it.
static_assert(std::is_sorted(std::begin(OffByDefault), std::end(OffByDefault)));

bool IsDigit(quint32 c) {
    return c >= '0' && c <= '9';
}

bool FeatureOffByDefault(quint32 tag) {
    if (std::binary_search(std::begin(OffByDefault), std::end(OffByDefault), tag)) return true;
    // Stylistic sets ssNN and character variants cvNN.
    const quint32 prefix = tag >> 16;
    // 'ss07' passes, while a tag such as 'ssty' does not, because its last two letters are no
    // digits.
    return (prefix == (Tag("ss00") >> 16) || prefix == (Tag("cv00") >> 16)) && IsDigit((tag >> 8) & 0xFF) &&
           IsDigit(tag & 0xFF);
}

// The glyphs of a coverage table.
QList<quint32> coverageGlyphs(TableReader& r, qsizetype at) {
    // Glyphs are listed in coverage order, which the ligature branch of readTable needs to pair
    // the i-th glyph with the i-th ligature set. After a failure the list may be incomplete, so it
    // counts only while the reader is ok.
    QList<quint32> glyphs;
    const quint16 format = r.u16(at);
    if (format == 1) {
        const quint16 count = r.u16(at + 2);
        for (quint16 i = 0; i < count && r.ok(); ++i)
            glyphs << r.u16(at + 4 + 2 * i);
    } else if (format == 2) {
        const quint16 ranges = r.u16(at + 2);
        for (quint16 i = 0; i < ranges && r.ok(); ++i) {
            // A range record takes six bytes: first glyph, last glyph and a start index that is
            // not needed here.
            const quint16 first = r.u16(at + 4 + 6 * i), last = r.u16(at + 6 + 6 * i);
            if (last < first || last - first > 0x10000) return r.fail(), glyphs;
            // The counter is wider than the 16-bit glyph numbers, since with last = 0xFFFF a
            // 16-bit one would wrap to 0 and never end.
            for (quint32 g = first; g <= last; ++g)
                glyphs << g;
        }
    } else {
        r.fail();
    }
    return glyphs;
}

} // namespace

ShapingTriggers ShapingTriggers::Read(const QByteArray& gsub, const QByteArray& gpos, bool kerning,
                                      bool aat) {
    ShapingTriggers t;
    // The Apple layout tables are not interpreted, so their presence alone rules out any
    // prediction. An empty GSUB or GPOS, by contrast, simply contributes no triggers.
    if (aat) t.m_unpredictable = true;
    if (!t.m_unpredictable && !gsub.isEmpty()) t.readTable(gsub, true, kerning);
    if (!t.m_unpredictable && !gpos.isEmpty()) t.readTable(gpos, false, kerning);
    return t;
}

// Follows the table from scripts to features to lookups and adds what each lookup can start at to
// m_starts or m_ligatures. Offsets are relative to the structure that holds them, hence the sums.
// Both tables add to the same sets, so Read can call this once for each.
void ShapingTriggers::readTable(const QByteArray& table, bool substitution, bool kerning) {
    TableReader r(table);
    const quint16 major = r.u16(0), minor = r.u16(2);
    const qsizetype scriptList = r.u16(4), featureList = r.u16(6), lookupList = r.u16(8);
    // Feature variations replace lookups by the font's variation axes.
    if (major != 1 || (minor >= 1 && r.u32(10) != 0)) {
        m_unpredictable = true;
        return;
    }

    // The features of every language of the scripts Latin text is shaped
    // with: 'latn', or the default script for digits and punctuation.
    QList<quint16> features;
    const quint16 scripts = r.u16(scriptList);
    for (quint16 s = 0; s < scripts && r.ok(); ++s) {
        // Script records of six bytes (tag, then offset) follow a two-byte count: for s = 1 the
        // tag is at scriptList + 8 and the offset at scriptList + 12.
        const quint32 tag = r.u32(scriptList + 2 + 6 * s);
        if (tag != Tag("latn") && tag != Tag("DFLT") && tag != Tag("dflt")) continue;
        const qsizetype script = scriptList + r.u16(scriptList + 6 + 6 * s);
        QList<qsizetype> langSystems;
        // An offset of 0 means the script has no default language system.
        if (const quint16 def = r.u16(script)) langSystems << script + def;
        const quint16 languages = r.u16(script + 2);
        for (quint16 l = 0; l < languages && r.ok(); ++l)
            langSystems << script + r.u16(script + 8 + 6 * l);
        for (qsizetype langSys : langSystems) {
            const quint16 required = r.u16(langSys + 2);
            // 0xFFFF stands for no required feature.
            if (required != 0xFFFF) features << required;
            const quint16 count = r.u16(langSys + 4);
            for (quint16 i = 0; i < count && r.ok(); ++i)
                features << r.u16(langSys + 6 + 2 * i);
        }
    }

    QList<quint16> lookups;
    const quint16 featureCount = r.u16(featureList);
    for (quint16 index : std::as_const(features)) {
        if (index >= featureCount) return void(m_unpredictable = true);
        const quint32 tag = r.u32(featureList + 2 + 6 * index);
        // Kerning is skipped only when the font has it turned off, as BitmapFont does; otherwise
        // its pairs must count as triggers.
        if (FeatureOffByDefault(tag) || (!substitution && tag == Tag("kern") && !kerning)) continue;
        const qsizetype feature = featureList + r.u16(featureList + 6 + 6 * index);
        const quint16 count = r.u16(feature + 2);
        for (quint16 i = 0; i < count && r.ok(); ++i)
            lookups << r.u16(feature + 4 + 2 * i);
    }
    // Several languages and features usually share lookups. Without this step a shared one would
    // be read again and its ligatures stored twice. The order itself does not matter, as the
    // results are only collected.
    std::sort(lookups.begin(), lookups.end());
    lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());

    const quint16 lookupCount = r.u16(lookupList);
    const quint16 extensionType = substitution ? 7 : 9;
    for (quint16 index : std::as_const(lookups)) {
        if (index >= lookupCount || !r.ok()) return void(m_unpredictable = true);
        const qsizetype lookup = lookupList + r.u16(lookupList + 2 + 2 * index);
        const quint16 lookupType = r.u16(lookup), flags = r.u16(lookup + 2), subtables = r.u16(lookup + 4);
        for (quint16 s = 0; s < subtables && r.ok(); ++s) {
            qsizetype sub = lookup + r.u16(lookup + 6 + 2 * s);
            quint16 type = lookupType;
            // An extension subtable only wraps another one: it holds the real type and a 32-bit
            // offset counted from its own start. Both must be replaced before the format is read.
            if (type == extensionType) {
                type = r.u16(sub + 2);
                sub += r.u32(sub + 4);
            }
            const quint16 format = r.u16(sub);
            const bool context = substitution ? type == 5 : type == 7;
            const bool chainedContext = substitution ? type == 6 : type == 8;
            // The masked flags make a lookup skip marks, bases or ligatures, so its glyphs need
            // not be adjacent and an exact sequence would miss matches. Such a lookup falls
            // through to the coverage branch below, where the first glyph alone is a trigger.
            if (substitution && type == 4 && format == 1 && (flags & 0xFF1E) == 0) {
                // Ligatures over adjacent glyphs: the exact sequences.
                const QList<quint32> firsts = coverageGlyphs(r, sub + r.u16(sub + 2));
                const quint16 sets = r.u16(sub + 4);
                // Sets and first glyphs are matched by index, so differing counts leave no way to
                // tell which belongs to which.
                if (sets != firsts.size()) return void(m_unpredictable = true);
                for (quint16 i = 0; i < sets && r.ok(); ++i) {
                    const qsizetype set = sub + r.u16(sub + 6 + 2 * i);
                    const quint16 ligatures = r.u16(set);
                    for (quint16 l = 0; l < ligatures && r.ok(); ++l) {
                        const qsizetype ligature = set + r.u16(set + 2 + 2 * l);
                        const quint16 components = r.u16(ligature + 2);
                        // The component count includes the first glyph, which the record itself
                        // does not repeat: a ligature of three stores two, starting at ligature +
                        // 4. Starting the list with it also means no sequence is empty, which
                        // Affects relies on.
                        QList<quint32> sequence{firsts[i]};
                        for (quint16 c = 1; c < components && r.ok(); ++c)
                            sequence << r.u16(ligature + 2 + 2 * c);
                        m_ligatures << sequence;
                    }
                }
            } else if ((context || chainedContext) && format == 3) {
                // The coverage of the first input glyph (after the
                // backtrack coverages of a chained context).
                const qsizetype coverage = context ? r.u16(sub + 6) : r.u16(sub + 6 + 2 * r.u16(sub + 2));
                // With two backtrack glyphs the offset was read at sub + 10: four bytes of header,
                // four of backtrack offsets and two of input count. The rest of the context is
                // ignored, so a text may be refused needlessly.
                for (quint32 g : coverageGlyphs(r, sub + coverage))
                    m_starts.insert(g);
            } else if ((format == 1 || format == 2) && type >= 1 && type <= 8 && type != extensionType) {
                // Every other lookup starts at a glyph of the coverage that
                // follows its format: single, multiple, alternate,
                // ligature, contextual formats 1 and 2, reverse chaining;
                // all positioning types (marks: the marks' coverage).
                for (quint32 g : coverageGlyphs(r, sub + r.u16(sub + 2)))
                    m_starts.insert(g);
            } else {
                // A wrapper pointing to another wrapper ends here too; for GSUB its type 7 lies
                // within 1 to 8, hence the explicit exclusion above.
                return void(m_unpredictable = true);
            }
        }
    }
    // Failed reads merely end the loops above, so the triggers gathered may be incomplete; this
    // turns them into a refusal.
    if (!r.ok()) m_unpredictable = true;
}

// True means shaping might change the text, not that it will. A ligature counts only where its
// whole sequence occurs: one for f and i is found in "fin" but not in "fan".
bool ShapingTriggers::Affects(const QList<quint32>& glyphs) const {
    if (m_unpredictable) return true;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (m_starts.contains(glyphs[i])) return true;
        for (const QList<quint32>& sequence : m_ligatures)
            if (sequence[0] == glyphs[i] && i + sequence.size() <= glyphs.size() &&
                std::equal(sequence.cbegin(), sequence.cend(), glyphs.cbegin() + i))
                return true;
    }
    return false;
}

UnshapedText::UnshapedText(const QFont& font) {
    // LayOut places glyphs at whole pixels, which fits only fonts drawn without antialiasing.
    if (!(font.styleStrategy() & QFont::NoAntialias)) return;
    m_raw = QRawFont::fromFont(font);
    if (!m_raw.isValid()) return;
    const bool aat = !m_raw.fontTable("morx").isEmpty() || !m_raw.fontTable("mort").isEmpty() ||
                     !m_raw.fontTable("kerx").isEmpty();
    m_triggers = ShapingTriggers::Read(m_raw.fontTable("GSUB"), m_raw.fontTable("GPOS"), font.kerning(), aat);
    m_usable = !m_triggers.Unpredictable();
}

std::optional<UnshapedText::Layout> UnshapedText::LayOut(const QString& text) const {
    if (!m_usable || text.isEmpty()) return std::nullopt;
    for (const QChar c : text) {
        // Each UTF-16 unit must stand for one visible character with a glyph of its own.
        // Surrogates need two units, marks attach to their base, and format characters such as
        // joiners steer shaping. U+2044 would switch on the fraction features that the triggers
        // leave out.
        if (c.isSurrogate() || !c.isPrint() || c.isMark() || c.category() == QChar::Other_Format ||
            c.unicode() == 0x2044)
            return std::nullopt;
        const QChar::Script script = c.script();
        // Digits and most punctuation are Common. Other scripts must be refused because readTable
        // did not look at their features.
        if (script != QChar::Script_Latin && script != QChar::Script_Common) return std::nullopt;
        // A character the font lacks needs a substitute font, which only the full layout looks
        // for.
        if (!m_raw.supportsCharacter(c)) return std::nullopt;
    }
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
    // The glyph count must match the text before the triggers are consulted, and a single trigger
    // anywhere refuses the whole text.
    if (glyphs.size() != text.size() || m_triggers.Affects(glyphs)) return std::nullopt;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    // Unantialiased glyphs stand at whole pixels: each advance is rounded.
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    int x = 0;
    for (const QPointF& a : advances) {
        positions << QPointF(x, 0);
        // Rounding each advance rather than the sum matters: three of 6.4 put the glyphs at 0, 6
        // and 12 and give a width of 18, not 19.
        x += qRound(a.x());
    }
    Layout layout;
    // The run carries its font along, as TFontCache::mask takes it from there to draw the single
    // glyphs.
    layout.run.setRawFont(m_raw);
    layout.run.setGlyphIndexes(glyphs);
    layout.run.setPositions(positions);
    layout.advance = x;
    return layout;
}
