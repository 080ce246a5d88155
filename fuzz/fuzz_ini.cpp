// Settings file parser: any bytes load without harm, an untouched document
// saves back to exactly the same bytes, and what is written reads back, both
// from the edited document and after parsing its bytes again.
#include "model/IniFile.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The value a written text reads back as: line breaks become blanks, blanks
// around it are dropped.
QString ReadBackOf(const QString& written) {
    QByteArray u = written.toUtf8();
    u.replace('\r', ' ').replace('\n', ' ');
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    qsizetype s = 0, e = u.size();
    while (s < e && blank(u[s]))
        ++s;
    while (e > s && blank(u[e - 1]))
        --e;
    return QString::fromUtf8(u.sliced(s, e - s));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const IniFile whole = IniFile::FromBytes(bytes);
    Check(whole.ToBytes() == bytes);
    // A small parse limit, so that the part carried along unparsed is exercised too.
    const qsizetype limit = size > 0 ? data[0] * 4 : 0;
    IniFile ini = IniFile::FromBytes(bytes, limit);
    Check(ini.ToBytes() == bytes);

    // Names and a value cut from the input, as well as known ones.
    const QString a = QString::fromUtf8(bytes.mid(1, 6));
    const QString b = QString::fromUtf8(bytes.mid(7, 6));
    const QString text = QString::fromUtf8(bytes.mid(13, 24));
    const QStringList sections{QStringLiteral("Display"), QStringLiteral("custom"), a};
    const QStringList keys{QStringLiteral("Size"), QStringLiteral("Highlight"), b};
    for (const QString& s : sections) {
        const bool sectionExists = whole.SectionExists(s);
        for (const QString& k : keys) {
            const QString sentinel = QStringLiteral("\x01missing");
            const QString value = whole.ReadString(s, k, sentinel);
            Check(whole.ValueExists(s, k) == (value != sentinel));
            Check(!whole.ValueExists(s, k) || sectionExists);
            whole.ReadBool(s, k, true);
            whole.ReadInteger(s, k, -7);
            const double f = whole.ReadFloat(s, k, 0.25);
            Check(!std::isnan(f) && !std::isinf(f));
            ini.ReadString(s, k, QString());
        }
    }

    // Writes with arbitrary names first, then with known ones that must read back.
    ini.WriteString(a, b, text);
    ini.WriteString(b, a, a);
    qint32 number = -16777216;
    if (size >= 4) std::memcpy(&number, data, 4);
    const double real = size >= 8 ? double(number) / double(quint32(number >> 3) | 1u) : 0.5;
    ini.WriteString(QStringLiteral("Display"), QStringLiteral("Size"), text);
    ini.WriteInteger(QStringLiteral("Custom"), QStringLiteral("Highlight"), number);
    ini.WriteBool(QStringLiteral("display"), QStringLiteral("Rotate"), number & 1);
    ini.WriteFloat(QStringLiteral("Custom"), QStringLiteral("UTMNumerator"), real);

    const IniFile reparsed = IniFile::FromBytes(ini.ToBytes());
    for (const IniFile* doc : {static_cast<const IniFile*>(&ini), &reparsed}) {
        Check(doc->ReadString(QStringLiteral("DISPLAY"), QStringLiteral("size"), QString()) ==
              ReadBackOf(text));
        Check(doc->ReadInteger(QStringLiteral("Custom"), QStringLiteral("Highlight"), ~number) == number);
        Check(doc->ReadBool(QStringLiteral("Display"), QStringLiteral("Rotate"), !(number & 1)) ==
              bool(number & 1));
        Check(IniFile::FormatFloat(doc->ReadFloat(QStringLiteral("Custom"), QStringLiteral("UTMNumerator"),
                                                  0)) == IniFile::FormatFloat(real));
    }
    return 0;
}
