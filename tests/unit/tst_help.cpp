// The help pages: every command of the ruler's menus is described on one of
// them under its English caption, and every link and anchor resolves, the
// topics the program opens among them.
#include "lang/Languages.h"
#include "model/RulerModel.h"
#include "services/Help.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>
#include <functional>

namespace {

QDir helpFolder() {
    return QDir(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/help"));
}

QString readPage(const QString& name) {
    QFile f(helpFolder().filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList pages() {
    return helpFolder().entryList({QStringLiteral("*.htm")}, QDir::Files);
}

// The pages' text as a reader sees it: without tags, entities decoded, every
// run of white space one space.
QString readableText() {
    QString all;
    for (const QString& p : pages())
        all += QTextDocumentFragment::fromHtml(readPage(p)).toPlainText() + QLatin1Char(' ');
    return all.simplified();
}

// The ids a page defines.
QSet<QString> anchors(const QString& html) {
    QSet<QString> ids;
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : id.globalMatch(html))
        ids.insert(m.captured(1));
    return ids;
}

// Whether a reference from a help page ("page.htm#anchor", "#anchor",
// "help.css") names a file of the help folder and, with an anchor, an id on
// that page.
std::optional<QString> unresolved(const QString& fromPage, const QString& reference) {
    const QString file = reference.section(QLatin1Char('#'), 0, 0);
    const QString anchor = reference.section(QLatin1Char('#'), 1);
    const QString target = file.isEmpty() ? fromPage : file;
    if (!helpFolder().exists(target)) return QStringLiteral("no file %1").arg(target);
    if (!anchor.isEmpty() && !anchors(readPage(target)).contains(anchor))
        return QStringLiteral("no id \"%1\" on %2").arg(anchor, target);
    return std::nullopt;
}

// The name under which a menu item is looked for: its text, or its caption
// up to a value it shows (Custom: 150 dpi, Use Monitor "1", Scalimo Online
// (host)). The axis lock's caption follows the orientation: both are looked
// for.
QString commandName(const MenuItem& item) {
    if (item.TextId > 0) return BuiltInText(item.TextId);
    static const QRegularExpression value(QStringLiteral("[:\"(].*$"));
    return QString(item.Caption).remove(value).trimmed();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
  private slots:
    void everyCommandIsDescribed_data();
    void everyCommandIsDescribed();
    void linksResolve_data();
    void linksResolve();
    void programTopicsResolve_data();
    void programTopicsResolve();
};

void TestHelp::everyCommandIsDescribed_data() {
    QTest::addColumn<QString>("name");
    LoadLanguages(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages/"));
    QMap<QString, QStringList> commands; // name -> the items that bear it
    for (const bool rotated : {false, true}) {
        RulerModel model;
        model.menu.BuildLanguageMenu();
        model.menu.menuRotate->SetChecked(rotated);
        model.ApplyCaptions();
        std::function<void(MenuItem&)> walk = [&](MenuItem& m) {
            for (int i = 0; i < m.Count(); ++i) {
                MenuItem& item = *m.Items(i);
                if (item.Kind != ItemKind::Separator && !commands[commandName(item)].contains(item.Name))
                    commands[commandName(item)] << item.Name;
                walk(item);
            }
        };
        walk(model.menu.RightMenu);
        walk(model.menu.TrayMenu);
    }
    for (auto it = commands.cbegin(); it != commands.cend(); ++it)
        QTest::newRow(qPrintable(it.value().join(QLatin1Char(' ')))) << it.key();
}

void TestHelp::everyCommandIsDescribed() {
    QFETCH(QString, name);
    static const QString text = readableText();
    QVERIFY(!name.isEmpty());
    // As a word of its own: "Up" is not found in "Updates".
    const QRegularExpression word(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(name) +
                                  QStringLiteral("(?!\\w)"));
    QVERIFY2(text.contains(word), qPrintable(name));
}

void TestHelp::linksResolve_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("reference");
    static const QRegularExpression link(QStringLiteral("\\bhref=\"([^\"]*)\""));
    for (const QString& p : pages())
        for (const QRegularExpressionMatch& m : link.globalMatch(readPage(p))) {
            const QString ref = m.captured(1);
            if (ref.contains(QLatin1String("://")) || ref.startsWith(QLatin1String("mailto:"))) continue;
            QTest::newRow(qPrintable(p + QLatin1Char(' ') + ref)) << p << ref;
        }
}

void TestHelp::linksResolve() {
    QFETCH(QString, page);
    QFETCH(QString, reference);
    const auto problem = unresolved(page, reference);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
}

void TestHelp::programTopicsResolve_data() {
    QTest::addColumn<QString>("topic");
    QTest::newRow("start page") << QStringLiteral("index.htm");
    for (const char* topic : HelpTopics)
        QTest::newRow(topic) << QString::fromLatin1(topic);
}

void TestHelp::programTopicsResolve() {
    QFETCH(QString, topic);
    const auto problem = unresolved(QString(), topic);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
