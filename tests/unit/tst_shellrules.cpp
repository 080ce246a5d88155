// The pure rules of the shell services: the version file's body, the
// autostart entry's Exec line, the support mail links, the product site's
// address, and where the settings file and the data folders are found.
#include "model/ProgramFiles.h"
#include "model/WebSites.h"
#include "platform/xdg/XdgDesktopEntry.h"
#include "services/Help.h"
#include "services/VersionRules.h"
#include "services/WebLinks.h"

#include <QtTest>

// Feeds the rules for versions, paths, links and addresses with tables of inputs and compares the
// results with spelled-out values. The rules get what they need to know as arguments, such as
// whether a folder is writable, where the home folder is or which folders exist, so the real
// environment plays no part. The test of the help pages is the exception: it reads the HTML files
// from the source tree and follows their links. A _data slot fills the table for the slot of the
// same name, and the metatype declaration lets VersionAnswer be a column in one.
Q_DECLARE_METATYPE(VersionAnswer)

class TestShellRules : public QObject {
    Q_OBJECT
  private slots:
    void versionBody_data();
    void versionBody();
    void execArgument_data();
    void execArgument();
    void programExec_data();
    void programExec();
    void autostartEntry();
    void configHome_data();
    void configHome();
    void mailLink_data();
    void mailLink();
    void siteBaseAddress_data();
    void siteBaseAddress();
    void settingsFile_data();
    void settingsFile();
    void dataFolder_data();
    void dataFolder();
    void helpTopic_data();
    void helpTopic();
    void shippedHelpPages();
};

// The bodies are compared with version 3.28. Whole parts compare as numbers and fractions as
// decimals: 3.3 means 3.30 and is newer, while 3.2 means 3.20 and 3.279 lies just below 3.28, so
// neither of these is.
void TestShellRules::versionBody_data() {
    // A bare string literal streamed into a row is stored as a QString, so rows for this column
    // have to spell out QByteArray.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<VersionAnswer>("answer");
    const auto N = VersionAnswer::Newer, S = VersionAnswer::NotNewer, E = VersionAnswer::Error;
    QTest::newRow("3.29") << QByteArray("3.29") << N;
    QTest::newRow("3.3 is 3.30") << QByteArray("3.3") << N;
    QTest::newRow("3.30") << QByteArray("3.30") << N;
    QTest::newRow("3.28") << QByteArray("3.28") << S;
    QTest::newRow("3.28 and a line break") << QByteArray("3.28\n") << S;
    QTest::newRow("3.28, CR LF and blanks") << QByteArray("3.28 \t\r\n") << S;
    QTest::newRow("3.280") << QByteArray("3.280") << S;
    QTest::newRow("10.0") << QByteArray("10.0") << N;
    QTest::newRow("4") << QByteArray("4") << N;
    QTest::newRow("3") << QByteArray("3") << S;
    QTest::newRow("03.29 leading zero") << QByteArray("03.29") << N;
    QTest::newRow("3.2") << QByteArray("3.2") << S;
    QTest::newRow("3.279") << QByteArray("3.279") << S;
    QTest::newRow("2.99") << QByteArray("2.99") << S;
    // Thirty digits overflow a 64-bit integer, yet the answer must be Newer and not an error or
    // the result of a wrapped-around number.
    QTest::newRow("a huge whole number") << QByteArray("123456789012345678901234567890.1") << N;
    QTest::newRow("empty") << QByteArray() << E;
    QTest::newRow("only white space") << QByteArray(" \n") << E;
    QTest::newRow("an HTML page") << QByteArray("<html><body>Log in to the network</body></html>") << E;
    // The limit is 64 bytes, counted before trimming: 4 + 60 = 64 passes, while 4 + 61 = 65 is
    // refused although it holds the same version.
    QTest::newRow("64 bytes: 3.29 and 60 blanks") << QByteArray("3.29" + QByteArray(60, ' ')) << N;
    QTest::newRow("65 bytes: 3.29 and 61 blanks") << QByteArray("3.29" + QByteArray(61, ' ')) << E;
    QTest::newRow("3..2") << QByteArray("3..2") << E;
    QTest::newRow("3.28.1") << QByteArray("3.28.1") << E;
    QTest::newRow("3.") << QByteArray("3.") << E;
    QTest::newRow(".3") << QByteArray(".3") << E;
    // White space is dropped at the end only, as in the rows with line breaks above; a blank in
    // front makes the body invalid.
    QTest::newRow("leading blank") << QByteArray(" 3.29") << E;
    QTest::newRow("v3.29") << QByteArray("v3.29") << E;
    QTest::newRow("ERROR") << QByteArray("ERROR") << E;
    QTest::newRow("3,29") << QByteArray("3,29") << E;
    // The octal escape ends after three digits, so the bytes are 3, point, 2, NUL and 9. The
    // explicit length 5 keeps what follows the NUL; without it the body would be 3.2 and count as
    // not newer.
    QTest::newRow("NUL inside") << QByteArray("3.2\0009", 5) << E;
}

