#include "platform/posix/Programs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

Desktop::StartResult startDetachedProgram(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder) {
    using StartResult = Desktop::StartResult;
    const QFileInfo file(program);
    // Only a full path: a relative one would depend on the current folder.
    if (!QDir::isAbsolutePath(program) || !file.isFile() || !file.isExecutable())
        return StartResult::NotFound;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // The system refused to run the file (a script without "#!", a missing
    // interpreter, a binary for another machine): nothing that starts.
    return process.startDetached() ? StartResult::Started : StartResult::NotFound;
}
