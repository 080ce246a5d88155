/*
 * Checks IniFile against exact bytes: what it reads from a settings text, where a written key
 * lands, and what Save leaves on disk. Most tests are table-driven: a slot ending in _data fills
 * rows of input and expected output, and the slot of the same name runs once per row. Tests of
 * parsing and editing mostly stay in memory, from FromBytes through the Read and Write calls to
 * ToBytes. Tests of Save work in a QTemporaryDir of their own and also compare the folder's
 * entries, so a leftover temporary file shows. The expected float texts depend on the process-wide
 * default locale, which is set before the first test.
 */
#include "model/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
// empty expected bytes does not pass by accident.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Saves; error gets the reason of a failure.
bool SaveFile(IniFile& ini, QString& error) {
    // The result object ends with this call, so its reason is copied out for the caller to print
    // or check.
    const Result<void> saved = ini.Save();
    error = saved.error();
    return saved.ok();
}

// Creates the file or replaces its content. A short write counts as failure. The file is closed
// when f goes out of scope, so the bytes are handed over before the caller opens the path again.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Everything in a folder, hidden files, FIFOs, sockets and dangling links included.
QStringList Entries(const QString& folder) {
    // Without Hidden, a temporary file with a leading dot would be missed. QDir sorts by name by
    // default, so two lists of the same folder can be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The type bits of what the path itself names (a link is a link); 0 when nothing.
mode_t FileType(const QString& path) {
    // lstat looks at the link itself, where stat would follow it and report the target. The link
    // tests need S_IFLNK to see that a save did not put a regular file in the link's place.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Waits in a thread for a reader of a FIFO and gives it "[A]\nk=1\n": code
// that opens the FIFO for reading reads that key instead of blocking the test
// for good. When nothing opened the FIFO, the destructor does, to let the
// thread finish.
class FifoWriter {
  public:
    // The thread starts inside this initializer and may run at once, so what Run() uses has to be
    // ready by then.
    explicit FifoWriter(const QString& path) : m_path(QFile::encodeName(path)), m_thread([this] { Run(); }) {}
    // Opens the reading end first and joins afterwards: if nothing else opened the FIFO, the
    // thread still blocks in its open, and a join without this reader would wait forever.
    // O_NONBLOCK lets this open return at once even when the thread has already finished. The
    // descriptor stays open until after the join, so the thread's write has a reader.
    ~FifoWriter() {
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        m_thread.join();
        if (reader >= 0) ::close(reader);
    }
    // The running thread holds this object's address, so the object must stay where it was built.
    // Deleting the copy operations rules out moves too; std::optional::emplace builds it in place
    // and needs neither.
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

  private:
    void Run() {
        // A reader that opened and left makes the write fail with EPIPE
        // instead of ending the process.
        sigset_t pipe;
        // The mask belongs to this thread alone, so the handling of SIGPIPE in the rest of the
        // test process stays as it was.
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Blocks until some reader opens the FIFO, either the code under test or the destructor.
        const int fd = ::open(m_path.constData(), O_WRONLY);
        if (fd < 0) return;
        // The array ends with a NUL that is not part of the text, hence sizeof minus 1: 8 bytes
        // are written. So few fit into the pipe's buffer, and the write returns even if the reader
        // takes none of them.
        const char text[] = "[A]\nk=1\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, text, sizeof text - 1);
        ::close(fd);
    }

    // Must be declared before m_thread: members are initialized in the order of declaration, and
    // the thread reads the path as soon as it starts.
    const QByteArray m_path;
    std::thread m_thread;
};

// A literal with its NUL bytes.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    // N is deduced from the array and counts the closing NUL, so N - 1 bytes are the text.
    // Building a QByteArray from the pointer alone would stop at the first NUL within the literal.
    return QByteArray(text, N - 1);
}

} // namespace

// QtTest runs the private slots in the order of their declaration, with initTestCase before the
// tests. A failed QVERIFY or QCOMPARE returns from the slot at once, so a test that changes
// permissions, the default locale or a process limit has to put them back before it checks its
// results.
class TestIniFile : public QObject {
    Q_OBJECT

