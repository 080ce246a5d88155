// The system's desktop where it meets the file system: the autostart entry
// under the user's configuration folder, and starting a program by its path.
#include "platform/Desktop.h"

#include <QtTest>

namespace {

// Makes the parent folders first, because QFile::open does not create them. The mode is set after
// the bytes are written and the file closed, so the result does not depend on the umask. A failing
// QVERIFY returns from this helper only: the test is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions NotExecutable = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

// Qt Test runs init and cleanup around every data row, so each row gets an empty temporary folder
// with HOME and XDG_CONFIG_HOME pointing into it. Rows may therefore change the environment, the
// working directory and the entry without touching the user's own files or each other.
class TestSystemDesktop : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void autostartEntryPlaces_data();
    void autostartEntryPlaces();
    void removingTheEntry();
    void startProgram_data();
    void startProgram();

  private:
    // Owned by the fixture: made in init, deleted in cleanup, which also removes the folder from
    // disk.
    QTemporaryDir* m_dir = nullptr;
    QByteArray m_home, m_configHome;
    QString m_cwd;
};

void TestSystemDesktop::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_home = qgetenv("HOME");
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    m_cwd = QDir::currentPath();
    // Only "home" is made here. The "config" folder stays missing until a test or the code under
    // test creates it.
    QDir(m_dir->path()).mkpath("home");
    qputenv("HOME", QFile::encodeName(m_dir->filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
}

void TestSystemDesktop::cleanup() {
    // Must come before the folder is deleted: some tests move the working directory into it, and
    // the process would be left in a directory that is gone.
    QDir::setCurrent(m_cwd);
    qputenv("HOME", m_home);
    qputenv("XDG_CONFIG_HOME", m_configHome);
    delete m_dir;
    m_dir = nullptr;
}

// Whatever lies at the entry's place, switching on leaves an entry file
// there or says why not; what exists afterwards is what autostartEntryExists
// reports.
void TestSystemDesktop::autostartEntryPlaces_data() {
    QTest::addColumn<QString>("before"); // what lies at the entry's place
    QTest::addColumn<bool>("existsBefore");
    QTest::addColumn<bool>("written");
    // Empty in the rows where nothing is written, since the file is read only after a successful
    // write.
    QTest::addColumn<QString>("entryFile"); // where the entry's text is read, under the temporary folder
    QTest::newRow("nothing") << "" << false << true << "config/autostart/Scalimo.desktop";
    QTest::newRow("a folder") << "folder" << false << false << "";
    // A link whose target is missing counts as no entry. Writing goes through the link, so the
    // text turns up at the target.
    QTest::newRow("a link to a missing file")
        << "dangling link" << false << true << "elsewhere/entry.desktop";
    // The target's folder is missing too, so no file can be created through this link and the
    // write has to fail.
    QTest::newRow("a link into a missing folder") << "link nowhere" << false << false << "";
    QTest::newRow("relative XDG_CONFIG_HOME: ~/.config instead")
        << "relative" << false << true << "home/.config/autostart/Scalimo.desktop";
}

void TestSystemDesktop::autostartEntryPlaces() {
    QFETCH(QString, before);
    QFETCH(bool, written);
    QFETCH(QString, entryFile);
    const QDir tmp(m_dir->path());
    const QString entry = tmp.filePath("config/autostart/Scalimo.desktop");
    QVERIFY(tmp.mkpath("config/autostart"));
    // mkpath on the entry's own path puts a folder where the file should go.
    if (before == "folder") QVERIFY(tmp.mkpath(entry));
    if (before == "dangling link") {
        QVERIFY(tmp.mkpath("elsewhere"));
        QVERIFY(QFile::link(tmp.filePath("elsewhere/entry.desktop"), entry));
    }
    if (before == "link nowhere") QVERIFY(QFile::link(tmp.filePath("missing/entry.desktop"), entry));
    if (before == "relative") {
        QVERIFY(tmp.mkpath("cwd"));
        QDir::setCurrent(tmp.filePath("cwd"));
        // Taken literally, this would mean cwd/config. The working directory was moved to an empty
        // folder so that a wrongly placed entry shows up in the last check.
        qputenv("XDG_CONFIG_HOME", "config");
    }
    Desktop& d = systemDesktop();
    // Rows share one process but have different folders, so the entry's place must follow the
    // environment as it is now, not as it was at an earlier call.
    QTEST(d.autostartEntryExists("Scalimo"), "existsBefore");

    const Result<void> failed = d.writeAutostartEntry("Scalimo", "/opt/my tools/scalimo");
    QCOMPARE(failed.ok(), written);
    QCOMPARE(d.autostartEntryExists("Scalimo"), written);
    if (written) {
        QFile f(tmp.filePath(entryFile));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        // The path holds a blank, so it has to be quoted. The line breaks at both ends make sure
        // the whole line matches.
        QVERIFY(f.readAll().contains("\nExec=\"/opt/my tools/scalimo\"\n"));
    } else {
        QVERIFY2(failed.error().contains(entry), qPrintable(failed.error()));
    }
    if (before == "relative") QVERIFY(!tmp.exists("cwd/config"));
}

void TestSystemDesktop::removingTheEntry() {
    const QDir tmp(m_dir->path());
    Desktop& d = systemDesktop();
    // Nothing has made config/autostart in this test, so the write has to create the folders
    // itself.
    QVERIFY(d.writeAutostartEntry("Scalimo", "/usr/bin/scalimo").ok());
    QVERIFY(d.removeAutostartEntry("Scalimo").ok());
    QVERIFY(!d.autostartEntryExists("Scalimo"));
    QVERIFY(!tmp.exists("config/autostart/Scalimo.desktop"));
    // Through a link: the link goes, the file it leads to stays.
    writeFile(tmp.filePath("elsewhere/entry.desktop"), "[Desktop Entry]\n", NotExecutable);
    // QFile::link does not overwrite, so this works only because the entry was removed above. It
    // also needs the autostart folder to have survived that removal.
    QVERIFY(QFile::link(tmp.filePath("elsewhere/entry.desktop"),
                        tmp.filePath("config/autostart/Scalimo.desktop")));
    QVERIFY(d.autostartEntryExists("Scalimo"));
    QVERIFY(d.removeAutostartEntry("Scalimo").ok());
    QVERIFY(!d.autostartEntryExists("Scalimo"));
    QVERIFY(tmp.exists("elsewhere/entry.desktop"));
}

// A program is started only from a full path to a file that the system
// runs; anything else is not found, so that the user is offered a download.
void TestSystemDesktop::startProgram_data() {
    QTest::addColumn<QString>("path"); // "<dir>" stands for the temporary folder
    QTest::addColumn<Desktop::StartResult>("result");
    using R = Desktop::StartResult;
    QTest::newRow("a script") << "<dir>/bin/script" << R::Started;
    QTest::newRow("may not be run") << "<dir>/bin/not-executable" << R::NotFound;
    // The file has the execute permission, but the kernel refuses a text without an interpreter
    // line. A shell would run it, so this row also shows that no shell steps in.
    QTest::newRow("a script without #!") << "<dir>/bin/no-interpreter-line" << R::NotFound;
    QTest::newRow("its interpreter is missing") << "<dir>/bin/missing-interpreter" << R::NotFound;
    // The working directory is the temporary folder, so this path leads to the runnable script and
    // is still refused.
    QTest::newRow("a relative path") << "bin/script" << R::NotFound;
    QTest::newRow("a missing file") << "<dir>/bin/missing" << R::NotFound;
    // Folders usually carry the execute bit as well, so checking that bit alone would not be
    // enough.
    QTest::newRow("a folder") << "<dir>/bin" << R::NotFound;
}

void TestSystemDesktop::startProgram() {
    QFETCH(QString, path);
    const QDir tmp(m_dir->path());
    const QByteArray marker = QFile::encodeName(tmp.filePath("started"));
    // The marker file is the proof that the script really ran. The quotes keep the shell from
    // splitting its path at blanks.
    const QByteArray body = "echo started > '" + marker + "'\n";
    writeFile(tmp.filePath("bin/script"), "#!/bin/sh\n" + body, Executable);
    writeFile(tmp.filePath("bin/not-executable"), "#!/bin/sh\n" + body, NotExecutable);
    writeFile(tmp.filePath("bin/no-interpreter-line"), body, Executable);
    writeFile(tmp.filePath("bin/missing-interpreter"), "#!/nonexistent/sh\n" + body, Executable);
    QDir::setCurrent(tmp.path()); // where the relative path would lead
    path.replace("<dir>", tmp.path());

    QTEST(systemDesktop().startProgram(path, {}, tmp.path()), "result");
    QFETCH(Desktop::StartResult, result);
    // The script runs in a process of its own, so the marker may appear after startProgram has
    // returned. QTRY_VERIFY polls for it until a timeout.
    if (result == Desktop::StartResult::Started) QTRY_VERIFY(tmp.exists("started"));
}

QTEST_GUILESS_MAIN(TestSystemDesktop)
#include "tst_systemdesktop.moc"
