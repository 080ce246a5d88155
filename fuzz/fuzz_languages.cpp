// Feeds arbitrary bytes to the language file reader: first as a file's text
// straight into ExtractText, then as a file in a language folder (and as its
// flag when the bytes begin like a bitmap) through LoadLanguages and LangText.
#include "lang/Languages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr int Ids[] = {INT_MIN, -1, 0, 1, 9, 33, 40, 99, 100, 150, 202, 209, 999, 1000, INT_MAX};

void WriteFile(const QString& path, QByteArrayView bytes) {
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(f.write(bytes.data(), bytes.size()) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeLanguageText(bytes);
    Check(text.size() == std::min<qsizetype>(bytes.size(), LanguageFileBytes) / 2);

    for (int id : Ids) {
        const QString key = FormatTextId(id);
        Check(key.size() == 3);
        const QString t = ExtractText(text, id);
        if (t.isEmpty()) continue;
        // A non-empty entry follows its start key and holds no end key.
        Check(text.contains(key + QStringLiteral(".:") + t));
        Check(!t.contains(QStringLiteral(":.") + key));
    }

    static QTemporaryDir dir;
    Check(dir.isValid());
    const QString lng = dir.filePath(QStringLiteral("zz.lng"));
    const QString bmp = dir.filePath(QStringLiteral("ZZ.bmp"));
    WriteFile(lng, bytes);
    QFile::remove(bmp);
    if (bytes.startsWith("BM")) WriteFile(bmp, bytes);

    LoadLanguages(dir.path());
    Check(LanguageCount() <= 1);
    if (LanguageCount() == 1) {
        Check(LanguageCodeAt(0) == QStringLiteral("ZZ"));
        Check(LanguageList().first().Text == text);
        LanguageState zz{QStringLiteral("ZZ")};
        UseLanguageState(&zz);
        for (int id : Ids)
            Check(LangText(id) == ExtractText(text, id));
        ForgetLanguageState(&zz);
        LanguageNameAt(0);
    }
    return 0;
}
