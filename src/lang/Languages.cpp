#include "lang/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {
const LanguageState* g_languageState = nullptr; // the program's, in its model
} // namespace

void UseLanguageState(const LanguageState* state) {
    g_languageState = state;
}

void ForgetLanguageState(const LanguageState* state) {
    if (g_languageState == state) g_languageState = nullptr;
}

QString CurrentLanguageCode() {
    return g_languageState ? g_languageState->Code : EnglishCode.toString();
}

namespace {

QList<TLanguage>& Languages() {
    static QList<TLanguage> list;
    return list;
}

// Case-insensitive first so that de.lng and FR.lng sort as a reader expects;
// the exact comparison breaks ties so the order never depends on the listing.
bool FileNameLess(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QString CodeFromFileName(const QString& fileName) {
    return fileName.toUpper().remove(QStringLiteral(".LNG"));
}

// The flag file of a code among the folder's files: the exact name CODE.bmp
// if present, else the first name that equals it regardless of case.
std::optional<QString> FindFlagFile(const QStringList& sortedFiles, const QString& code) {
    const QString wanted = code + QStringLiteral(".bmp");
    if (sortedFiles.contains(wanted)) return wanted;
    for (const QString& name : sortedFiles)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return std::nullopt;
}

// Qt's BMP reader accepts a file whose pixel rows are cut short and leaves the
// missing rows undefined; such a flag counts as damaged. Only uncompressed
// bitmaps have a size that follows from their header; the reader checks the rest.
bool BitmapComplete(QFile& file) {
    const QByteArray h = file.read(34);
    if (h.size() < 26 || !h.startsWith("BM")) return false;
    auto u16 = [&](int at) { return qint64(qFromLittleEndian<quint16>(h.constData() + at)); };
    auto u32 = [&](int at) { return qint64(qFromLittleEndian<quint32>(h.constData() + at)); };
    const qint64 offBits = u32(10);
    qint64 width = 0, height = 0, bpp = 0;
    if (u32(14) == 12) { // OS/2 core header
        width = u16(18), height = u16(20), bpp = u16(24);
    } else {
        if (h.size() < 34) return false;
        const quint32 compression = quint32(u32(30));
        if (compression != 0 && compression != 3 && compression != 6) return true;
        width = qint32(quint32(u32(18)));
        height = qint32(quint32(u32(22)));
        bpp = u16(28);
    }
    if (width <= 0 || height == 0 || bpp == 0 || width > 0xFFFF || bpp > 64) return true;
    height = std::min<qint64>(std::abs(height), 0xFFFF);
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    return file.size() >= offBits + stride * height;
}

// The flag at FlagSize. The size is read from the header first so that an
// oversized picture is refused without being decoded; the reader is asked for
// FlagSize directly, and whatever it returns is brought to FlagSize.
bool LoadFlag(const QString& path, QImage& flag) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !BitmapComplete(file) || !file.seek(0)) return false;
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false); // the BMP reader alone; no other format is tried
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxFlagSide || size.height() > MaxFlagSide) return false;
    reader.setScaledSize(FlagSize);
    QImage image;
    if (!reader.read(&image)) return false;
    if (image.size() != FlagSize)
        image = image.scaled(FlagSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    flag = image;
    return true;
}

std::optional<TLanguage> ReadLanguage(const QDir& dir, const QString& fileName, const QStringList& files) {
    QFile file(dir.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;

    TLanguage lang;
    lang.Code = CodeFromFileName(fileName);

    const QByteArray bytes = file.read(LanguageFileBytes);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    lang.Text = DecodeLanguageText(bytes);

    // A missing flag leaves the language without a picture; a flag file that
    // is there but is no readable BMP, or is too large, drops the language.
    if (const auto flagName = FindFlagFile(files, lang.Code)) {
        if (!LoadFlag(dir.filePath(*flagName), lang.Flag)) return std::nullopt;
    }
    return lang;
}

} // namespace

QString DecodeLanguageText(QByteArrayView bytes) {
    const qsizetype units = std::min(bytes.size(), LanguageFileBytes) / 2;
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    const char* in = bytes.data();
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(in + 2 * i));
    return text;
}

QString FormatTextId(int id) {
    const int clamped = std::clamp(id, 0, 999);
    return QStringLiteral("%1").arg(clamped, 3, 10, QLatin1Char('0'));
}

QString ExtractText(QStringView text, int id) {
    const QString key = FormatTextId(id);
    const QString startKey = key + QStringLiteral(".:");
    const QString endKey = QStringLiteral(":.") + key;
    const qsizetype b = text.indexOf(startKey);
    // Without a start key the entry is missing, whatever else the file holds.
    if (b < 0) return QString();
    const qsizetype e = text.indexOf(endKey);
    const qsizetype from = b + startKey.size();
    if (e < 0 || e <= from) return QString();
    return text.mid(from, e - from).toString();
}

const QList<TLanguage>& LanguageList() {
    return Languages();
}

