// The file queries of platform/Files.h on POSIX: stat(), and open() with
// O_NONBLOCK.
#include "platform/Files.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Result<FileKind> fileKindAt(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT) return FileKind::None;
        return Failure{qt_error_string(errno)};
    }
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    if (S_ISSOCK(st.st_mode)) return FileKind::Socket;
    return FileKind::Other;
}

Result<std::optional<QByteArray>> readRegularFile(const QString& path, qint64 maxBytes) {
    // The type is checked before opening: opening a FIFO waits for a writer
    // and a device may never end or may act on being opened. It is checked
    // again on what was opened, in case the name was replaced in between,
    // and O_NONBLOCK keeps that open from waiting on a FIFO (it changes
    // nothing for reading a regular file).
    const QByteArray name = QFile::encodeName(path);
    const std::optional<QByteArray> none;
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return none;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure{qt_error_string(errno)};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return none;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure{file.errorString()};
    }
    // Bounded read: a damaged or foreign file could be huge, or still growing.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return std::optional<QByteArray>(std::move(bytes));
    if (file.error() != QFileDevice::NoError) return Failure{file.errorString()};
    return std::optional<QByteArray>(std::move(bytes));
}