void TestShellRules::versionBody() {
    QFETCH(QByteArray, body);
    QTEST(CompareVersionBody(body, "3.28"), "answer");
}

// Two layers of escaping are applied. Quoting an argument puts a backslash before a double quote,
// dollar sign, backtick or backslash; escaping the string value then doubles each backslash and
// writes a line break or tab as a backslash and a letter. The C++ literals here double the
// backslashes once more.
void TestShellRules::execArgument_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec"); // as the file holds it
    QTest::newRow("plain") << "/usr/bin/scalimo"
                           << "/usr/bin/scalimo";
    QTest::newRow("space") << "/opt/my tools/scalimo"
                           << "\"/opt/my tools/scalimo\"";
    // A single % would start a field code, so it is doubled; that alone calls for no quotes.
    QTest::newRow("percent, no other reserved character") << "/opt/100%/scalimo"
                                                          << "/opt/100%%/scalimo";
    QTest::newRow("percent and space") << "/opt/100 %/scalimo"
                                       << "\"/opt/100 %%/scalimo\"";
    // Traced: a"b is quoted as a\"b, and doubling the backslash gives a\\"b in the file.
    QTest::newRow("double quote") << "/opt/a\"b/scalimo"
                                  << "\"/opt/a\\\\\"b/scalimo\"";
    QTest::newRow("single quote") << "/home/o'neil/scalimo"
                                  << "\"/home/o'neil/scalimo\"";
    QTest::newRow("dollar") << "/opt/$HOME/scalimo"
                            << "\"/opt/\\\\$HOME/scalimo\"";
    QTest::newRow("backtick") << "/opt/`id`/scalimo"
                              << "\"/opt/\\\\`id\\\\`/scalimo\"";
    // One backslash becomes two by quoting and four by string escaping, which the literal spells
    // with eight.
    QTest::newRow("backslash") << "/opt/a\\b/scalimo"
                               << "\"/opt/a\\\\\\\\b/scalimo\"";
    QTest::newRow("line break") << "/opt/a\nb/scalimo"
                                << "\"/opt/a\\nb/scalimo\"";
    QTest::newRow("tab") << "/opt/a\tb/scalimo"
                         << "\"/opt/a\\tb/scalimo\"";
    QTest::newRow("semicolon and ampersand") << "/opt/a;b&c/scalimo"
                                             << "\"/opt/a;b&c/scalimo\"";
    QTest::newRow("tilde, hash, parentheses") << "/opt/~x#(y)/scalimo"
                                              << "\"/opt/~x#(y)/scalimo\"";
    QTest::newRow("equals sign needs no quotes") << "/opt/a=b/scalimo"
                                                 << "/opt/a=b/scalimo";
    QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/scalimo")
                               << QStringLiteral("/home/jürgen/scalimo");
}

void TestShellRules::execArgument() {
    QFETCH(QString, path);
    QTEST(ExecValue({path}), "exec");
}

// The Exec value of the autostart entry: what the desktop-entry rules and
// GLib both take, or none. GLib looks for the program named by the value as
// the file holds it, %% and all; a path with % is started through env.
void TestShellRules::programExec_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec"); // as the file holds it; "-" for none
    QTest::newRow("plain") << "/usr/bin/scalimo"
                           << "/usr/bin/scalimo";
    QTest::newRow("reserved characters") << "/opt/my \"tools\" $x/scalimo"
                                         << "\"/opt/my \\\\\"tools\\\\\" \\\\$x/scalimo\"";
    QTest::newRow("equals sign") << "/opt/a=b/scalimo"
                                 << "/opt/a=b/scalimo";
    QTest::newRow("line break") << "/opt/a\nb/scalimo"
                                << "\"/opt/a\\nb/scalimo\"";
    // With env in front, env is the program GLib looks for; the path is then a plain argument in
    // which %% turns back into %.
    QTest::newRow("percent") << "/opt/100%/scalimo"
                             << "env /opt/100%%/scalimo";
    QTest::newRow("percent and space") << "/opt/100 %/scalimo"
                                       << "env \"/opt/100 %%/scalimo\"";
    QTest::newRow("percent and backslash") << "/opt/a\\%/scalimo"
                                           << "env \"/opt/a\\\\\\\\%%/scalimo\"";
    // Without a % the equals sign does no harm, as in the row for it above, because no env is put
    // in front.
    QTest::newRow("percent and equals sign: env would take it for a variable") << "/opt/a=100%/scalimo"
                                                                               << "-";
    // The literal is split because a hex escape takes all the hex digits that follow: \x01b would
    // be the single character 0x1B.
    QTest::newRow("control character") << "/opt/a\x01"
                                          "b/scalimo"
                                       << "-";
    QTest::newRow("delete character") << "/opt/a\x7f/scalimo"
                                      << "-";
}

