/*
 * Exercises the language-file loader, the text lookup, the choice of a language and the shipped
 * translations and flags with Qt Test, largely in rows fed by paired _data functions. A typical
 * test writes files into a temporary folder, has LoadLanguages replace the loaded list, sets a
 * code in the shared language state and compares what LangText then returns. The loaded list and
 * the registered state outlive a single test, so init empties the folder and resets both
 * beforehand. The last third checks the real resources: wording rules, flag bytes, caption widths
 * in real menus and whether the fonts can draw the texts.
 */
#include "lang/Languages.h"
#include "menuview/MenuColumns.h"
#include "menuview/MenuView.h"
#include "model/RulerModel.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

#include <climits>
#include <functional>

namespace {

// Language files hold 16-bit units with the low byte first, so this encodes by hand and does not
// depend on the host's byte order. '€' (U+20AC) becomes AC 20. No byte-order mark is added; a test
// that wants one puts U+FEFF into the string.
QByteArray Utf16(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Encodes a plain red image in memory. The format name picks the encoder, so the same helper can
// give real BMP bytes, or PNG bytes to be stored under a .bmp name.
QByteArray Picture(const char* format, QSize size = QSize(16, 16)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// The Qt Test macros expand to a bare return, so this helper must return void. A failed write is
// recorded against the running test, but control goes back to the caller, which continues.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Codes in load order with duplicates kept, so a comparison with this list checks the order, the
// count and the accepted names at once.
QStringList LoadedCodes() {
    QStringList codes;
    for (int i = 0; i < LanguageCount(); ++i)
        codes << LanguageCodeAt(i);
    return codes;
}

// A file of `padding` code units of filler followed by an entry 033 "abc";
// the entry's last code unit is unit padding + 12.
QByteArray PaddedEntry(qsizetype padding, qsizetype totalBytes = 0) {
    // The entry is 13 units long: 3 digits, 2 marks, 3 letters, 2 marks and 3 digits. With 100
    // units of filler it occupies units 100 to 112.
    QByteArray bytes = Utf16(QString(padding, QLatin1Char('x')) + QStringLiteral("033.:abc:.033"));
    // Filler after the entry makes the file longer than the part that is read. The missing bytes
    // are halved because each 'y' takes two bytes once encoded.
    if (bytes.size() < totalBytes)
        bytes.append(Utf16(QString((totalBytes - bytes.size()) / 2, QLatin1Char('y'))));
    return bytes;
}

// The path is resolved relative to this test's source and build locations. The result is empty
// when the folder is not found, which shippedLanguages checks first so that the failure has a
// clear message.
QString ShippedFolder() {
    return QFINDTESTDATA("../../resources/Languages");
}

// The languages that come with the program: file, code, display name.
struct ShippedLanguage {
    const char* file;
    const char* code;
    const char16_t* name;
};
// The order of the rows is free, because the tests find a language by its code and not by its
// position here. A new language also needs the flag count in shippedFlagsAreDrawnByTheScript
// raised.
constexpr ShippedLanguage Shipped[] = {
    {"DE.lng", "DE", u"Deutsch"},        {"ES.lng", "ES", u"Español"},
    {"FR.lng", "FR", u"Français"},       {"IT.lng", "IT", u"Italiano"},
    {"JA.lng", "JA", u"日本語"},         {"NL.lng", "NL", u"Nederlands"},
    {"PL.lng", "PL", u"Polski"},         {"PT-BR.lng", "PT-BR", u"Português (Brasil)"},
    {"RU.lng", "RU", u"Русский"},        {"UK.lng", "UK", u"Українська"},
    {"ZH-CN.lng", "ZH-CN", u"简体中文"},
};

// QMenu's own style option of an action: what its style draws the item from.
struct MenuAccess : QMenu {
    using QMenu::initStyleOption;
};

// Widest menu, in pixels, that still shows whole on a 640 x 480 monitor, the
// smallest one that the monitor table takes by hand.
constexpr int MaxMenuWidth = 640;

// Every shown caption of the menu and its submenus that does not fit its
// item: the item must be as wide as the style asks for the caption as it is
// drawn (its advance, fallback fonts included) with what goes around it
// (check and icon column, margins, the shortcut's column, the submenu
// arrow). Also a menu wider than MaxMenuWidth.
void CollectCut(QMenu& menu, QStringList& cut) {
    // Applies the style and its font before anything is measured; widths taken from an unpolished
    // menu could belong to another font.
    menu.ensurePolished();
    if (menu.sizeHint().width() > MaxMenuWidth)
        cut << QStringLiteral("%1: menu %2 px wide").arg(menu.title()).arg(menu.sizeHint().width());
    const QFontMetrics fm = menu.fontMetrics();
    // One pass handles both kinds of item: ordinary actions, measured through the menu's own
    // geometry, and widget actions, whose captions live in the items of the column widget.
    // Separators carry no caption and are passed over.
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
            auto* columns = qobject_cast<MenuColumns*>(wa->defaultWidget());
            // A widget action holding anything but the column widget would leave its captions
            // unmeasured, so that counts as a failure. The macro returns from this call, not from
            // the test that made it.
            QVERIFY(columns);
            for (int c = 0; c < columns->ColumnCount(); ++c)
                for (const MenuColumnItem* item : columns->Column(c)) {
                    if (item->IsSeparator()) continue;
                    const QStyleOptionMenuItem opt = item->StyleOption();
                    // The plain text width goes in as the content size and the style adds its
                    // surroundings. If a caption takes 120 px and the style adds 40, the item must
                    // be at least 160 px wide. The height is 0 because the result is read for its
                    // width alone.
                    const int need = item->fontMetrics().horizontalAdvance(item->Item().Caption);
                    const int room = item->width();
                    const int wanted =
                        item->style()
                            ->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(need, 0), &menu)
                            .width();
                    if (room < wanted)
                        cut << QStringLiteral("%1: %2 px for %3 px")
                                   .arg(item->Item().Caption)
                                   .arg(room)
                                   .arg(wanted);
                }
            continue;
        }
        // initStyleOption is protected in QMenu. The using-declaration in MenuAccess lets its
        // address be taken, and since the resulting pointer is still one to a QMenu member, it can
        // be called on a plain QMenu without a cast.
        QStyleOptionMenuItem opt;
        (menu.*(&MenuAccess::initStyleOption))(&opt, a);
        // QMenu draws what follows a tab in the shortcut column, so just the part before it is
        // measured as caption. A text without a tab comes back whole.
        const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
        const int need = fm.horizontalAdvance(caption);
        const int wanted =
            menu.style()->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(need, 0), &menu).width();
        // The action's rectangle comes from the menu's layout, and the width is that of its
        // column, set by the widest item. The comparison therefore catches a menu that was held
        // narrower than its contents.
        const int room = menu.actionGeometry(a).width();
        if (room < wanted) cut << QStringLiteral("%1: %2 px for %3 px").arg(caption).arg(room).arg(wanted);
        // Submenus add to the same list, so one failing run reports the cut captions of the whole
        // tree and not just the first.
        if (a->menu()) CollectCut(*a->menu(), cut);
    }
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    LanguageState m_language; // the language LangText reads in these tests

    // Ends in a separator, which is the form most tests hand to LoadLanguages; fileNamesAndOrder
    // also passes the bare path.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files, a selected code or a loaded list left by the one before.
    void init() {
        QVERIFY(m_dir.isValid());
        // removeRecursively deletes the folder itself along with its contents, so it has to be
        // created again before a test can write into it.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        m_language = LanguageState();
        // The state is registered by address, so a test may assign m_language.Code later and
        // LangText follows without another call. Registering again for each row also restores it
        // after a test that put another state in use.
        UseLanguageState(&m_language);
        // An empty path loads nothing and clears the list, which leaves the built-in English texts
        // as the source.
        LoadLanguages(QString());
    }

    // Ids are held to 0 through 999 and padded to three digits, so a key has a fixed width: 7
    // gives "007", -5 gives "000" and 1234 gives "999". The extreme int values check that the
    // limits hold over the whole range.
    void formatTextId_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("min") << INT_MIN << "000";
        QTest::newRow("-5") << -5 << "000";
        QTest::newRow("0") << 0 << "000";
        QTest::newRow("7") << 7 << "007";
        QTest::newRow("10") << 10 << "010";
        QTest::newRow("42") << 42 << "042";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("999") << 999 << "999";
        QTest::newRow("1000") << 1000 << "999";
        QTest::newRow("1234") << 1234 << "999";
        QTest::newRow("max") << INT_MAX << "999";
    }
    void formatTextId() {
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(FormatTextId(id), expected);
    }

    // An entry is the id's three digits, ".:", the text, ":." and the same digits again. Both keys
    // must be present, in that order and with the same id; otherwise the result is the empty
    // string, the same as for an entry with no text.
    void extractText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("entry") << "033.:Stick:.033" << 33 << "Stick";
        QTest::newRow("order does not matter") << "036.:B:.036\r\n033.:A:.033" << 33 << "A";
        QTest::newRow("notes around") << "note\r\n000.:Deutsch:.000\r\nend" << 0 << "Deutsch";
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF000.:Deutsch:.000") << 0 << "Deutsch";
        QTest::newRow("two lines") << "040.:one\r\ntwo:.040" << 40 << "one\r\ntwo";
        QTest::newRow("first occurrence") << "033.:one:.033 033.:two:.033" << 33 << "one";
        QTest::newRow("start key only") << "033.:Stick" << 33 << "";
        QTest::newRow("end key only") << "garbage text Stick:.033" << 33 << "";
        QTest::newRow("wrong closing id") << "033.:Stick:.034" << 33 << "";
        QTest::newRow("end before start") << ":.033 033.:Stick" << 33 << "";
        QTest::newRow("empty entry") << "033.::.033" << 33 << "";
        // The zero padding decides this row: id 33 is looked up as "033.:", which does not occur
        // in "133.:", although a bare "33.:" would.
        QTest::newRow("other id only") << "133.:X:.133" << 33 << "";
        QTest::newRow("empty text") << "" << 33 << "";
        QTest::newRow("id above 999 reads 999") << "999.:last:.999" << 1234 << "last";
        QTest::newRow("negative id reads 000") << "000.:Name:.000" << -5 << "Name";
    }
    void extractText() {
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(ExtractText(text, id), expected);
    }

    // Samples from the English table, including a text with a non-ASCII sign and some with line
    // breaks, which are stored as CR LF and have to match exactly.
    void builtInText_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "White";
        QTest::newRow("14") << 14 << "Adriatic Sea";
        QTest::newRow("16") << 16 << "Custom Color";
        QTest::newRow("33") << 33 << "Stick to Mouse";
        QTest::newRow("40") << 40 << QStringLiteral("Rotate 90°");
        QTest::newRow("69") << 69 << "Show";
        QTest::newRow("138") << 138 << "Start at Login";
        QTest::newRow("165") << 165 << "Download More Languages";
        QTest::newRow("161") << 161 << "You are currently using the latest\r\nversion of Scalimo.";
        QTest::newRow("202")
            << 202
            << "To access the menu once the \"Stick to mouse\"\r\noption is activated, you must "
               "move the ruler to\r\nthat screen edge where the ruler is closer than\r\nthe cursor.";
        QTest::newRow("209")
            << 209
            << "It is important to fully understand this procedure.\r\nPlease refer to online "
               "Help before proceeding.";
        // Ids outside the table and gaps within it give the same marker text. Id 0 is among them:
        // a language file keeps its display name there, but the built-in table has no such entry.
        for (int id : {INT_MIN, -1, 0, 17, 32, 57, 106, 123, 125, 152, 166, 200, 205, 210, 999, 1000})
            QTest::addRow("undefined %d", id) << id << "<text not defined>";
    }
    void builtInText() {
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(BuiltInText(id), expected);
        // Holds because init left no language loaded; a loaded file with the code EN would replace
        // these texts, as langText shows.
        QCOMPARE(LangText(id), expected); // English selected, no language loaded
    }

    // Pins the size and the ends of the id list that the translation tests loop over. A new
    // built-in text needs the count raised here and an entry in each shipped file, or
    // shippedLanguages fails.
    void builtInTextIds() {
        const QList<int> ids = BuiltInTextIds();
        QCOMPARE(ids.size(), 145);
        QCOMPARE(ids.first(), 1);
        QCOMPARE(ids.last(), 231);
        for (int id : ids)
            QVERIFY2(BuiltInText(id) != TextNotDefined, qPrintable(QString::number(id)));
    }

    void decodeLanguageText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << QString();
        // The lengths are passed explicitly because the data contains zero bytes, at which a plain
        // C string would end. The six bytes pair up as 41 00, E4 00 and AC 20, giving 'A', 'ä' and
        // '€'.
        QTest::newRow("little endian") << QByteArray("A\0\xE4\0\xAC\x20", 6) << QStringLiteral("Aä€");
        QTest::newRow("odd byte dropped") << QByteArray("A\0B", 3) << "A";
        // The bytes 00 D8 form the unit D800, half of a surrogate pair. It must come through
        // unchanged and not become a replacement character, so that the unit count stays half the
        // byte count.
        QTest::newRow("lone surrogate kept") << QByteArray("\0\xD8", 2) << QString(QChar(0xD800));
        QTest::newRow("nul kept") << QByteArray("\0\0A\0", 4) << QString(QChar(0)) + "A";
    }
    void decodeLanguageText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(DecodeLanguageText(bytes), expected);
    }

    void decodeLanguageTextStopsAtLimit() {
        // Three surplus bytes hold at least one more whole unit, so the expected size is reached
        // only if decoding stops at the limit, not merely by dropping an odd byte.
        const QByteArray bytes(LanguageFileBytes + 3, 'a');
        QCOMPARE(DecodeLanguageText(bytes).size(), LanguageFileBytes / 2);
    }

    void missingFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("no such folder") << "/nonexistent-scalimo-folder/Languages/";
    }
    void missingFolder() {
        QFETCH(QString, path);
        // One language is loaded first, so the later count of 0 proves that a failed load clears
        // the earlier list and does not just leave an empty one empty.
        WriteFile(m_dir.filePath("de.lng"), Utf16("000.:Deutsch:.000"));
        LoadLanguages(folder());
        QCOMPARE(LanguageCount(), 1);
        LoadLanguages(path);
        QCOMPARE(LanguageCount(), 0);
        QVERIFY(LanguageList().isEmpty());
    }

    // Names are matched regardless of case and loaded in name order; the code
    // is the upper-cased name without ".LNG".
    void fileNamesAndOrder() {
        // Each file carries its own name as display name, which lets the checks below tell which
        // file landed at which index. Three of the names must be refused: "notes.txt",
        // "de.lng.bak" and "lng", which has no dot.
        for (const char* name :
             {"x.lng.lng", "fr.lng", "Pt-Br.Lng", "DE.LNG", ".hidden.lng", "notes.txt", "de.lng.bak", "lng"})
            WriteFile(m_dir.filePath(name),
                      Utf16(QStringLiteral("000.:%1:.000").arg(QString::fromLatin1(name))));
        // A directory with a matching name must not be taken for a language file.
        QVERIFY(QDir(m_dir.path()).mkdir("folder.lng"));

        LoadLanguages(folder());
        // "x.lng.lng" yields the code X, so both occurrences of the extension go, not just the
        // last. Its display name, checked below, still shows which file it was.
        QCOMPARE(LoadedCodes(), QStringList({".HIDDEN", "DE", "FR", "PT-BR", "X"}));
        QCOMPARE(LanguageNameAt(1), "DE.LNG");
        QCOMPARE(LanguageNameAt(4), "x.lng.lng");

        // Without the trailing separator too.
        LoadLanguages(m_dir.path());
        QCOMPARE(LanguageCount(), 5);
    }

    void flags_data() {
        QTest::addColumn<QString>("flagName");
        QTest::addColumn<QByteArray>("flagBytes");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QSize>("flagSize");
        // A missing flag is allowed and gives a null image of size 0 x 0. The rows that expect the
        // language to be dropped use an invalid QSize, which the test never reads.
        QTest::newRow("no flag") << QString() << QByteArray() << true << QSize(0, 0);
        QTest::newRow("exact name") << "DE.bmp" << Picture("BMP") << true << QSize(16, 16);
        // Covers two things at once: the flag is found despite the case of its name, and a 20 x 12
        // picture is brought to 16 x 16.
        QTest::newRow("other case") << "de.BMP" << Picture("BMP", QSize(20, 12)) << true << QSize(16, 16);
        // A damaged flag does harm just to the language whose code it bears. No FR language is
        // loaded here, so DE is still offered, without a flag.
        QTest::newRow("flag of another code") << "FR.bmp" << QByteArray("broken") << true << QSize(0, 0);
        QTest::newRow("broken") << "DE.bmp" << QByteArray("BM not really a bitmap") << false << QSize();
        QTest::newRow("empty") << "DE.bmp" << QByteArray() << false << QSize();
        // Sixty bytes leave the 54 bytes of BMP headers and 6 bytes of pixels, so the headers read
        // well and the failure comes in the pixel data.
        QTest::newRow("truncated") << "DE.bmp" << Picture("BMP").left(60) << false << QSize();
        // The content must really be BMP; a valid picture in another format under this name is
        // refused like a damaged file.
        QTest::newRow("png named bmp") << "DE.bmp" << Picture("PNG") << false << QSize();
    }
    void flags() {
        QFETCH(QString, flagName);
        QFETCH(QByteArray, flagBytes);
        QFETCH(bool, offered);
        QFETCH(QSize, flagSize);
        WriteFile(m_dir.filePath("de.lng"), Utf16("000.:Deutsch:.000"));
        WriteFile(m_dir.filePath("it.lng"), Utf16("000.:Italiano:.000"));
        // The row without a flag writes no file at all, which differs from the "empty" row, where
        // a file of zero bytes exists and drops the language.
        if (!flagName.isEmpty()) WriteFile(m_dir.filePath(flagName), flagBytes);

        LoadLanguages(folder());
        QCOMPARE(LanguageExists("DE"), offered);
        QCOMPARE(LoadedCodes().last(), "IT"); // a dropped language never stops the others
        if (offered) {
            // Index 0 is DE because DE sorts before IT. In the rows that drop DE, that index would
            // belong to IT, hence the condition.
            QCOMPARE(LanguageFlagAt(0).size(), flagSize);
            QCOMPARE(LanguageFlagAt(0).isNull(), flagSize.isEmpty());
        }
    }

    // Every flag is kept at FlagSize; one wider or taller than MaxFlagSide is
    // refused like a damaged one and drops its language. The picture is red
    // above blue, so a flag that is kept must still be red above blue.
    void flagSizes_data() {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<qint64>("cutTo"); // bytes of the file kept; -1 keeps all
        QTest::addColumn<bool>("offered");
        QTest::newRow("16 x 16 kept") << QSize(16, 16) << qint64(-1) << true;
        QTest::newRow("32 x 32 shrunk") << QSize(32, 32) << qint64(-1) << true;
        QTest::newRow("8 x 8 enlarged") << QSize(8, 8) << qint64(-1) << true;
        // The limit itself is still accepted; the next two rows exceed it by one pixel, first in
        // width and then in height, so that each side is checked alone.
        QTest::newRow("256 x 256 shrunk") << QSize(MaxFlagSide, MaxFlagSide) << qint64(-1) << true;
        QTest::newRow("257 x 10 refused") << QSize(MaxFlagSide + 1, 10) << qint64(-1) << false;
        QTest::newRow("10 x 257 refused") << QSize(10, MaxFlagSide + 1) << qint64(-1) << false;
        // 100 bytes leave 46 after the 54 bytes of headers, far too few for 256 pixels.
        QTest::newRow("damaged") << QSize(16, 16) << qint64(100) << false;
    }
    void flagSizes() {
        QFETCH(QSize, pictureSize);
        QFETCH(qint64, cutTo);
        QFETCH(bool, offered);
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Paints the upper half over the blue. BMP files usually store their rows from the bottom
        // up, so two colours reveal a picture that ends up upside down, which a single colour
        // would hide.
        for (int y = 0; y < pictureSize.height() / 2; ++y)
            for (int x = 0; x < pictureSize.width(); ++x)
                picture.setPixelColor(x, y, Qt::red);
        const QString flagPath = m_dir.filePath("DE.bmp");
        QVERIFY(picture.save(flagPath, "BMP"));
        if (cutTo >= 0) QVERIFY(QFile::resize(flagPath, cutTo));
        WriteFile(m_dir.filePath("de.lng"), Utf16("000.:Deutsch:.000"));
        WriteFile(m_dir.filePath("it.lng"), Utf16("000.:Italiano:.000"));

        LoadLanguages(folder());
        QCOMPARE(LoadedCodes(), offered ? QStringList({"DE", "IT"}) : QStringList{"IT"});
        // With DE refused, index 0 is IT, which has no flag, so there is nothing left to check.
        if (!offered) return;
        const QImage flag = LanguageFlagAt(0);
        QCOMPARE(flag.size(), FlagSize);
        // The samples sit one pixel in from the top and bottom edges and halfway across, at (8, 1)
        // and (8, 14) for a 16 x 16 flag. That keeps them away from the middle, where scaling may
        // blend the two colours.
        QCOMPARE(flag.pixelColor(FlagSize.width() / 2, 1), QColor(Qt::red));
        QCOMPARE(flag.pixelColor(FlagSize.width() / 2, FlagSize.height() - 2), QColor(Qt::blue));
    }

    // What one language file of the given bytes yields: its display name,
    // its text 33 while it is selected, and how many code units are kept.
    void fileContents_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text33");
        QTest::addColumn<qsizetype>("units");
        // The first line takes 20 units: the byte-order mark, 17 for the name entry and 2 for the
        // line break. The rows that cut this text by bytes rely on that count, so changing the
        // text means working them out again.
        const QByteArray valid = Utf16("\uFEFF000.:Deutsch:.000\r\n033.:Am Mauszeiger heften:.033\r\n");
        QTest::newRow("valid") << valid << "Deutsch"
                               << "Am Mauszeiger heften" << valid.size() / 2;
        QTest::newRow("empty") << QByteArray() << ""
                               << "" << qsizetype(0);
        QTest::newRow("odd byte count") << valid + 'Z' << "Deutsch"
                                        << "Am Mauszeiger heften" << valid.size() / 2;
        // 41 bytes are 20 whole units and one stray byte. The name entry is complete, while
        // nothing of entry 33 is left.
        QTest::newRow("truncated") << valid.left(41) << "Deutsch"
                                   << "" << qsizetype(20);
        // 20 bytes are 10 units, the mark and "000.:Deut". Without its closing key the entry
        // yields an empty name, not a partial one.
        QTest::newRow("cut inside entry") << valid.left(20) << ""
                                          << "" << qsizetype(10);
        // Single-byte text pairs up into wrong characters: two '0' bytes, 30 30, become U+3030, so
        // no key is found. The 19 bytes give 9 units.
        QTest::newRow("8-bit text") << QByteArray("000.:Deutsch:.000\r\n") << ""
                                    << "" << qsizetype(9);
        QTest::newRow("wrong closing id") << Utf16("000.:Deutsch:.001\r\n033.:Stick:.034") << ""
                                          << "" << qsizetype(34);
        QByteArray binary;
        for (int i = 0; i < 5000; ++i)
            binary.append(char((i * 37 + i / 256) & 0xFF));
        QTest::newRow("binary") << binary << ""
                                << "" << qsizetype(2500);
        // With L units read, the filler is L - 13 long and the closing digit is unit L - 1, the
        // last one kept. The next row moves it one unit further, which cuts that digit off and
        // loses the entire entry.
        QTest::newRow("entry ends at the limit") << PaddedEntry(LanguageFileBytes / 2 - 13, 20000) << ""
                                                 << "abc" << LanguageFileBytes / 2;
        QTest::newRow("entry crosses the limit") << PaddedEntry(LanguageFileBytes / 2 - 12, 20000) << ""
                                                 << "" << LanguageFileBytes / 2;
        // The whole entry lies past the limit, so what is kept is filler alone.
        QTest::newRow("entry after the limit") << PaddedEntry(LanguageFileBytes / 2 + 100) << ""
                                               << "" << LanguageFileBytes / 2;
    }
    void fileContents() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, text33);
        QFETCH(qsizetype, units);
        WriteFile(m_dir.filePath("de.lng"), bytes);

        LoadLanguages(folder());
        // Bad or empty content never removes a language here; it just leaves the name or the texts
        // empty. Being dropped is the result of a damaged flag, as the flag tests show.
        QCOMPARE(LoadedCodes(), QStringList{"DE"});
        QCOMPARE(LanguageList().first().Text.size(), units);
        QCOMPARE(LanguageNameAt(0), name);
        // The code is set after loading, because the lookup reads it at the time of the call.
        m_language.Code = "DE";
        QCOMPARE(LangText(33), text33);
    }

    void hugeFile() {
        const QString path = m_dir.filePath("de.lng");
        WriteFile(path, Utf16("000.:Deutsch:.000"));
        QFile f(path);
        // The entry at the start is 34 bytes and the zeros after it decode as NUL units, which are
        // kept. The text therefore fills up to the limit and no further, however long the file is.
        QVERIFY(f.resize(100 * 1024 * 1024)); // sparse: the rest reads as zeros
        f.close();

        LoadLanguages(folder());
        QCOMPARE(LanguageCount(), 1);
        QCOMPARE(LanguageList().first().Text.size(), LanguageFileBytes / 2);
        QCOMPARE(LanguageNameAt(0), "Deutsch");
    }

    // Text for an id: English unless a loaded file's code equals the language in use
    // exactly; then that file's entry, empty where it lacks one.
    void langText_data() {
        QTest::addColumn<QStringList>("files"); // name=content pairs
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        const QStringList de{"de.lng=000.:Deutsch:.000 033.:Am Mauszeiger heften:.033 999.:Neun:.999"};
        QTest::newRow("English") << de << "EN" << 33 << "Stick to Mouse";
        QTest::newRow("English undefined") << de << "EN" << 57 << "<text not defined>";
        QTest::newRow("selected file") << de << "DE" << 33 << "Am Mauszeiger heften";
        // A selected file is used alone: an id it lacks gives an empty text, with no step back to
        // English. English comes in when no loaded code matches, as the "FR" and "de" rows show.
        QTest::newRow("selected file lacks id") << de << "DE" << 36 << "";
        QTest::newRow("selected file lacks undefined id") << de << "DE" << 57 << "";
        QTest::newRow("id above 999") << de << "DE" << 1234 << "Neun";
        QTest::newRow("code not loaded falls back to English") << de << "FR" << 33 << "Stick to Mouse";
        QTest::newRow("code compared exactly") << de << "de" << 33 << "Stick to Mouse";
        QTest::newRow("EN file replaces English")
            << QStringList{"en.lng=033.:Glue to Mouse:.033"} << "EN" << 33 << "Glue to Mouse";
        QTest::newRow("EN file lacks id")
            << QStringList{"en.lng=033.:Glue to Mouse:.033"} << "EN" << 36 << "";
        // Both names give the code DE, and "DE.lng" sorts before "de.lng", so the second one
        // loaded wins. They are written here in the opposite order to show that creation order
        // plays no part. The folder has to be on a file system that tells case apart.
        QTest::newRow("later file of the same code wins")
            << QStringList{"de.lng=033.:second:.033", "DE.lng=033.:first:.033"} << "DE" << 33 << "second";
    }
    void langText() {
        QFETCH(QStringList, files);
        QFETCH(QString, code);
        QFETCH(int, id);
        QFETCH(QString, expected);
        for (const QString& f : files) {
            // Splits at the first '=', so the content after it may contain more of them.
            const qsizetype eq = f.indexOf('=');
            WriteFile(m_dir.filePath(f.left(eq)), Utf16(f.mid(eq + 1)));
        }
        LoadLanguages(folder());
        QCOMPARE(LanguageCount(), int(files.size()));
        m_language.Code = code;
        QCOMPARE(LangText(id), expected);
    }

    void languageSelection_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("index");
        QTest::newRow("loaded") << "FR" << true << 2;
        // Two files share this code, at indexes 0 and 1. The later one is chosen, in agreement
        // with the file LangText reads in that case.
        QTest::newRow("last of the same code") << "DE" << true << 1;
        QTest::newRow("other case") << "fr" << false << -1;
        QTest::newRow("not loaded") << "IT" << false << -1;
        // English is built in and has no place in the list, so it reports -1, the same value as a
        // code that is unknown or empty.
        QTest::newRow("English") << "EN" << false << -1;
        QTest::newRow("empty") << "" << false << -1;
    }
    void languageSelection() {
        QFETCH(QString, stored);
        QFETCH(bool, exists);
        QFETCH(int, index);
        // Empty files are enough, since codes and indexes come from the file names alone.
        for (const char* name : {"DE.lng", "de.lng", "fr.lng"})
            WriteFile(m_dir.filePath(name), QByteArray());
        LoadLanguages(folder());
        QCOMPARE(LoadedCodes(), QStringList({"DE", "DE", "FR"}));
        QCOMPARE(LanguageExists(stored), exists);
        QCOMPARE(LanguageIndexForSetting(stored), index);
    }

    // The language a first start takes from the locale variables: LANGUAGE's
    // list, then the first set one of LC_ALL, LC_MESSAGES and LANG; each name
    // by language and territory, then by language; English when none is
    // offered, or when the locale is C.
    void languageForLocale_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("code");
        // A fixed list rather than the loaded one, so these rows need neither files nor fonts.
        const QStringList shipped{"DE", "ES", "FR", "IT", "JA", "NL", "PL", "PT-BR", "RU", "UK", "ZH-CN"};
        // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; the code chosen.
        const auto row = [&](const char* name, const char* language, const char* lcAll,
                             const char* lcMessages, const char* lang, const char* code,
                             const QStringList& offered) {
            // The columns are streamed in the order they were added, with the offered list before
            // the code, while the parameters of row have them the other way round.
            QTest::newRow(name) << language << lcAll << lcMessages << lang << offered << code;
        };
        row("nothing set", "", "", "", "", "EN", shipped);
        row("C", "", "", "", "C", "EN", shipped);
        row("C.UTF-8", "", "", "", "C.UTF-8", "EN", shipped);
        row("POSIX", "", "", "", "POSIX", "EN", shipped);
        row("de_DE", "", "", "", "de_DE", "DE", shipped);
        // The encoding after the dot is ignored, then the name is tried with its territory and
        // after that without it: DE-AT is not offered, DE is.
        row("de_AT.UTF-8", "", "", "", "de_AT.UTF-8", "DE", shipped);
        row("de_DE@euro", "", "", "", "de_DE@euro", "DE", shipped);
        row("pt_BR.UTF-8", "", "", "", "pt_BR.UTF-8", "PT-BR", shipped);
        // Neither PT-PT nor PT is offered, and the Brazilian variant is not taken in their place,
        // so English results. zh_TW ends the same way.
        row("pt_PT", "", "", "", "pt_PT.UTF-8", "EN", shipped);
        row("zh_CN.GB2312", "", "", "", "zh_CN.GB2312", "ZH-CN", shipped);
        row("zh_TW", "", "", "", "zh_TW.UTF-8", "EN", shipped);
        row("uk_UA", "", "", "", "uk_UA.UTF-8", "UK", shipped);
        row("ja_JP", "", "", "", "ja_JP.UTF-8", "JA", shipped);
        row("en_GB", "", "", "", "en_GB.UTF-8", "EN", shipped);
        row("sv_SE", "", "", "", "sv_SE.UTF-8", "EN", shipped);
        row("not drawable", "", "", "", "ja_JP.UTF-8", "EN", {"DE"});
        row("LC_MESSAGES over LANG", "", "", "fr_FR.UTF-8", "de_DE.UTF-8", "FR", shipped);
        row("LC_ALL over both", "", "it_IT", "fr_FR", "de_DE", "IT", shipped);
        row("LC_ALL=C", "", "C", "", "de_DE", "EN", shipped);
        row("LANGUAGE first", "nl", "", "", "de_DE.UTF-8", "NL", shipped);
        // The list is tried from the left: sv is not offered, pl_PL matches as PL, and de is never
        // reached.
        row("LANGUAGE list", "sv:pl_PL:de", "", "", "de_DE", "PL", shipped);
        // English is not in the offered list yet still ends the search. If it were skipped as
        // unavailable, the German entry after it would win.
        row("LANGUAGE English", "en_US:de", "", "", "de_DE", "EN", shipped);
        row("LANGUAGE none offered", "sv:fi", "", "", "ru_RU.UTF-8", "RU", shipped);
        // A C locale turns LANGUAGE off. The next row differs in having no locale variable set at
        // all, and there LANGUAGE does count.
        row("LANGUAGE with C", "de", "", "", "C.UTF-8", "EN", shipped);
        row("LANGUAGE alone", "es", "", "", "", "ES", shipped);
    }
    void languageForLocale() {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QStringList, offered);
        const QStringList locales = LocaleLanguages(language, lcAll, lcMessages, lang);
        // The chooser takes a predicate for what is offered, so the rows can vary that list
        // without loading anything.
        QTEST(LanguageCodeForLocales(locales, [&](const QString& c) { return offered.contains(c); }), "code");
    }

    void shippedLanguages_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        for (const ShippedLanguage& l : Shipped)
            QTest::newRow(l.code) << l.file << l.code << QString::fromUtf16(l.name);
    }
    // Every built-in id is translated once, wholly inside the bytes that are
    // read, with the line breaks of the English text; the flag loads.
    void shippedLanguages() {
        QFETCH(QString, fileName);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const QString dir = ShippedFolder();
        QVERIFY2(!dir.isEmpty(), "resources/Languages not found");
        // Bytes past the limit are not read, so a longer file would lose its last entries.
        QVERIFY(QFileInfo(dir + '/' + fileName).size() <= LanguageFileBytes);

        LoadLanguages(dir);
        const int index = LanguageIndexForSetting(code);
        QVERIFY(index >= 0);
        QCOMPARE(LanguageNameAt(index), name);
        QCOMPARE(LanguageFlagAt(index).size(), QSize(16, 16));

        const QString text = LanguageList().at(index).Text;
        m_language.Code = code;
        for (int id : BuiltInTextIds()) {
            const QString t = LangText(id);
            // Kept as UTF-8 bytes because QVERIFY2 takes a C string; it names the file, the id and
            // the text, without which a failure inside this loop would be hard to place.
            const QByteArray where = QStringLiteral("%1 id %2: %3").arg(fileName).arg(id).arg(t).toUtf8();
            QVERIFY2(!t.trimmed().isEmpty(), where);
            // Key marks inside a text mean that it ran on into a neighbouring entry, for example
            // because its own closing key is misplaced.
            QVERIFY2(!t.contains(u".:") && !t.contains(u":."), where);
            // The lookup takes the first occurrence, so a second entry with the same id would be
            // ignored without notice.
            QVERIFY2(text.count(FormatTextId(id) + ".:") == 1, where);
            QVERIFY2(t.count(u"\r\n") == BuiltInText(id).count(u"\r\n"), where);
            // Each line feed must belong to a CR LF pair. The check above compares just the pairs
            // and would miss a lone line feed.
            QVERIFY2(!t.contains(u'\n') || t.count(u'\n') == t.count(u"\r\n"), where);
            // What the English text carries over: its ellipsis, its colons,
            // the percentages and brackets of its numbers and units, the
            // product names; and no '&', which a menu would take for a mnemonic.
            const QString en = BuiltInText(id);
            if (en.contains(u"...")) QVERIFY2(t.contains(u"..."), where);
            // The full-width colon counts as well, since the Japanese and Chinese texts use it.
            if (en.contains(u':')) QVERIFY2(t.contains(u':') || t.contains(u'：'), where);
            QVERIFY2(t.count(u'%') == en.count(u'%'), where);
            QVERIFY2(t.count(u'[') == en.count(u'['), where);
            for (const char16_t* product : {u"Scalimo", u"Vistrel", u"Fennick"})
                QVERIFY2(t.count(product) == en.count(product), where);
            QVERIFY2(!t.contains(u'&'), where);
        }
        // The installed fonts draw it (the Japanese and Chinese texts need a
        // CJK font: fonts-wqy-microhei).
        QVERIFY(LanguageDrawable(index));
    }

    // Conventions of the shipped translations that a reader notices when
    // they are broken: one word for one thing, the punctuation of the
    // script. Each row: a language, the ids looked at (none: all), what must
    // not occur in them.
    void translationConventions_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("forbidden");
        const QString cjk = QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}ー]");
        for (const char* code : {"JA", "ZH-CN"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: full-width ！？ after the script").arg(code)))
                << code << QList<int>() << cjk + QStringLiteral("[!?]");
            // Matches an ASCII opening bracket with a character of the script somewhere before the
            // next closing one. "(日本)" is reported, whereas "(px)" passes.
            QTest::newRow(qPrintable(QStringLiteral("%1: full-width brackets around the script").arg(code)))
                << code << QList<int>() << QStringLiteral("\\([^)]*") + cjk;
        }
        QTest::newRow("JA: the tray is 通知領域") << "JA" << QList<int>() << QStringLiteral("トレイ");
        // This row names its ids, so the wording is refused in those texts and left alone
        // elsewhere.
        QTest::newRow("RU: screen sharing is демонстрация экрана")
            << "RU" << QList<int>{212, 213, 214, 215, 216, 217, 218} << QStringLiteral("доступ\\w* к экрану");
        QTest::newRow("UK: клацнути takes no по")
            << "UK" << QList<int>() << QStringLiteral("[Кк]лац\\w* по ");
    }
    void translationConventions() {
        QFETCH(QString, code);
        QFETCH(QList<int>, ids);
        QFETCH(QString, forbidden);
        LoadLanguages(ShippedFolder());
        m_language.Code = code;
        if (ids.isEmpty()) ids = BuiltInTextIds();
        // Without this option \w covers ASCII letters alone, and the Russian and Ukrainian
        // patterns would not match the Cyrillic word endings they are meant to find.
        const QRegularExpression pattern(forbidden, QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY(pattern.isValid());
        // Offending texts are gathered first, so a single run names them all.
        QStringList found;
        for (int id : std::as_const(ids))
            if (LangText(id).contains(pattern)) found << QStringLiteral("%1: %2").arg(id).arg(LangText(id));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // The three "Show" items (the scale, the information, the advanced
    // options) say it with one word in every language.
    void showItemsShareTheirWord_data() {
        QTest::addColumn<QString>("code");
        for (const ShippedLanguage& l : Shipped)
            QTest::newRow(l.code) << l.code;
    }
    void showItemsShareTheirWord() {
        QFETCH(QString, code);
        LoadLanguages(ShippedFolder());
        m_language.Code = code;
        // Text 51 is the word itself, and the two others must contain it. Case is ignored because
        // the word may stand inside a phrase. An empty text 51 would be contained in anything;
        // shippedLanguages rules that out.
        const QString show = LangText(51);
        QVERIFY2(LangText(80).contains(show, Qt::CaseInsensitive), qPrintable(show + " / " + LangText(80)));
        QVERIFY2(LangText(153).contains(show, Qt::CaseInsensitive), qPrintable(show + " / " + LangText(153)));
    }

    // The shipped flags are what scripts/draw-flags.py draws, in the format
    // of the others: 16 x 16, 24 bits, uncompressed.
    void shippedFlagsAreDrawnByTheScript() {
        const QString script = QFINDTESTDATA("../../scripts/draw-flags.py");
        QVERIFY(!script.isEmpty());
        QProcess python;
        // The script gets its output folder as argument and draws into the temporary one, so the
        // shipped flags are read and never overwritten.
        python.start(QStringLiteral("python3"), {script, m_dir.path()});
        // Also fails when python3 cannot be started, so the test needs it on the search path.
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const QStringList drawn = QDir(m_dir.path()).entryList({"*.bmp"}, QDir::Files);
        QCOMPARE(drawn.size(), 11); // every shipped flag
        QFile german(ShippedFolder() + "/DE.bmp");
        QVERIFY(german.open(QIODevice::ReadOnly));
        // The first 54 bytes are the BMP file header and info header, which hold the size, depth
        // and compression. Comparing them with those of DE proves a common format, on top of the
        // comparison of whole files.
        const QByteArray header = german.read(54);
        for (const QString& name : drawn) {
            QFile made(m_dir.filePath(name)), shipped(ShippedFolder() + '/' + name);
            QVERIFY2(made.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray bytes = made.readAll();
            QVERIFY2(bytes == shipped.readAll(), qPrintable(name));
            QVERIFY2(bytes.left(54) == header, qPrintable(name));
        }
    }

    // No caption of any shipped language is cut in the menu, in either
    // orientation (the axis lock's caption follows it), with every item shown.
    void captionsFitTheMenu_data() {
        QTest::addColumn<QString>("code");
        // English has no file of its own and is not in the table, so it gets its own row.
        QTest::newRow("EN") << "EN";
        for (const ShippedLanguage& l : Shipped)
            QTest::newRow(l.code) << l.code;
    }
    void captionsFitTheMenu() {
        QFETCH(QString, code);
        LoadLanguages(ShippedFolder());
        RulerModel model; // its language is the one in use while it lives
        // The order matters: the code, the number of monitors and the rotation are set first, then
        // the captions are applied, and the menu is built from the result.
        model.menu.Language.Code = code;
        model.state.Monitors.MonitorCount = 4;
        model.ShowMonitorMenuItems();
        for (const bool rotated : {false, true}) {
            // The rotation changes a caption, so the captions are applied again and a fresh QMenu
            // is built for each of the two orientations.
            model.menu.menuRotate->SetChecked(rotated);
            model.ApplyCaptions();
            QMenu menu;
            BuildQMenu(model.menu.RightMenu, menu, model.menu.LanguageIcons);
            menu.popup(QPoint(0, 0)); // lays out the columns of the colour submenu
            for (QAction* a : menu.actions())
                if (a->menu()) {
                    // A submenu is laid out when it is shown. Opening and hiding it gives
                    // CollectCut real widths to read.
                    a->menu()->popup(QPoint(0, 0));
                    a->menu()->hide();
                }
            QStringList cut;
            CollectCut(menu, cut);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
            menu.hide();
        }
    }

    // A character that no font has makes a text undrawable; line breaks and
    // spaces are never drawn and do not count.
    void textDrawable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drawable");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("Latin") << QStringLiteral("Größe – «Échelle»") << true;
        QTest::newRow("line breaks") << "one\r\ntwo\t" << true;
        QTest::newRow("Cyrillic") << QStringLiteral("Линейка") << true;
        QTest::newRow("Japanese") << QStringLiteral("マウスに追従") << true;
        QTest::newRow("Chinese") << QStringLiteral("跟随鼠标") << true;
        // U+F0000 lies in a private-use plane, where Unicode assigns no character, so ordinary
        // fonts have no glyph for it.
        QTest::newRow("a character no font has")
            << QStringLiteral("Abc") + QString::fromUcs4(U"\U000F0000") << false;
    }
    void textDrawable() {
        QFETCH(QString, text);
        QFETCH(bool, drawable);
        // Asks about the font that menus use, as the texts are shown there.
        QCOMPARE(TextDrawable(text, QApplication::font("QMenu")), drawable);
    }

    // A language the fonts cannot draw is not offered in the Language
    // submenu and a stored setting naming it selects English; one in Latin
    // letters is offered without a look at the fonts, and a character in an
    // entry the program never shows does not count.
    void undrawableLanguage() {
        WriteFile(m_dir.filePath("de.lng"), Utf16("000.:Deutsch:.000 033.:Am Mauszeiger heften:.033"));
        // The character sits in the display name, which the Language submenu would have to draw.
        // The files load in name order, so DE, XX and YY have the indexes 0, 1 and 2 used below.
        WriteFile(m_dir.filePath("xx.lng"),
                  Utf16(QStringLiteral("000.:X") + QString::fromUcs4(U"\U000F0000") + ":.000"));
        // The same character in an entry the program never shows.
        WriteFile(m_dir.filePath("yy.lng"),
                  Utf16(QStringLiteral("000.:Y:.000 999.:Y") + QString::fromUcs4(U"\U000F0000") + ":.999"));
        LoadLanguages(folder());
        QVERIFY(LanguageDrawable(0));
        QVERIFY(!LanguageDrawable(1));
        QVERIFY(LanguageDrawable(2));
        QCOMPARE(LanguageIndexForSetting("DE"), 0);
        QCOMPARE(LanguageIndexForSetting("XX"), -1);
        QCOMPARE(LanguageIndexForSetting("YY"), 2);

        // The items are built from the languages loaded above, so loading has to come first. XX
        // keeps its item, hidden, so the positions in LanguageItems still match the language
        // indexes.
        RulerMenu menu;
        menu.BuildLanguageMenu();
        QVERIFY(menu.LanguageItems[0]->Shown());
        QVERIFY(!menu.LanguageItems[1]->Shown());
        QMenu shown;
        BuildQMenu(*menu.menuLanguage, shown, menu.LanguageIcons);
        QStringList names;
        // Checks the finished QMenu as well: a hidden item must get no action there. Object names
        // are compared because they are built from the code and do not depend on a caption.
        for (QAction* a : shown.actions())
            names << a->objectName();
        QVERIFY(names.contains("menuLangDE"));
        QVERIFY(!names.contains("menuLangXX"));
        QVERIFY(names.contains("menuLangYY"));
    }
};

// The macro creates the QApplication that the fonts, styles and menus above need. The .moc include
// after it is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
