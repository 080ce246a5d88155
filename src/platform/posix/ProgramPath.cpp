/*
 * Finds the running program's file through the kernel's link and, when the folder's name does not
 * survive conversion to text, builds a path through an open descriptor instead. That search fills
 * one shared record, which nativeFilePath reads to turn such paths back into the folder's real
 * bytes. Until programFilePath has run, the record is empty and paths are simply encoded.
 */
#include "platform/ProgramPath.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct FolderAlias {
    QString alias;     // /proc/<pid>/fd/<n>
    QByteArray target; // the folder's own name
};

FolderAlias& folderAlias() {
    static FolderAlias alias;
    return alias;
}

// The link /proc/self/exe as the kernel gives it; empty when it cannot be read.
QByteArray executableBytes() {
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
    // counts as unreadable.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size()) return QByteArray();
    buffer.truncate(n);
    return buffer;
}

// A byte that is not UTF-8 decodes to a replacement character, which encodes to different bytes,
// so the round trip shows the loss.
bool isText(const QByteArray& bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString findProgramFilePath() {
    const QByteArray exe = executableBytes();
    if (exe.isEmpty() || !exe.startsWith('/')) return QCoreApplication::applicationFilePath();
    if (isText(exe)) return QFile::decodeName(exe);
    const qsizetype slash = exe.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : exe.left(slash);
    const QString name = QFile::decodeName(exe.mid(slash + 1));
    // Only the file's own name is not text here, so the folder needs no descriptor; the name
    // carries replacement characters.
    if (isText(folder)) return QFile::decodeName(folder) + QLatin1Char('/') + name;
    // Kept open for the program's life. O_PATH: only a name, no right to
    // read the folder is needed; not passed on to started programs.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return QFile::decodeName(exe);
    FolderAlias& a = folderAlias();
    // The number of this process, not "self", which would mean whichever process opens the path.
    a.alias = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
    a.target = folder;
    return a.alias + QLatin1Char('/') + name;
}

} // namespace

QString programFilePath() {
    // The static runs the search once, so repeated calls open no further descriptors.
    static const QString path = findProgramFilePath();
    return path;
}

QString programFilePathBeforeApplication() {
    const QByteArray exe = executableBytes();
    return exe.startsWith('/') && isText(exe) ? QFile::decodeName(exe) : QString();
}

QByteArray nativeFilePath(const QString& path) {
    const FolderAlias& a = folderAlias();
    // The next character must be a slash or the end: the alias /proc/7/fd/1 must not match
    // /proc/7/fd/12/x.
    if (!a.alias.isEmpty() && path.startsWith(a.alias) &&
        (path.size() == a.alias.size() || path.at(a.alias.size()) == QLatin1Char('/')))
        return a.target + QFile::encodeName(path.mid(a.alias.size()));
    return QFile::encodeName(path);
}

QString displayFilePath(const QString& path) {
    return QFile::decodeName(nativeFilePath(path));
}
