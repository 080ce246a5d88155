#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// The settings file: sections in brackets, "key=value" lines, comments
// starting with ';' or '#'. Unlike QSettings it edits the text in place, so
// everything it does not write (comments, blank lines, unknown keys and
// sections, line endings, the order) stays byte for byte.
//
// Reading: section and key names match regardless of case; values are
// trimmed of blanks; the first occurrence of a key wins, and a section that
// appears several times reads as one (its blocks in file order).
// Writing: an existing key gets its value replaced in place (its first
// occurrence); a new key goes after the last key line of the section's first
// block; a new section goes to the end of the file. New lines use the file's
// first line ending ("\n" for a file that has none).
//
// The text is UTF-8; invalid bytes read as U+FFFD. Every operation is linear
// in the size of the parsed text. Only the first DefaultParseLimit bytes (cut
// at a line end) are parsed: anything after them is kept as it is but not read,
// and new sections go in front of it. A real settings file is a few
// kilobytes, so this only matters for damaged or foreign files.
class IniFile {
  public:
    static constexpr qsizetype DefaultParseLimit = 256 * 1024;
    // A file larger than this is not read, and Save refuses to replace it.
    static constexpr qsizetype MaxFileSize = 256 * 1024 * 1024;

    // Loads the file once. A missing file is an empty document, and so is
    // anything that is not a regular file (a FIFO, a device, a socket, a
    // folder, also at the end of symbolic links): such a thing is not read,
    // and loading it never waits on it.
    explicit IniFile(const QString& fileName);
    // A document without a file (Save fails), parsed from bytes.
    static IniFile FromBytes(QByteArray bytes, qsizetype parseLimit = DefaultParseLimit);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // An integer; non-zero is true. Anything else gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Decimal with an optional minus, or hexadecimal after "$", "0x" or "0X"
    // (up to 32 bits, taken as the bit pattern: "$FFFFFFFF" is -1).
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Decimal with ".", "," or the user's decimal separator, optional
    // exponent: whichever separator the user who wrote it had.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;

    // Names are trimmed; a write with a name that could not be read back
    // (empty, a section name with ']' or a key name with '=', a key starting
    // with '[', ';' or '#', line breaks) is ignored, and so is one that would
    // grow the parsed part beyond DefaultParseLimit (the next load would not
    // read it, and the next save would add the key once more). Line breaks in
    // a value are written as blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);    // "1" / "0"
    void WriteInteger(const QString& section, const QString& key, int value);  // decimal
    void WriteFloat(const QString& section, const QString& key, double value); // see FormatFloat

    // Up to 15 significant digits, no trailing zeros, the user's decimal
    // separator: 1000 -> "1000", 0.5 -> "0.5" (or "0,5"), 1e20 -> "1e+20".
    static QString FormatFloat(double value);

    // The whole document as it would be saved.
    QByteArray ToBytes() const { return m_head + m_tail; }

    // Writes the document to a temporary file in the same folder and renames
    // it over the file, once every byte of it has been written. Through
    // symbolic links the file they lead to is written, with the temporary
    // file beside it, and the links stay. Only a regular file is replaced:
    // anything else there (a FIFO, a device, a socket, a folder) makes the
    // save fail without touching it. On failure the old file is untouched
    // and the result says why. A file that existed but could not be loaded
    // is never replaced.
    Result<void> Save();

  private:
    IniFile() = default;
    void Load(QByteArray bytes, qsizetype parseLimit);

    struct Name;
    struct Found;
    Found Find(const Name& section, const Name* key) const;
    QByteArray RawValue(const QString& section, const QString& key, bool* exists) const;
    void WriteRaw(const QString& section, const QString& key, QByteArray value);

    QString m_fileName;
    QString m_loadError;       // set when an existing file could not be read
    QByteArray m_head;         // the parsed and edited part
    QByteArray m_tail;         // bytes beyond the parse limit, kept as they are
    qsizetype m_bodyStart = 0; // after a UTF-8 byte order mark
    QByteArray m_eol = "\n";
};