void TestShellRules::programExec() {
    QFETCH(QString, path);
    QFETCH(QString, exec);
    // A missing value is folded to "-" so that the table can spell it; the entry text must be
    // missing in exactly the same cases.
    QCOMPARE(ProgramExecValue(path).value_or("-"), exec);
    const std::optional<QString> entry = AutostartEntryText("Scalimo", path);
    QCOMPARE(entry.has_value(), exec != "-");
    if (entry) QVERIFY(entry->split('\n').contains("Exec=" + exec));
}

void TestShellRules::autostartEntry() {
    const QString text = AutostartEntryText("Scalimo", "/opt/my tools/scalimo").value_or(QString());
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("Name=Scalimo"));
    QVERIFY(lines.contains("Exec=\"/opt/my tools/scalimo\""));
    // The ^ keeps the TryExec line out of the count.
    QCOMPARE(lines.filter(QRegularExpression("^Exec=")).size(), 1);
    // Skipped by the session once the program is gone; shown with its icon.
    QVERIFY(lines.contains("TryExec=/opt/my tools/scalimo"));
    QVERIFY(lines.contains("Icon=" SCALIMO_APP_ID));
    // A path with a line break stays on the Exec line.
    QCOMPARE(AutostartEntryText("Scalimo", "/a\nb").value_or(QString()).count('\n'), text.count('\n'));
    QCOMPARE(AutostartEntryPath("/home/u/.config", "Scalimo"),
             QString("/home/u/.config/autostart/Scalimo.desktop"));
}

// XDG_CONFIG_HOME counts only as an absolute path.
void TestShellRules::configHome_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("folder");
    QTest::newRow("absolute") << "/tmp/cfg/"
                              << "/tmp/cfg";
    QTest::newRow("unset") << ""
                           << "/home/u/.config";
    QTest::newRow("relative") << "cfg"
                              << "/home/u/.config";
    QTest::newRow("relative to the current folder") << "./cfg"
                                                    << "/home/u/.config";
}

void TestShellRules::configHome() {
    QFETCH(QString, variable);
    // The home folder comes in as an argument, so the result does not depend on who runs the test.
    QTEST(XdgConfigHome(variable, "/home/u"), "folder");
}

void TestShellRules::mailLink_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("encoded"); // what the mail program receives
    QTest::newRow("any address") << MailLinkText("help@example.org", "Question about Scalimo")
                                 << "mailto:help@example.org?Subject=Question about Scalimo&Body="
                                 << QByteArray(
                                        "mailto:help@example.org?Subject=Question%20about%20Scalimo&Body=");
    // Here and in the next two rows the empty last column skips the comparison of the encoded
    // form. The address comes from its function, so a changed mailbox needs no change in the
    // table.
    QTest::newRow("question") << SupportMailLinkText(SupportMail::Question)
                              << "mailto:" + SupportMailAddress() + "?Subject=Question about Scalimo&Body="
                              << QByteArray();
    QTest::newRow("comments") << SupportMailLinkText(SupportMail::Comments)
                              << "mailto:" + CommentsMailAddress() + "?Subject=Comments on Scalimo&Body="
                              << QByteArray();
    QTest::newRow("bug") << SupportMailLinkText(SupportMail::Bug)
                         << "mailto:" + BugMailAddress() + "?Subject=Bug in Scalimo&Body=" << QByteArray();
}