  private slots:
    // WriteFloat takes its decimal separator from the default locale. Fixing that locale makes
    // texts such as 0.5 come out the same on a machine set to a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The rows hold what a parser might be tempted to tidy up: comments, blanks around names,
    // several blank lines, a missing last break and bytes that are not text.
    void untouchedRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("comments and unknown keys")
            << QByteArray("; Scalimo settings\n# written by hand\n[Display]\nSize=75%\n"
                          "  Odd Key  =  spaced value  \nUnknownKey=x\n\n[Unknown]\nfoo=bar\n\n\n");
        QTest::newRow("CRLF") << QByteArray(
            "; c\r\n[Display]\r\nSize=75%\r\n\r\n[Custom]\r\nUnitName=km\r\n");
        // Holds, in this order, a CRLF, a lone CR, an LF, a CRLF on an empty line, and no break at
        // the end. Writing the lines back with a single kind of break would fail here.
        QTest::newRow("mixed breaks, no final break") << QByteArray("[A]\r\nk=1\rj=2\n\r\nl=3");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n");
        // Goes through Bytes because the literal begins with a NUL; taken as a plain C string it
        // would be empty, and the row would test nothing.
        QTest::newRow("binary") << Bytes("\0[A\0]\n\xFF\xFE=\x80\nno equals\n[x\n=\n]\n\0\0");
        QTest::newRow("empty") << QByteArray();
    }
    void untouchedRoundTrip() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scalimo.ini"));
        QVERIFY(WriteFile(path, bytes));
        IniFile ini(path);
        // A lookup comes before the comparison to show that reading a key leaves the bytes alone.
        ini.ReadString(QStringLiteral("Display"), QStringLiteral("Size"), QString());
        QCOMPARE(ini.ToBytes(), bytes);
        QString error;
        QVERIFY2(SaveFile(ini, error), qPrintable(error));
        QCOMPARE(ReadAll(path), bytes);
        // Also when only a few bytes are parsed and the rest is carried along.
        QCOMPARE(IniFile::FromBytes(bytes, 5).ToBytes(), bytes);
    }

    void edits_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("readBack");

        // Only the characters of the value are exchanged: the blanks around '=' and the two blanks
        // after 75% stay, as do the comment and the other key.
        QTest::newRow("replace in place keeps the rest of the line and file")
            << QByteArray("; c\n[Display]\nSize = 75%  \nX=1\n") << "Display"
            << "Size"
            << "50%" << QByteArray("; c\n[Display]\nSize = 50%  \nX=1\n") << "50%";
        QTest::newRow("replace an empty value") << QByteArray("[A]\nk=\nz=1\n") << "A"
                                                << "k"
                                                << "v" << QByteArray("[A]\nk=v\nz=1\n") << "v";
        QTest::newRow("replace keeps the file's spelling of the names")
            << QByteArray("[DISPLAY]\nsize=1\n") << "display"
            << "SIZE"
            << "2" << QByteArray("[DISPLAY]\nsize=2\n") << "2";
        // Reads return the first of equal keys, so the write has to change that one. Changing the
        // second would leave the next read at 1.
        QTest::newRow("replace the first of duplicate keys") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                                             << "k"
                                                             << "9" << QByteArray("[A]\nk=9\nk=2\n") << "9";
        // The key is searched for in the later blocks of the section before it counts as missing.
        // Otherwise j=3 would be added to the first block and the old j=2 would stay behind.
        QTest::newRow("replace in a later block of a duplicated section")
            << QByteArray("[A]\nk=1\n[A]\nj=2\n") << "A"
            << "j"
            << "3" << QByteArray("[A]\nk=1\n[A]\nj=3\n") << "3";
        // The new line goes right behind the last line that holds a key, not to the end of the
        // section. This way the comment about B stays directly above [B].
        QTest::newRow("append after the last key, before blank and comment lines")
            << QByteArray("[A]\nk=1\nno key\n\n; about B\n[B]\nb=1\n") << "A"
            << "n"
            << "v" << QByteArray("[A]\nk=1\nn=v\nno key\n\n; about B\n[B]\nb=1\n") << "v";
        // With no key to follow, the new line goes right below the header. The line ;k=1 is a
        // comment, so it is neither replaced nor taken as the last key.
        QTest::newRow("append to a section without keys; comments are no keys")
            << QByteArray("[A]\n;k=1\n\n[B]\n") << "A"
            << "k"
            << "2" << QByteArray("[A]\nk=2\n;k=1\n\n[B]\n") << "2";
        // The last line is given its missing break first; without it the result would be k=1n=v on
        // one line.
        QTest::newRow("append to the last line without a break")
            << QByteArray("[A]\nk=1") << "A"
            << "n"
            << "v" << QByteArray("[A]\nk=1\nn=v\n") << "v";
        // The last block, [a], belongs to the section too, but a key found in none of the blocks
        // is added to the first one.
        QTest::newRow("append to the first block of a duplicated section")
            << QByteArray("[A]\nk=1\n[B]\n[a]\nj=2\n") << "A"
            << "n"
            << "v" << QByteArray("[A]\nk=1\nn=v\n[B]\n[a]\nj=2\n") << "v";
        // The k=1 above the first header must not be found as a key of A, so the write adds a line
        // instead of changing it.
        QTest::newRow("a key before any section belongs to none")
            << QByteArray("k=1\n[A]\n") << "A"
            << "k"
            << "2" << QByteArray("k=1\n[A]\nk=2\n") << "2";
        // The section goes behind the trailing blank line, which is kept, and no further blank
        // line is added.
        QTest::newRow("new section at the end") << QByteArray("; c\n[A]\nk=1\n\n") << "New"
                                                << "n"
                                                << "v" << QByteArray("; c\n[A]\nk=1\n\n[New]\nn=v\n") << "v";
        QTest::newRow("new section after a last line without a break")
            << QByteArray("[A]\nk=1") << "New"
            << "n"
            << "v" << QByteArray("[A]\nk=1\n[New]\nn=v\n") << "v";
        // With no line to take the kind of break from, new lines end in LF.
        QTest::newRow("new section in an empty file") << QByteArray() << "New"
                                                      << "n"
                                                      << "v" << QByteArray("[New]\nn=v\n") << "v";
        // New lines take over the kind of break the file already uses, so it does not end up with
        // mixed breaks.
        QTest::newRow("CRLF file gets CRLF lines") << QByteArray("[A]\r\nk=1\r\n") << "A"
                                                   << "n"
                                                   << "v" << QByteArray("[A]\r\nk=1\r\nn=v\r\n") << "v";
        // Three breaks are added here, and all of them are CRLF: the one missing after k=1, the
        // one after the new header and the one after the new key.
        QTest::newRow("CRLF file gets a CRLF section")
            << QByteArray("[A]\r\nk=1") << "B"
            << "n"
            << "v" << QByteArray("[A]\r\nk=1\r\n[B]\r\nn=v\r\n") << "v";
        // The mark must not count as part of the first line. If it did, [A] would not be
        // recognized as a header and the write would add a second section instead of changing k.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "a"
                                         << "K"
                                         << "2" << QByteArray("\xEF\xBB\xBF[A]\nk=2\n") << "2";
        QTest::newRow("UTF-8 value") << QByteArray("[Custom]\n") << "Custom"
                                     << "UnitName"
                                     << "Kilómetros" << QByteArray("[Custom]\nUnitName=Kil\xC3\xB3metros\n")
                                     << "Kilómetros";
        // CR and LF are replaced one by one, which gives two blanks. Written as they are, they
        // would end the line, and b would stand on a line of its own.
        QTest::newRow("line breaks in a value become blanks")
            << QByteArray("[A]\n") << "A"
            << "k"
            << "a\r\nb" << QByteArray("[A]\nk=a  b\n") << "a  b";
        // This row and the next two use names that the format cannot hold, and the write is
        // dropped without touching the file. The line x=y=1, for example, could be read as key x
        // with the value y=1, and a line beginning with ';' is a comment.
        QTest::newRow("key with '=' is ignored") << QByteArray("[A]\n") << "A"
                                                 << "x=y"
                                                 << "1" << QByteArray("[A]\n") << "<none>";
        QTest::newRow("key starting with ';' is ignored") << QByteArray("[A]\n") << "A"
                                                          << ";x"
                                                          << "1" << QByteArray("[A]\n") << "<none>";
        QTest::newRow("section with ']' is ignored") << QByteArray("[A]\n") << "a]b"
                                                     << "k"
                                                     << "1" << QByteArray("[A]\n") << "<none>";
    }
    void edits() {
        QFETCH(QByteArray, input);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QFETCH(QString, readBack);
        // Works in memory only; no path is involved and nothing is saved.
        IniFile ini = IniFile::FromBytes(input);
        ini.WriteString(section, key, value);
        QCOMPARE(ini.ToBytes(), expected);
        // Asks the same object that was written to, so its lookup has to keep up with the edit
        // without the bytes being parsed anew.
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("<none>")), readBack);
    }

    // Beyond the parse limit the bytes are carried along unread; written keys
    // stay readable because they land in the parsed part.
    void parseLimit_data() {
        // The limit is a number of bytes, but the parsed part ends at a line end. In the first
        // row, 4 bytes would cut between CR and LF, yet the whole header line is parsed and k=1 is
        // not, so n=v goes right below the header and above k=1.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("cut never splits CRLF")
            << QByteArray("[A]\r\nk=1\r\n") << 4 << "n" << QByteArray("[A]\r\nn=v\r\nk=1\r\n");
        // The first two lines take 8 bytes and the ninth is the j of j=2, so that line is left
        // unread. The write does not find j and adds a new one after k=1, while the old line stays
        // below it.
        QTest::newRow("keys beyond the limit are not seen")
            << QByteArray("[A]\nk=1\nj=2\n") << 9 << "j" << QByteArray("[A]\nk=1\nj=v\nj=2\n");
        // The ten digits hold no line break, so nothing of them is parsed. The new section goes in
        // front of them, since behind them it would lie outside the part that gets read.
        QTest::newRow("no line end within the limit")
            << QByteArray("0123456789") << 4 << "k" << QByteArray("[A]\nk=v\n0123456789");
    }
    void parseLimit() {
        QFETCH(QByteArray, input);
        QFETCH(int, limit);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        IniFile ini = IniFile::FromBytes(input, limit);
        ini.WriteString(QStringLiteral("A"), key, QStringLiteral("v"));
        QCOMPARE(ini.ToBytes(), expected);
        // Parses the result again, now with the default limit. In the second row this sees both
        // j=v and j=2, and the written one has to win by coming first.
        QCOMPARE(IniFile::FromBytes(ini.ToBytes()).ReadString(QStringLiteral("A"), key, QString()),
                 QStringLiteral("v"));
    }

    // A value too long to be read back is not written: saved and loaded
    // again at every start, the file would gain one more copy of the key
    // each time. Shorter writes still go in.
    void writeBeyondTheParsedPartIsRefused() {
        // The value alone is as long as the parse limit, so the line with its key name in front
        // cannot fit.
        const QString big(IniFile::DefaultParseLimit, QLatin1Char('x'));
        IniFile ini = IniFile::FromBytes("[A]\nk=1\n");
        // The refusal covers the section as well: no empty [W] header is left behind.
        ini.WriteString(QStringLiteral("W"), QStringLiteral("Token"), big);
        QCOMPARE(ini.ToBytes(), QByteArray("[A]\nk=1\n"));
        // The same for a key that exists already: the old value stays, neither emptied nor cut
        // short.
        ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), big);
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
        // The 64 bytes leave room for what surrounds the value: 8 for the text already there, 4
        // for the [W] line, 6 for Token= and 1 for the break, 19 in total.
        const QString fits(IniFile::DefaultParseLimit - 64, QLatin1Char('y'));
        ini.WriteString(QStringLiteral("W"), QStringLiteral("Token"), fits);
        // Plays three program starts that load the file and write the same value. If the key lay
        // outside the parsed part it would not be found, and the bytes would grow with each round.
        for (int start = 0; start < 3; ++start) {
            IniFile again = IniFile::FromBytes(ini.ToBytes());
            QCOMPARE(again.ReadString(QStringLiteral("W"), QStringLiteral("Token"), QString()), fits);
            again.WriteString(QStringLiteral("W"), QStringLiteral("Token"), fits);
            QCOMPARE(again.ToBytes(), ini.ToBytes());
        }
    }

    void newFileGetsSectionsInWriteOrder() {
        IniFile ini = IniFile::FromBytes(QByteArray());
        ini.WriteBool(QStringLiteral("Behavior"), QStringLiteral("StickToMouse"), false);
        ini.WriteString(QStringLiteral("Display"), QStringLiteral("Size"), QStringLiteral("75%"));
        // Display has been added in between, but this key still joins the Behavior section above
        // it; sections are not opened a second time.
        ini.WriteBool(QStringLiteral("Behavior"), QStringLiteral("AxisLocked"), true);
        ini.WriteInteger(QStringLiteral("Custom"), QStringLiteral("Shadow"), -16777216);
        ini.WriteFloat(QStringLiteral("Custom"), QStringLiteral("UTMNumerator"), 1000);
        // Names the first key in other letter case: its 0 becomes 1, while the spelling of the
        // first write stays in the file.
        ini.WriteBool(QStringLiteral("behavior"), QStringLiteral("stickTOmouse"), true);
        QCOMPARE(ini.ToBytes(), QByteArray("[Behavior]\nStickToMouse=1\nAxisLocked=1\n[Display]\nSize=75%\n"
                                           "[Custom]\nShadow=-16777216\nUTMNumerator=1000\n"));
    }

    // Where the raw text is valid, the default differs from the expected value, so a reader that
    // merely falls back is noticed. Where the text cannot be read as the kind asked for, the
    // expected value is the default itself.
    void readValues_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("raw"); // the line after "k="
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("string trimmed")
            << "string" << QByteArray(" \t a b \t") << QVariant("d") << QVariant("a b");
        // A key that is present but empty gives an empty string, not the default. The other kinds
        // treat an empty value as unreadable and do return the default.
        QTest::newRow("string empty") << "string" << QByteArray("  ") << QVariant("d") << QVariant("");

        QTest::newRow("bool 1") << "bool" << QByteArray("1") << QVariant(false) << QVariant(true);
        QTest::newRow("bool 0") << "bool" << QByteArray("0") << QVariant(true) << QVariant(false);
        // A bool is read as a number, where anything but zero is true; 2 and -1 count as true, and
        // $0 shows that the hexadecimal form works here as well.
        QTest::newRow("bool 2") << "bool" << QByteArray("2") << QVariant(false) << QVariant(true);
        QTest::newRow("bool -1") << "bool" << QByteArray("-1") << QVariant(false) << QVariant(true);
        QTest::newRow("bool $0") << "bool" << QByteArray("$0") << QVariant(true) << QVariant(false);
        // The word is no number and gives the default. Together with the next row, where the
        // default is true, this shows that the result comes from the default and not from the
        // word.
        QTest::newRow("bool true") << "bool" << QByteArray("true") << QVariant(false) << QVariant(false);
        QTest::newRow("bool TRUE, default true")
            << "bool" << QByteArray("TRUE") << QVariant(true) << QVariant(true);
        QTest::newRow("bool empty") << "bool" << QByteArray("") << QVariant(true) << QVariant(true);

        QTest::newRow("int") << "int" << QByteArray("12") << QVariant(7) << QVariant(12);
        QTest::newRow("int blanks") << "int" << QByteArray(" 12 ") << QVariant(7) << QVariant(12);
        QTest::newRow("int negative")
            << "int" << QByteArray("-16777216") << QVariant(7) << QVariant(-16777216);
        QTest::newRow("int leading zeros") << "int" << QByteArray("-000042") << QVariant(7) << QVariant(-42);
        QTest::newRow("int max") << "int" << QByteArray("2147483647") << QVariant(7) << QVariant(INT_MAX);
        QTest::newRow("int min") << "int" << QByteArray("-2147483648") << QVariant(7) << QVariant(INT_MIN);
        // One above the largest int: the default is returned, not a wrapped or clamped value.
        QTest::newRow("int above max") << "int" << QByteArray("2147483648") << QVariant(7) << QVariant(7);
        QTest::newRow("int below min") << "int" << QByteArray("-2147483649") << QVariant(7) << QVariant(7);
        // With 5000 digits a reader that adds up digit by digit would overflow long before the
        // end, so the range has to be watched along the way.
        QTest::newRow("int huge") << "int" << QByteArray(5000, '9') << QVariant(7) << QVariant(7);
        // Eight hexadecimal digits fill the 32 bits and are taken as a signed number: 0xFF00FF00
        // is 4278255360, and less 4294967296 that gives -16711936.
        QTest::newRow("int $FF00FF00")
            << "int" << QByteArray("$FF00FF00") << QVariant(7) << QVariant(-16711936);
        QTest::newRow("int 0xFF00FF00")
            << "int" << QByteArray("0xFF00FF00") << QVariant(7) << QVariant(-16711936);
        QTest::newRow("int 0Xff") << "int" << QByteArray("0Xff") << QVariant(7) << QVariant(255);
        QTest::newRow("int $FFFFFFFF") << "int" << QByteArray("$FFFFFFFF") << QVariant(7) << QVariant(-1);
        // Nine digits, but the value is 1: the size of the number decides, not its length. The row
        // after this one also has nine digits, needs 33 bits and gives the default.
        QTest::newRow("int hex leading zeros")
            << "int" << QByteArray("$000000001") << QVariant(7) << QVariant(1);
        QTest::newRow("int hex over 32 bits")
            << "int" << QByteArray("$100000000") << QVariant(7) << QVariant(7);
        QTest::newRow("int 0x") << "int" << QByteArray("0x") << QVariant(7) << QVariant(7);
        QTest::newRow("int $") << "int" << QByteArray("$") << QVariant(7) << QVariant(7);
        QTest::newRow("int $G") << "int" << QByteArray("$G") << QVariant(7) << QVariant(7);
        // A minus sign is accepted with decimal digits only. A plus sign is not accepted for
        // integers at all, while the float rows below do allow it.
        QTest::newRow("int -$10") << "int" << QByteArray("-$10") << QVariant(7) << QVariant(7);
        QTest::newRow("int +5") << "int" << QByteArray("+5") << QVariant(7) << QVariant(7);
        QTest::newRow("int -") << "int" << QByteArray("-") << QVariant(7) << QVariant(7);
        QTest::newRow("int 12a") << "int" << QByteArray("12a") << QVariant(7) << QVariant(7);
        QTest::newRow("int 1 2") << "int" << QByteArray("1 2") << QVariant(7) << QVariant(7);
        QTest::newRow("int 1.5") << "int" << QByteArray("1.5") << QVariant(7) << QVariant(7);
        QTest::newRow("int true") << "int" << QByteArray("true") << QVariant(7) << QVariant(7);
        QTest::newRow("int empty") << "int" << QByteArray("") << QVariant(7) << QVariant(7);

        QTest::newRow("float integer") << "float" << QByteArray("1000") << QVariant(2.0) << QVariant(1000.0);
        QTest::newRow("float fraction") << "float" << QByteArray(" 0.5 ") << QVariant(2.0) << QVariant(0.5);
        QTest::newRow("float exponent")
            << "float" << QByteArray("1.5e3") << QVariant(2.0) << QVariant(1500.0);
        QTest::newRow("float signed exponent")
            << "float" << QByteArray("-2.5E-2") << QVariant(2.0) << QVariant(-0.025);
        QTest::newRow("float plus") << "float" << QByteArray("+1e+2") << QVariant(2.0) << QVariant(100.0);
        QTest::newRow("float no leading digit")
            << "float" << QByteArray(".5") << QVariant(2.0) << QVariant(0.5);
        // The text is over 100000 characters long and still a plain 1, so a fixed buffer or a
        // length limit on numbers would fail here.
        QTest::newRow("float long mantissa")
            << "float" << QByteArray("1." + QByteArray(100000, '0')) << QVariant(2.0) << QVariant(1.0);
        // Too large for a double. The default is wanted here, not infinity.
        QTest::newRow("float out of range")
            << "float" << QByteArray("1e400") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float bare exponent") << "float" << QByteArray("1e") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float no digits") << "float" << QByteArray(".") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float exponent only") << "float" << QByteArray("e5") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float two points") << "float" << QByteArray("1.2.3") << QVariant(2.0) << QVariant(2.0);
        // Written under a locale with a decimal comma: read the same in any locale.
        QTest::newRow("float comma in English")
            << "float" << QByteArray("1,5") << QVariant(2.0) << QVariant(1.5);
        // The comma is taken as a decimal separator although the default locale is English, so a
        // file written under another locale keeps its values.
        QTest::newRow("float comma and exponent")
            << "float" << QByteArray("-2,5e3") << QVariant(2.0) << QVariant(-2500.0);
        // Only one separator is allowed. Neither sign is taken as a group separator, so this row
        // and the next give the default instead of a number with the commas dropped.
        QTest::newRow("float comma and point")
            << "float" << QByteArray("1,2.3") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float two commas")
            << "float" << QByteArray("1,234,5") << QVariant(2.0) << QVariant(2.0);
        // Number parsers often accept nan and inf as words; as settings they count as unreadable.
        QTest::newRow("float nan") << "float" << QByteArray("nan") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float inf") << "float" << QByteArray("inf") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float garbage") << "float" << QByteArray("12abc") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float empty") << "float" << QByteArray("") << QVariant(2.0) << QVariant(2.0);
    }
    void readValues() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, raw);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        // The raw bytes stand right behind '=' so that blanks, and an empty value, reach the
        // reader as the row gives them.
        const IniFile ini = IniFile::FromBytes("[S]\nk=" + raw + "\n");
        const QString s = QStringLiteral("S"), k = QStringLiteral("k");
        // The key is there in every row, even with an empty or unreadable value. A default
        // returned below is therefore due to the value and not to a missing key.
        QVERIFY(ini.ValueExists(s, k));
        if (kind == QLatin1String("string"))
            QCOMPARE(ini.ReadString(s, k, defaultValue.toString()), expected.toString());
        else if (kind == QLatin1String("bool"))
            QCOMPARE(ini.ReadBool(s, k, defaultValue.toBool()), expected.toBool());
        else if (kind == QLatin1String("int"))
            QCOMPARE(ini.ReadInteger(s, k, defaultValue.toInt()), expected.toInt());
        else
            QCOMPARE(ini.ReadFloat(s, k, defaultValue.toDouble()), expected.toDouble());
    }

    void missingGivesDefaults() {
        const IniFile ini = IniFile::FromBytes("[S]\nother=1\n");
        const QString s = QStringLiteral("S"), k = QStringLiteral("k");
        QVERIFY(!ini.ValueExists(s, k));
        // The key other exists, but in S; a lookup must not find it by way of a section that is
        // not there.
        QVERIFY(!ini.ValueExists(QStringLiteral("T"), QStringLiteral("other")));
        QVERIFY(!ini.SectionExists(QStringLiteral("T")));
        QVERIFY(ini.SectionExists(s));
        QCOMPARE(ini.ReadString(s, k, QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ini.ReadBool(s, k, true), true);
        QCOMPARE(ini.ReadInteger(s, k, 7), 7);
        QCOMPARE(ini.ReadFloat(s, k, 2.5), 2.5);
    }

    // The value column is a double for each kind, which works because a double holds every int
    // exactly, INT_MIN included.
    void writeFormats_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("bool true") << "bool" << 1.0 << QByteArray("1");
        QTest::newRow("bool false") << "bool" << 0.0 << QByteArray("0");
        QTest::newRow("int negative") << "int" << -16777216.0 << QByteArray("-16777216");
        QTest::newRow("int min") << "int" << double(INT_MIN) << QByteArray("-2147483648");
        QTest::newRow("float whole") << "float" << 1000.0 << QByteArray("1000");
        QTest::newRow("float half") << "float" << 0.5 << QByteArray("0.5");
        QTest::newRow("float negative") << "float" << -2.25 << QByteArray("-2.25");
        // Floats are written with at most 15 significant digits, so a third is cut after the
        // fifteenth 3.
        QTest::newRow("float 15 digits") << "float" << 1.0 / 3 << QByteArray("0.333333333333333");
        // A number with more than 15 digits before the point switches to the exponent form, while
        // 100000 below stays plain.
        QTest::newRow("float large") << "float" << 1e20 << QByteArray("1e+20");
        QTest::newRow("float 100000") << "float" << 100000.0 << QByteArray("100000");
        // The 18 digits are rounded to 15: ...012345678 becomes ...012346, with the exponent
        // making up for the digits left out.
        QTest::newRow("float rounded")
            << "float" << 123456789012345678.0 << QByteArray("1.23456789012346e+17");
    }
    void writeFormats() {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        IniFile ini = IniFile::FromBytes(QByteArray());
        const QString s = QStringLiteral("S"), k = QStringLiteral("k");
        if (kind == QLatin1String("bool")) {
            ini.WriteBool(s, k, value != 0);
            // The default is the opposite of the written value, so a read that falls back to it
            // fails.
            QCOMPARE(ini.ReadBool(s, k, value == 0), value != 0);
        } else if (kind == QLatin1String("int")) {
            ini.WriteInteger(s, k, int(value));
            QCOMPARE(ini.ReadInteger(s, k, 7), int(value));
        } else {
            ini.WriteFloat(s, k, value);
            // Compared with the value of the written text and not with the original, since 1/3
            // loses digits on the way to the file.
            QCOMPARE(ini.ReadFloat(s, k, 7), text.toDouble());
        }
        QCOMPARE(ini.ToBytes(), "[S]\nk=" + text + "\n");
    }

    void floatUsesLocaleSeparator() {
        // A QLocale built without arguments is the current default, kept here to be restored
        // below.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        IniFile ini = IniFile::FromBytes("[S]\na=1,5\nb=1.5\nc=-2,5e3\nd=1.000\n");
        const double a = ini.ReadFloat(QStringLiteral("S"), QStringLiteral("a"), 0);
        const double b = ini.ReadFloat(QStringLiteral("S"), QStringLiteral("b"), 0);
        const double c = ini.ReadFloat(QStringLiteral("S"), QStringLiteral("c"), 0);
        const double d = ini.ReadFloat(QStringLiteral("S"), QStringLiteral("d"), 0);
        // Written with the German comma, but without the group points that German would put into
        // 1234567.
        ini.WriteFloat(QStringLiteral("S"), QStringLiteral("e"), 1234567.5);
        const QByteArray bytes = ini.ToBytes();
        // Put back before the first comparison: a failing one leaves the function, and the tests
        // after it would then run with a German default.
        QLocale::setDefault(previous);
        QCOMPARE(a, 1.5);
        QCOMPARE(b, 1.5);
        QCOMPARE(c, -2500.0);
        QCOMPARE(d, 1.0); // a point is a decimal point, never a group separator
        QCOMPARE(bytes, QByteArray("[S]\na=1,5\nb=1.5\nc=-2,5e3\nd=1.000\ne=1234567,5\n"));
    }

    void caseInsensitiveNames_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("sectionExists");
        QTest::newRow("same case") << "Display"
                                   << "Size" << 1 << true;
        QTest::newRow("upper") << "DISPLAY"
                               << "SIZE" << 1 << true;
        // The file has "[ Spaced ]" and "  K =2"; the blanks around both names are not part of
        // them.
        QTest::newRow("blanks in brackets") << "Spaced"
                                            << "k" << 2 << true;
        // The file spells the section with a small ï and is asked for Ï, so ignoring case has to
        // reach beyond ASCII letters.
        QTest::newRow("non-ASCII") << "ÜNÏCODE"
                                   << "kéY" << 3 << true;
        // The section exists and k exists in Spaced, but the two do not belong together, so the
        // default -1 comes back.
        QTest::newRow("key of another section") << "Display"
                                                << "k" << -1 << true;
        QTest::newRow("prefix is no match") << "Displa"
                                            << "Size" << -1 << false;
    }
    void caseInsensitiveNames() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, expected);
        QFETCH(bool, sectionExists);
        // The literal is split before "code" because a hexadecimal escape takes in as many hex
        // digits as follow, and c is one: written together, \xaf and c would form a single escape.
        const IniFile ini = IniFile::FromBytes("[dIsPlAy]\nsIzE=1\n[ Spaced ]\n  K =2\n"
                                               "[\xC3\x9cn\xC3\xaf"
                                               "code]\nK\xC3\xa9y=3\n");
        QCOMPARE(ini.ReadInteger(section, key, -1), expected);
        QCOMPARE(ini.SectionExists(section), sectionExists);
    }

    void duplicatesFirstWins_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("duplicate key") << "A"
                                       << "k" << 1;
        // The first block of A has no j, so the search goes on into [a] and takes the first of the
        // two there, 5 and not 6.
        QTest::newRow("key only in a later block") << "A"
                                                   << "j" << 5;
        // B stands between the two blocks of A; its k must neither be hidden by the earlier k=1
        // nor be replaced by the later k=4.
        QTest::newRow("same key name in another section") << "B"
                                                          << "k" << 3;
    }
    void duplicatesFirstWins() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, expected);
        // Both A and [a] count as one section, so k occurs three times in it, with 1, 2 and 4.
        const IniFile ini = IniFile::FromBytes("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\nj=5\nj=6\n");
        QCOMPARE(ini.ReadInteger(section, key, -1), expected);
    }

    void invalidUtf8AndNulBytes() {
        // The byte FF cannot occur in UTF-8, and C3 opens a two-byte character that y does not
        // complete. The section named by a NUL only has to be parsed without harm to the rest.
        const IniFile ini = IniFile::FromBytes(Bytes("[A]\nbad=x\xFF\xC3y\nnul=a\0b\n[\0]\n"));
        const QString bad = ini.ReadString(QStringLiteral("A"), QStringLiteral("bad"), QString());
        // Checks that the valid letters around the bad bytes survive. How many replacement
        // characters appear between them is left to the decoder.
        QVERIFY(bad.startsWith(QLatin1Char('x')) && bad.endsWith(QLatin1Char('y')));
        QVERIFY(bad.contains(QChar::ReplacementCharacter));
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("nul"), QString()),
                 QString::fromUtf8("a\0b", 3));
    }

    // Enormous files are read without trouble; what a program writes to them
    // reads back after a save, and the unread rest is kept.
    void enormousFile_data() {
        QTest::addColumn<bool>("lines");
        QTest::newRow("many lines") << true;
        QTest::newRow("one line") << false;
    }
    void enormousFile() {
        QFETCH(bool, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scalimo.ini"));
        // The second row has no header and, as the chunk shows, no line break either, so nothing
        // of that file can be parsed.
        const QByteArray head = lines ? QByteArray("; big\n[Display]\nSize=75%\n") : QByteArray();
        QByteArray chunk;
        if (lines) {
            // Each round adds about 5 kB, among them another [Display] with Size=x. The first
            // Size, from the head, has to win over these.
            while (chunk.size() < 1000000)
                chunk += "no equals sign\n[Display]\nSize=x\nk=" + QByteArray(5000, 'v') + "\n\r\n" +
                         Bytes("\0\xFF=\0\n");
        } else {
            chunk = QByteArray(1000000, '\0');
        }
        constexpr int chunks = 100;
        {
            // The inner block closes this file, so buffered bytes are written out before the size
            // is taken and the IniFile opens the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(head) == head.size());
            for (int i = 0; i < chunks; ++i)
                QVERIFY(f.write(chunk) == chunk.size());
        }
        const qint64 oldSize = QFileInfo(path).size();
        QVERIFY(oldSize >= 100000000);

        IniFile ini(path);
        // The head gives 75%. In the file without line breaks there is no key to find, and the
        // default is returned.
        QCOMPARE(ini.ReadString(QStringLiteral("Display"), QStringLiteral("Size"), QStringLiteral("d")),
                 lines ? QStringLiteral("75%") : QStringLiteral("d"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Display"), QStringLiteral("Missing"), 7), 7);
        // Where Size exists, 75% becomes 50% in place, which does not change the length. In the
        // file of one line, this write creates the section.
        ini.WriteString(QStringLiteral("Display"), QStringLiteral("Size"), QStringLiteral("50%"));
        ini.WriteInteger(QStringLiteral("Display"), QStringLiteral("Color"), 3);
        ini.WriteBool(QStringLiteral("General"), QStringLiteral("AutoStart"), true);
        QString error;
        QVERIFY2(SaveFile(ini, error), qPrintable(error));

        // A new object sees only what is on disk and parses it under the default limit, so the
        // written keys must have gone in before the unread part.
        const IniFile reread(path);
        QCOMPARE(reread.ReadString(QStringLiteral("Display"), QStringLiteral("Size"), QString()),
                 QStringLiteral("50%"));
        QCOMPARE(reread.ReadInteger(QStringLiteral("Display"), QStringLiteral("Color"), 7), 3);
        QCOMPARE(reread.ReadBool(QStringLiteral("General"), QStringLiteral("AutoStart"), false), true);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The growth is exact: 8 bytes for Color and 22 for the General section, or 49 when the
        // Display section with Size is new as well. A larger file would mean doubled keys, a
        // smaller one lost bytes.
        const qint64 added = lines
                                 ? qint64(qstrlen("Color=3\n") + qstrlen("[General]\nAutoStart=1\n"))
                                 : qint64(qstrlen("[Display]\nSize=50%\nColor=3\n[General]\nAutoStart=1\n"));
        QCOMPARE(f.size(), oldSize + added);
        // Compares only the last chunk; together with the exact size this shows that the unread
        // end was carried along, without loading the whole file.
        QVERIFY(f.seek(f.size() - chunk.size()));
        QVERIFY(f.read(chunk.size()) == chunk);
    }

    void saveCreatesAndReplaces() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scalimo.ini"));
        // The path does not exist yet. That is no error: the object starts out empty and the first
        // Save creates the file.
        IniFile ini(path);
        QVERIFY(!ini.SectionExists(QStringLiteral("A")));
        ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
        QString error;
        QVERIFY2(SaveFile(ini, error), qPrintable(error));
        QCOMPARE(ReadAll(path), QByteArray("[A]\nk=1\n"));
        // The same object is used on after a save, and the second save replaces the whole file
        // instead of adding to it.
        ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 22);
        QVERIFY2(SaveFile(ini, error), qPrintable(error));
        QCOMPARE(ReadAll(path), QByteArray("[A]\nk=22\n"));
        // The settings file is the only entry left, so a temporary file used by the save is gone,
        // a hidden one included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("scalimo.ini")});
    }

    // Only a regular file is read or replaced. Anything else reads as no file,
    // and saving over it fails and leaves it as it is. Opening a FIFO would
    // block until its other end is opened; the test opens that other end
    // itself, so that such a fault shows as a failure and not as a hang.
    void nonRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("link"); // the settings file is a link to it
        QTest::newRow("FIFO") << "FIFO" << false;
        QTest::newRow("link to a FIFO") << "FIFO" << true;
        QTest::newRow("socket") << "socket" << false;
        QTest::newRow("folder") << "folder" << false;
    }
    void nonRegularFile() {
        QFETCH(QString, kind);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scalimo.ini"));
        // The special file is made at target, while IniFile is given path. The two differ only in
        // the row with a link.
        const QString target = link ? dir.filePath(QStringLiteral("target")) : path;
        const QByteArray encoded = QFile::encodeName(target);
        if (kind == QLatin1String("FIFO")) {
            QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // A path in a socket address has a small fixed size. Strictly less leaves room for the
            // closing NUL, which is there because the address starts out zeroed.
            QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, encoded.constData(), encoded.size());
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(s >= 0);
            // bind creates the entry in the folder, and it stays after the socket is closed. The
            // result is checked only after the close so that a failure does not leave the
            // descriptor open.
            const int bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            ::close(s);
            QCOMPARE(bound, 0);
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scalimo.ini")));
        }
        if (link) QVERIFY(QFile::link(target, path));
        // Taken before IniFile sees the path, as the state that has to be found again after the
        // failed save.
        const mode_t type = FileType(target);
        const QStringList entries = Entries(dir.path());
        const bool fifo = kind == QLatin1String("FIFO");

        std::optional<FifoWriter> writer;
        // Has to wait at the FIFO before IniFile is built; otherwise a constructor that opened it
        // would hang.
        if (fifo) writer.emplace(target);
        IniFile ini(path);
        // Ends the thread before the test opens its own reader below, since a writer still waiting
        // would be released by that one.
        writer.reset();
        // Had the FIFO been read, the writer's k=1 would show up here.
        QCOMPARE(ini.ToBytes(), QByteArray());

        ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
        // A reader, so that opening the FIFO for writing does not block.
        const int reader = fifo ? ::open(encoded.constData(), O_RDONLY | O_NONBLOCK) : -1;
        QString error;
        const bool saved = SaveFile(ini, error);
        // Closed before the checks, because a failing one returns from the function.
        if (reader >= 0) ::close(reader);
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(FileType(target), type);
        // A save that renames a new file over the path would have replaced the link by a regular
        // file.
        if (link) QCOMPARE(FileType(path), mode_t(S_IFLNK));
        QCOMPARE(Entries(dir.path()), entries);
    }

    // Saving through a symbolic link writes the file at its end, with the
    // temporary file beside that file; the link stays as it is.
    void saveThroughSymlink_data() {
        QTest::addColumn<bool>("chain");        // a link to a link to the file
        QTest::addColumn<bool>("targetExists"); // else the save creates it
        QTest::newRow("link to a file") << false << true;
        QTest::newRow("link to a link to a file") << true << true;
        QTest::newRow("dangling link") << false << false;
    }
    void saveThroughSymlink() {
        QFETCH(bool, chain);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        // Links and file lie in separate folders, so it can be told beside which of them the
        // temporary file was made.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("links")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("files")));
        const QString links = dir.filePath(QStringLiteral("links"));
        const QString path = links + QStringLiteral("/scalimo.ini");
        const QString target = dir.filePath(QStringLiteral("files/real.ini"));
        if (targetExists) QVERIFY(WriteFile(target, "; keep me\n[A]\nk=1\n"));
        if (chain) {
            QVERIFY(QFile::link(target, links + QStringLiteral("/middle.ini")));
            QVERIFY(QFile::link(links + QStringLiteral("/middle.ini"), path));
        } else {
            QVERIFY(QFile::link(target, path));
        }
        const QStringList linkEntries = Entries(links);

        IniFile ini(path);
        // Loading follows the link as well: 1 comes from the file at its end, and a dangling link
        // reads as a missing file and gives the default 0.
        QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), targetExists ? 1 : 0);
        ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
        // Without write permission on the links' folder a temporary file can
        // only go beside the target (root writes regardless).
        QVERIFY(QFile::setPermissions(links, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool saved = SaveFile(ini, error);
        // Restored before the result is checked. A failing check would leave the function with a
        // folder in which the temporary directory could not delete the links.
        QVERIFY(QFile::setPermissions(links, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY2(saved, qPrintable(error));

        QCOMPARE(ReadAll(target),
                 targetExists ? QByteArray("; keep me\n[A]\nk=2\n") : QByteArray("[A]\nk=2\n"));
        QCOMPARE(Entries(links), linkEntries);
        QCOMPARE(FileType(path), mode_t(S_IFLNK));
        // symLinkTarget goes one step only, so in a chain the expected target is the middle link
        // and not the file.
        QCOMPARE(QFileInfo(path).symLinkTarget(), chain ? links + QStringLiteral("/middle.ini") : target);
        // With the dangling link this also shows that the file was created at the place the link
        // names.
        QCOMPARE(Entries(dir.filePath(QStringLiteral("files"))), QStringList{QStringLiteral("real.ini")});
    }

    void saveFailureKeepsOldFile_data() {
        // Each row prevents the save in a different way; afterwards there must be a reason in
        // error, the old content in place and no leftover file.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("valueSize"); // of the value written before the save
        QTest::addColumn<int>("sizeLimit"); // RLIMIT_FSIZE during the save for "size limit"
        QTest::newRow("target is a folder") << "folder" << 100000 << 0;
        QTest::newRow("folder does not exist") << "missing" << 100000 << 0;
        // The value is far larger than the 16384 bytes allowed, so part of the new file can be
        // written before the limit is hit.
        QTest::newRow("write fails midway") << "size limit" << 100000 << 16384;
        // Small enough to sit in a write buffer until the file is closed.
        QTest::newRow("write fails at the end") << "size limit" << 1000 << 100;
        QTest::newRow("read-only folder") << "read-only" << 100000 << 0;
        QTest::newRow("old file unreadable") << "unreadable" << 100000 << 0;
    }
    void saveFailureKeepsOldFile() {
        QFETCH(QString, how);
        QFETCH(int, valueSize);
        QFETCH(int, sizeLimit);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("scalimo.ini"));
        const QByteArray old("; keep me\n[A]\nk=1\n");
        QVERIFY(WriteFile(path, old));
        // The folder gets a file of its own, so that clearing the folder away to make room for the
        // settings file would be noticed as a loss.
        if (how == QLatin1String("folder")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scalimo.ini")));
            path = dir.filePath(QStringLiteral("scalimo.ini/inside.ini"));
            QVERIFY(WriteFile(path, old));
            path = dir.filePath(QStringLiteral("scalimo.ini"));
        } else if (how == QLatin1String("missing")) {
            // The parent folder is missing; the save must fail and not create it, which is checked
            // at the end.
            path = dir.filePath(QStringLiteral("missing/scalimo.ini"));
        } else if ((how == QLatin1String("read-only") || how == QLatin1String("unreadable")) &&
                   geteuid() == 0) {
            QSKIP("root reads and writes regardless of permissions");
        } else if (how == QLatin1String("unreadable")) {
            // The file may be written but not read. A save would then replace content that was
            // never loaded, here the comment line, so it has to be refused.
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }

        IniFile ini(path);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString(valueSize, QLatin1Char('x')));
        QString error;
        // Starts as true so that the check below fails should a branch not reach its save.
        bool saved = true;
        if (how == QLatin1String("size limit")) {
            rlimit previous{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
            rlimit small = previous;
            // Lowers only the soft limit. The hard limit stays, so an ordinary process may raise
            // the soft one again afterwards.
            small.rlim_cur = sizeLimit;
            // Going over the file size limit raises SIGXFSZ, which ends the process by default.
            // While it is ignored, the write fails with an error instead, which is the case to be
            // tested.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            saved = SaveFile(ini, error);
            // Lifted right after the save, because the limit holds for the whole process,
            // including a log file that the test program writes itself. The signal handler comes
            // back only once the limit is up.
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, oldHandler);
        } else if (how == QLatin1String("read-only")) {
            // Without write permission on the folder no temporary file can be created in it and no
            // entry replaced, although the old file itself is writable.
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            saved = SaveFile(ini, error);
            // Given back before the checks, so that the temporary directory can be removed even
            // when one of them fails.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            saved = SaveFile(ini, error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());

        if (how == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(ReadAll(path + QStringLiteral("/inside.ini")), old);
        } else if (how == QLatin1String("missing")) {
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
        } else {
            // The test took away its own right to read the file and needs it back to compare the
            // content.
            if (how == QLatin1String("unreadable")) QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            QCOMPARE(ReadAll(path), old);
            // The failed attempt must not leave its partly written file beside the old one.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("scalimo.ini")});
        }
    }
};

// Starts a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