void LoadLanguages(const QString& folder) {
    QList<TLanguage>& list = Languages();
    list.clear();

    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return;

    // Regular files only: a FIFO or device named *.lng would block or never end.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(files.begin(), files.end(), FileNameLess);

    for (const QString& name : std::as_const(files)) {
        if (!name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive)) continue;
        if (auto lang = ReadLanguage(dir, name, files)) list.append(std::move(*lang));
    }
}

void LoadLanguages() {
    LoadLanguages(QCoreApplication::applicationDirPath() + QStringLiteral("/Languages/"));
}

int LanguageCount() {
    return int(Languages().size());
}

QString LanguageCodeAt(int index) {
    return Languages().at(index).Code;
}

QString LanguageNameAt(int index) {
    return ExtractText(Languages().at(index).Text, 0);
}

QImage LanguageFlagAt(int index) {
    return Languages().at(index).Flag;
}

bool LanguageExists(const QString& code) {
    return std::any_of(Languages().cbegin(), Languages().cend(),
                       [&](const TLanguage& l) { return l.Code == code; });
}

namespace {
// Latin letters, their accents and the punctuation around them: there is no
// font without them, so a text of these alone needs no look at the fonts.
bool AlwaysDrawable(char32_t c) {
    return c < 0x250 || (c >= 0x2000 && c <= 0x206F);
}
} // namespace

bool TextDrawable(QStringView text, const QFont& font) {
    // Each drawn character once, asked of the font together with the fallback
    // fonts Qt would draw it with. Only the fonts' character maps are read:
    // laying the text out would load and measure every glyph, several
    // milliseconds for a language in Chinese or Japanese at the menu's first
    // opening.
    const QFontMetrics metrics(font);
    QSet<char32_t> seen;
    for (const uint unit : text.toUcs4()) {
        const char32_t c = unit;
        const QChar::Category kind = QChar::category(c);
        if (QChar::isSpace(c) || kind == QChar::Other_Control || kind == QChar::Other_Format ||
            seen.contains(c))
            continue;
        seen.insert(c);
        if (!metrics.inFontUcs4(c)) return false;
    }
    return true;
}

namespace {
bool Drawable(QStringView text) {
    const QList<uint> chars = text.toUcs4();
    return std::all_of(chars.cbegin(), chars.cend(), [](uint c) { return AlwaysDrawable(c); }) ||
           !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
           TextDrawable(text, QGuiApplication::font());
}
} // namespace

bool LanguageDrawable(int index) {
    const TLanguage& lang = Languages().at(index);
    if (lang.Drawable) return *lang.Drawable;
    // The texts shown are parts of the file, so a file the fonts draw whole
    // needs no look at its entries one by one (finding each entry scans the
    // file; some two hundred of them cost most of a millisecond).
    if (Drawable(lang.Text)) {
        lang.Drawable = true;
    } else {
        QString texts = ExtractText(lang.Text, 0);
        for (int id : BuiltInTextIds())
            texts += ExtractText(lang.Text, id);
        lang.Drawable = Drawable(texts);
    }
    return *lang.Drawable;
}

int LanguageIndexForSetting(const QString& stored) {
    if (stored == EnglishCode) return -1;
    const QList<TLanguage>& list = Languages();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list.at(i).Code == stored) return LanguageDrawable(int(i)) ? int(i) : -1;
    return -1;
}

QString LanguageCodeForLocales(const QStringList& locales,
                               const std::function<bool(const QString&)>& offered) {
    for (const QString& locale : locales) {
        // language[_territory][.codeset][@modifier]
        const QString name = locale.section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0)
                                 .replace(QLatin1Char('_'), QLatin1Char('-'))
                                 .toUpper();
        const QString language = name.section(QLatin1Char('-'), 0, 0);
        if (language.isEmpty()) continue;
        if (language == EnglishCode || name == QLatin1String("C") || name == QLatin1String("POSIX")) break;
        if (name != language && offered(name)) return name;
        if (offered(language)) return language;
    }
    return EnglishCode.toString();
}

int LanguageIndexForLocales(const QStringList& locales) {
    return LanguageIndexForSetting(LanguageCodeForLocales(
        locales, [](const QString& code) { return LanguageIndexForSetting(code) >= 0; }));
}

QStringList LanguageFontFamilies(const QString& code) {
    if (code == QLatin1String("JA"))
        return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")};
    if (code == QLatin1String("ZH-CN"))
        return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")};
    return {};
}

QFont LanguageFont(const QFont& font) {
    const QStringList families = LanguageFontFamilies(CurrentLanguageCode());
    if (families.isEmpty()) return font;
    QFont f = font;
    f.setFamilies(QStringList{font.families().value(0, font.family())} + families);
    return f;
}

QString LangText(int id) {
    QString result = BuiltInText(id);
    const QString code = CurrentLanguageCode();
    for (const TLanguage& lang : Languages())
        if (lang.Code == code) result = ExtractText(lang.Text, id);
    return result;
}