void TestShellRules::mailLink() {
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QTEST(text, "expected");
    if (!encoded.isEmpty()) QCOMPARE(QUrl(text).toEncoded(), encoded);
    // Three different mailboxes.
    QCOMPARE(QSet<QString>({SupportMailAddress(), CommentsMailAddress(), BugMailAddress()}).size(), 3);
}

// The override is used when it is an http or https address with a host and without query, user
// info or blanks inside. Blanks around it and a trailing slash are dropped, and a folder is kept.
// The refused rows expect the built-in address whole, with no attempt to repair the override.
void TestShellRules::siteBaseAddress_data() {
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("base");
    const QString built = "http://www.scalimo.example";
    QTest::newRow("none") << "" << built;
    QTest::newRow("local server") << "http://127.0.0.1:8123"
                                  << "http://127.0.0.1:8123";
    QTest::newRow("trailing slash dropped") << "http://127.0.0.1:8123/"
                                            << "http://127.0.0.1:8123";
    QTest::newRow("with a folder") << "https://mirror.example.org/scalimo/"
                                   << "https://mirror.example.org/scalimo";
    QTest::newRow("blanks around") << "  http://10.0.0.1  "
                                   << "http://10.0.0.1";
    QTest::newRow("no scheme") << "127.0.0.1:8123" << built;
    QTest::newRow("a file") << "file:///etc" << built;
    QTest::newRow("ftp") << "ftp://example.org" << built;
    QTest::newRow("no host") << "http://" << built;
    QTest::newRow("a query") << "http://example.org/?x=1" << built;
    QTest::newRow("user info") << "http://user:pw@example.org" << built;
    QTest::newRow("not an address") << "http://exa mple.org" << built;
}

void TestShellRules::siteBaseAddress() {
    QFETCH(QString, override);
    QTEST(SiteBaseAddress("http://www.scalimo.example", override), "base");
}

// The file sits beside the program if that folder is writable or already holds it; otherwise it
// goes into a scalimo folder under the configuration folder. With no configuration folder known,
// the place beside the program is what remains.
void TestShellRules::settingsFile_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("file");
    QTest::newRow("portable, writable") << "/home/u/ruler/scalimo" << true << false << "/home/u/.config"
                                        << "/home/u/ruler/scalimo.ini";
    QTest::newRow("portable, file present") << "/home/u/ruler/scalimo" << true << true << "/home/u/.config"
                                            << "/home/u/ruler/scalimo.ini";
    // The existing file outweighs the missing write permission, so settings carried on a read-only
    // medium are still found there.
    QTest::newRow("read-only folder holding the file")
        << "/media/stick/scalimo" << false << true << "/home/u/.config"
        << "/media/stick/scalimo.ini";
    QTest::newRow("installed") << "/usr/bin/scalimo" << false << false << "/home/u/.config"
                               << "/home/u/.config/scalimo/scalimo.ini";
    QTest::newRow("installed, XDG_CONFIG_HOME elsewhere")
        << "/usr/local/bin/scalimo" << false << false << "/tmp/cfg/"
        << "/tmp/cfg/scalimo/scalimo.ini";
    // The name follows the program's own file name with the extension replaced: ruler.bin gives
    // ruler.ini.
    QTest::newRow("renamed program beside itself") << "/opt/r/ruler.bin" << true << false << "/home/u/.config"
                                                   << "/opt/r/ruler.ini";
    QTest::newRow("no configuration folder known") << "/usr/bin/scalimo" << false << false << ""
                                                   << "/usr/bin/scalimo.ini";
}

void TestShellRules::settingsFile() {
    QFETCH(QString, exe);
    QFETCH(bool, writable);
    QFETCH(bool, exists);
    QFETCH(QString, configHome);
    QTEST(SettingsFilePath(exe, {writable, exists, configHome}), "file");
}

// Each folder is looked for on its own, first beside the program, then in share/scalimo next to
// the program's folder: /usr/bin/scalimo leads to /usr/share/scalimo. If neither exists, the place
// beside the program is returned, so a returned path need not exist.
void TestShellRules::dataFolder_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QStringList>("folders"); // the folders that exist
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("help");
    QTest::newRow("portable") << "/home/u/ruler/scalimo"
                              << QStringList{"/home/u/ruler/Languages", "/home/u/ruler/help"}
                              << "/home/u/ruler/Languages"
                              << "/home/u/ruler/help";
    QTest::newRow("installed") << "/usr/bin/scalimo"
                               << QStringList{"/usr/share/scalimo/Languages", "/usr/share/scalimo/help"}
                               << "/usr/share/scalimo/Languages"
                               << "/usr/share/scalimo/help";
    QTest::newRow("beside wins over share")
        << "/opt/s/bin/scalimo" << QStringList{"/opt/s/bin/help", "/opt/s/share/scalimo/help"}
        << "/opt/s/bin/Languages"
        << "/opt/s/bin/help";
    QTest::newRow("one of each") << "/opt/s/bin/scalimo"
                                 << QStringList{"/opt/s/bin/Languages", "/opt/s/share/scalimo/help"}
                                 << "/opt/s/bin/Languages"
                                 << "/opt/s/share/scalimo/help";
    QTest::newRow("none: beside") << "/opt/s/bin/scalimo" << QStringList{} << "/opt/s/bin/Languages"
                                  << "/opt/s/bin/help";
}

