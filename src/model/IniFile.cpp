#include "model/IniFile.h"

#include "platform/Files.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

struct LineSpan {
    qsizetype start; // first byte
    qsizetype end;   // end of the content, where the line break starts
    qsizetype next;  // first byte of the next line
};

// "\r\n", "\n" and a lone "\r" all end a line.
LineSpan NextLine(const char* d, qsizetype n, qsizetype start) {
    qsizetype e = start;
    while (e < n && !IsLineBreak(d[e]))
        ++e;
    qsizetype next = e;
    if (next < n) next += (d[next] == '\r' && next + 1 < n && d[next + 1] == '\n') ? 2 : 1;
    return {start, e, next};
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    qsizetype nameStart = 0, nameEnd = 0;
    qsizetype valueStart = 0, valueEnd = 0;
};

void Trim(const char* d, qsizetype& s, qsizetype& e) {
    while (s < e && IsBlank(d[s]))
        ++s;
    while (e > s && IsBlank(d[e - 1]))
        --e;
}

ParsedLine ParseLine(const char* d, qsizetype start, qsizetype end) {
    ParsedLine line;
    qsizetype s = start, e = end;
    Trim(d, s, e);
    if (s == e || d[s] == ';' || d[s] == '#') return line;
    if (d[s] == '[') {
        const void* close = std::memchr(d + s + 1, ']', e - s - 1);
        if (!close) return line;
        line.kind = LineKind::Section;
        line.nameStart = s + 1;
        line.nameEnd = static_cast<const char*>(close) - d;
        Trim(d, line.nameStart, line.nameEnd);
        return line;
    }
    const void* eq = std::memchr(d + s, '=', e - s);
    if (!eq) return line;
    const qsizetype eqPos = static_cast<const char*>(eq) - d;
    line.nameStart = s;
    line.nameEnd = eqPos;
    Trim(d, line.nameStart, line.nameEnd);
    if (line.nameStart == line.nameEnd) return line;
    line.kind = LineKind::Key;
    line.valueStart = eqPos + 1;
    line.valueEnd = e;
    Trim(d, line.valueStart, line.valueEnd);
    return line;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

bool IsAscii(const QByteArray& b) {
    return IsAscii(b.constData(), b.size());
}

std::optional<int> ParseInteger(const QByteArray& t) {
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (n > 0 && p[0] == '$')
        i = 1;
    else if (n > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        i = 2;
    if (i > 0) {
        if (i == n) return std::nullopt;
        quint64 v = 0;
        for (; i < n; ++i) {
            const char c = p[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            v = v * 16 + digit;
            if (v > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<int>(static_cast<quint32>(v));
    }
    const bool negative = n > 0 && p[0] == '-';
    i = negative ? 1 : 0;
    if (i == n) return std::nullopt;
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return std::nullopt;
        v = v * 10 + (p[i] - '0');
        if (v > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -v : v);
}

// [+-] digits [sep digits] [e [+-] digits], with at least one mantissa digit;
// sep is ".", "," or the locale's separator. The file holds no digit
// grouping, so a comma can only be a decimal separator: a value written with
// one user's separator reads the same for every other user.
std::optional<double> ParseFloat(const QByteArray& t) {
    const QByteArray localeSep = QLocale().decimalPoint().toUtf8();
    const char* p = t.constData();
    const qsizetype n = t.size();
    std::string ascii;
    ascii.reserve(n);
    qsizetype i = 0;
    if (i < n && (p[i] == '+' || p[i] == '-')) {
        if (p[i] == '-') ascii += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    while (i < n) {
        if (p[i] >= '0' && p[i] <= '9') {
            ascii += p[i++];
            digits = true;
        } else if (!point && (p[i] == '.' || p[i] == ',')) {
            ascii += '.';
            ++i;
            point = true;
        } else if (!point && !localeSep.isEmpty() && QByteArrayView(t).sliced(i).startsWith(localeSep)) {
            ascii += '.';
            i += localeSep.size();
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-')) ascii += p[i++];
        bool expDigits = false;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            ascii += p[i++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return v;
}

// Writes all of bytes. A short write is tried again with the rest, so that a
// failure (a full disk, the file size limit) ends in an error with its reason.
bool WriteAll(QFileDevice& file, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

} // namespace

// A wanted section or key name, prepared for matching many lines.
struct IniFile::Name {
    explicit Name(const QString& name) : text(name.trimmed()), utf8(text.toUtf8()), ascii(IsAscii(utf8)) {}

    bool Matches(const char* p, qsizetype n) const {
        if (ascii && IsAscii(p, n)) {
            if (n != utf8.size()) return false;
            for (qsizetype i = 0; i < n; ++i)
                if (AsciiLower(p[i]) != AsciiLower(utf8[i])) return false;
            return true;
        }
        return QString::fromUtf8(p, n).compare(text, Qt::CaseInsensitive) == 0;
    }

    QString text;
    QByteArray utf8;
    bool ascii;
};

struct IniFile::Found {
    bool section = false;
    bool key = false;
    qsizetype valueStart = 0, valueEnd = 0;
    qsizetype insertAt = 0; // where a new key of the section goes
};

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {
    // Only a regular file is read; anything else (a FIFO, a device, a socket,
    // a folder) reads as no file, and is never opened.
    Result<std::optional<QByteArray>> read = readRegularFile(fileName, MaxFileSize);
    if (!read) {
        m_loadError = read.error();
        return;
    }
    if (!*read) return;
    QByteArray bytes = std::move(**read);
    if (bytes.size() > MaxFileSize) {
        m_loadError = QStringLiteral("%1 is too large to be a settings file").arg(fileName);
        return;
    }
    Load(std::move(bytes), DefaultParseLimit);
}

IniFile IniFile::FromBytes(QByteArray bytes, qsizetype parseLimit) {
    IniFile ini;
    ini.Load(std::move(bytes), parseLimit);
    return ini;
}

void IniFile::Load(QByteArray bytes, qsizetype parseLimit) {
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype headSize = n;
    if (n > parseLimit) {
        // Cut after the last line break within the limit, never inside "\r\n".
        headSize = 0;
        for (qsizetype i = std::max<qsizetype>(parseLimit, 0); i > 0; --i) {
            if (IsLineBreak(d[i - 1])) {
                headSize = i;
                if (d[i - 1] == '\r' && i < n && d[i] == '\n') ++headSize;
                break;
            }
        }
    }
    const char* br = d;
    const char* end = d + n;
    while (br != end && !IsLineBreak(*br))
        ++br;
    if (br != end) m_eol = (*br == '\r' && br + 1 != end && br[1] == '\n') ? "\r\n" : QByteArray(1, *br);

    m_head = bytes.first(headSize);
    m_tail = std::move(bytes);
    m_tail.remove(0, headSize);
    m_bodyStart = m_head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

IniFile::Found IniFile::Find(const Name& section, const Name* key) const {
    Found found;
    if (section.text.isEmpty() || (key && key->text.isEmpty())) return found;
    const char* d = m_head.constData();
    const qsizetype n = m_head.size();
    bool inSection = false;    // in a block of the wanted section
    bool inFirstBlock = false; // in its first block
    for (qsizetype pos = m_bodyStart; pos < n;) {
        const LineSpan span = NextLine(d, n, pos);
        pos = span.next;
        const ParsedLine line = ParseLine(d, span.start, span.end);
        if (line.kind == LineKind::Section) {
            inSection = section.Matches(d + line.nameStart, line.nameEnd - line.nameStart);
            inFirstBlock = inSection && !found.section;
            if (inFirstBlock) {
                found.section = true;
                found.insertAt = span.next;
                if (!key) return found;
            }
        } else if (line.kind == LineKind::Key && inSection && key) {
            if (key->Matches(d + line.nameStart, line.nameEnd - line.nameStart)) {
                found.key = true;
                found.valueStart = line.valueStart;
                found.valueEnd = line.valueEnd;
                return found;
            }
            if (inFirstBlock) found.insertAt = span.next;
        }
    }
    return found;
}

QByteArray IniFile::RawValue(const QString& section, const QString& key, bool* exists) const {
    const Name keyName(key);
    const Found f = Find(Name(section), &keyName);
    if (exists) *exists = f.key;
    return f.key ? m_head.sliced(f.valueStart, f.valueEnd - f.valueStart) : QByteArray();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    bool exists = false;
    const QByteArray raw = RawValue(section, key, &exists);
    return exists ? QString::fromUtf8(raw) : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    const std::optional<int> v = ParseInteger(RawValue(section, key, nullptr));
    return v ? *v != 0 : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    return ParseInteger(RawValue(section, key, nullptr)).value_or(defaultValue);
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    return ParseFloat(RawValue(section, key, nullptr)).value_or(defaultValue);
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    bool exists = false;
    RawValue(section, key, &exists);
    return exists;
}

bool IniFile::SectionExists(const QString& section) const {
    return Find(Name(section), nullptr).section;
}

void IniFile::WriteRaw(const QString& section, const QString& key, QByteArray value) {
    const Name sectionName(section);
    const Name keyName(key);
    const auto hasBreak = [](const QString& s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    const QString& s = sectionName.text;
    const QString& k = keyName.text;
    if (s.isEmpty() || s.contains(QLatin1Char(']')) || hasBreak(s)) return;
    if (k.isEmpty() || k.contains(QLatin1Char('=')) || hasBreak(k) || k.startsWith(QLatin1Char('[')) ||
        k.startsWith(QLatin1Char(';')) || k.startsWith(QLatin1Char('#')))
        return;
    value.replace('\r', ' ').replace('\n', ' ');

    const Found f = Find(sectionName, &keyName);
    // What the write adds to the parsed part, at most.
    const qsizetype growth =
        f.key ? value.size() - (f.valueEnd - f.valueStart)
              : sectionName.utf8.size() + keyName.utf8.size() + value.size() + 3 * m_eol.size() + 3;
    if (growth > 0 && m_head.size() + growth > DefaultParseLimit) return;
    if (f.key) {
        m_head.replace(f.valueStart, f.valueEnd - f.valueStart, value);
        return;
    }
    const QByteArray keyLine = keyName.utf8 + '=' + value + m_eol;
    // The line before the insertion point may be the file's last one, without a line break.
    const auto needsBreakBefore = [this](qsizetype at) {
        return at > m_bodyStart && !IsLineBreak(m_head.at(at - 1));
    };
    if (f.section) {
        m_head.insert(f.insertAt, (needsBreakBefore(f.insertAt) ? m_eol : QByteArray()) + keyLine);
        return;
    }
    if (needsBreakBefore(m_head.size())) m_head += m_eol;
    m_head += '[' + sectionName.utf8 + ']' + m_eol + keyLine;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteRaw(section, key, value.toUtf8());
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteRaw(section, key, value ? "1" : "0");
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteRaw(section, key, QByteArray::number(value));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, FormatFloat(value));
}

QString IniFile::FormatFloat(double value) {
    // Formatted without the locale (which could add group separators or
    // other digits), then given the user's decimal separator.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

Result<void> IniFile::Save() {
    const auto fail = [](const QString& why) { return Failure{why}; };
    if (m_fileName.isEmpty()) return fail(QStringLiteral("The settings have no file name"));
    if (!m_loadError.isEmpty()) return fail(m_loadError);
    // QSaveFile follows symbolic links: the file at the end of them is
    // replaced, with the temporary file beside it, and the links stay. What
    // is there must be a regular file or nothing; a FIFO, device, socket or
    // folder is never renamed over.
    const Result<FileKind> kind = fileKindAt(m_fileName);
    if (!kind) return fail(kind.error());
    if (*kind == FileKind::Folder) return fail(QStringLiteral("%1 is a folder").arg(m_fileName));
    if (*kind != FileKind::Regular && *kind != FileKind::None)
        return fail(QStringLiteral("%1 is not a regular file").arg(m_fileName));
    QSaveFile file(m_fileName);
    // Unbuffered, so that each write reaches the temporary file here and its
    // failure is seen: commit() flushes a buffer without checking that, and
    // would rename a cut-off file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
    const qint64 size = qint64(m_head.size()) + m_tail.size();
    if (!WriteAll(file, m_head) || !WriteAll(file, m_tail) || file.size() != size) {
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("Not all of %1 could be written").arg(m_fileName);
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit()) return fail(file.errorString());
    return {};
}