void TestShellRules::dataFolder() {
    QFETCH(QString, exe);
    QFETCH(QStringList, folders);
    // Takes the place of the disk and matches exact text, so a path asked for as
    // /usr/bin/../share/scalimo/help would not be found: the rule has to resolve the parent folder
    // itself.
    const auto isDir = [&](const QString& p) { return folders.contains(p); };
    QTEST(FindDataFolder(exe, "Languages", isDir), "languages");
    QTEST(FindDataFolder(exe, "help", isDir), "help");
}

// The last part of helpFile is dropped and the help folder put in its place; an empty topic opens
// index.htm.
void TestShellRules::helpTopic_data() {
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("url");
    QTest::newRow("start page") << "/usr/share/scalimo/scalimo"
                                << ""
                                << "file:///usr/share/scalimo/help/index.htm";
    QTest::newRow("monitors") << "/usr/share/scalimo/scalimo"
                              << "2B_Behavior.htm#Multiple"
                              << "file:///usr/share/scalimo/help/2B_Behavior.htm#Multiple";
    // The blank has to become %20 while # stays as it is; encoded as %23 it would belong to the
    // file name and the anchor would be lost.
    QTest::newRow("custom settings, a folder with a space")
        << "/home/u/my ruler/scalimo"
        << "2F_General.htm#Custom"
        << "file:///home/u/my%20ruler/help/2F_General.htm#Custom";
}

void TestShellRules::helpTopic() {
    QFETCH(QString, helpFile);
    QFETCH(QString, topic);
    QTEST(HelpTopicUrl(helpFile, topic).toString(QUrl::FullyEncoded), "url");
}

// The pages the program and its dialogs open exist with their anchors; every
// link between the pages leads somewhere; one stylesheet, no scripts.
void TestShellRules::shippedHelpPages() {
    // The path of the source tree is built in as a macro. If the folder is missing, the loop below
    // runs zero times and the checks for help.css and index.htm after it fail instead.
    const QDir dir(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/help"));
    QMap<QString, QSet<QString>> anchors;
    QMap<QString, QStringList> links;
    const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\"")),
        href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& name : dir.entryList({"*.htm"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY2(!html.contains("<script", Qt::CaseInsensitive), qPrintable(name));
        QVERIFY2(html.contains("<link rel=\"stylesheet\" href=\"help.css\">"), qPrintable(name));
        // A page enters anchors with its first id, so a page without one is unknown there and a
        // link to it fails below.
        for (const auto& m : id.globalMatch(html))
            anchors[name] << m.captured(1);
        for (const auto& m : href.globalMatch(html))
            links[name] << m.captured(1);
    }
    QVERIFY(dir.exists("help.css"));
    QVERIFY(anchors.contains("index.htm"));
    QVERIFY(anchors["2B_Behavior.htm"].contains("Multiple"));
    QVERIFY(anchors["2F_General.htm"].contains("Custom"));
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        for (const QString& link : it.value()) {
            if (link == "help.css") continue;
            // A link such as #Custom has no page part and means the page it stands on;
            // 2F_General.htm#Custom splits into that page and Custom.
            const QString page = link.section('#', 0, 0).isEmpty() ? it.key() : link.section('#', 0, 0);
            const QString anchor = link.section('#', 1);
            // Targets are looked up among the pages just read, so a link leading out of the folder
            // fails too. Checking this first also keeps the lookup by [] from adding an empty
            // page.
            QVERIFY2(anchors.contains(page), qPrintable(it.key() + ": " + link));
            QVERIFY2(anchor.isEmpty() || anchors[page].contains(anchor), qPrintable(it.key() + ": " + link));
        }
}

// These rules need no window system, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_shellrules.moc"
