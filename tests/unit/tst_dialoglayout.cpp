/*
 * Checks plain-value helpers for message dialogs: the geometry of label, icon, bevel and button
 * column, the mapping of a modal code to a button number, line break clean-up, help references
 * turned into file URLs, and centring over a rectangle. Most tests are pairs: a slot ending in
 * _data fills a table, and the slot of the same name runs once per row, fetching inputs by column
 * name and comparing results with the expected columns. The tests share no state, so rows can be
 * added or reordered freely. A new column needs a value in every row of its table.
 */
#include "services/DialogLayout.h"

#include <QtTest>

class TestDialogLayout : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test finds these slots by name, so a test and its _data partner must keep matching names;
    // a renamed partner would leave the test without its rows.
    void layout_data();
    void layout();
    void modalResult_data();
    void modalResult();
    void lineBreaks_data();
    void lineBreaks();
    void helpUrl_data();
    void helpUrl();
    void centred();
};

void TestDialogLayout::layout_data() {
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QList<QSize>>("captions");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<bool>("stretched");
    QTest::addColumn<QRect>("bevel");
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<int>("buttonHeight");
    QTest::addColumn<int>("column");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QList<int>>("buttonTops"); // every button's top; left is the bevel's width + 16

    // The expected numbers fit these sums. Button width is the widest caption plus 32, at least
    // 65; button height is the tallest caption plus 12, at least 25; buttons stand 8 apart. With
    // three buttons that gives 40 + 32 = 72 wide and 3 * 25 + 2 * 8 = 91 for the column. The bevel
    // ends 16 past the label, and the client width is bevel width + 16 + button width + 8: 182 +
    // 16 + 72 + 8 = 278.
    const QSize ok(15, 13);
    // One line beside the icon: the label takes the icon's height.
    QTest::newRow("short, icon, 1 button")
        << QSize(100, 13) << QList<QSize>{ok} << true << QRect(72, 24, 100, 32) << true
        << QRect(8, 8, 180, 64) << 65 << 25 << 25 << QSize(269, 80) << QList<int>{47};
    // One line, three buttons: the label reaches down to the button column.
    QTest::newRow("short, no icon, 3 buttons")
        << QSize(150, 13) << QList<QSize>{{20, 13}, {40, 13}, {30, 13}} << false << QRect(24, 24, 150, 59)
        << true << QRect(8, 8, 182, 91) << 72 << 25 << 91 << QSize(278, 107) << QList<int>{8, 41, 74};
    // Several lines: the label keeps its own size, the buttons sit at the bottom.
    QTest::newRow("long, icon, 2 buttons")
        << QSize(300, 78) << QList<QSize>{{50, 13}, {90, 13}} << true << QRect(72, 24, 300, 78) << false
        << QRect(8, 8, 380, 110) << 122 << 25 << 58 << QSize(526, 126) << QList<int>{60, 93};
    // Text exactly as high as the column allows: no stretching.
    QTest::newRow("label fills column exactly")
        << QSize(150, 59) << QList<QSize>{ok, ok, ok} << false << QRect(24, 24, 150, 59) << false
        << QRect(8, 8, 182, 91) << 65 << 25 << 91 << QSize(271, 107) << QList<int>{8, 41, 74};
    // Captions in a large font make every button taller.
    QTest::newRow("tall captions") << QSize(80, 13) << QList<QSize>{{10, 20}, {10, 14}} << false
                                   << QRect(24, 24, 80, 40) << true << QRect(8, 8, 112, 72) << 65 << 32 << 72
                                   << QSize(201, 88) << QList<int>{8, 48};
    // 33 pixels of caption fit the minimum width, 34 widen every button.
    QTest::newRow("caption 33 wide") << QSize(40, 32) << QList<QSize>{{33, 13}} << false
                                     << QRect(24, 24, 40, 32) << false << QRect(8, 8, 72, 64) << 65 << 25
                                     << 25 << QSize(161, 80) << QList<int>{47};
    QTest::newRow("caption 34 wide") << QSize(40, 32) << QList<QSize>{{34, 13}} << false
                                     << QRect(24, 24, 40, 32) << false << QRect(8, 8, 72, 64) << 66 << 25
                                     << 25 << QSize(162, 80) << QList<int>{47};
    // An empty message still gets a label as high as an icon.
    QTest::newRow("empty message") << QSize(0, 0) << QList<QSize>{ok} << false << QRect(24, 24, 0, 32) << true
                                   << QRect(8, 8, 32, 64) << 65 << 25 << 25 << QSize(121, 80)
                                   << QList<int>{47};
}

void TestDialogLayout::layout() {
    QFETCH(QSize, text);
    QFETCH(QList<QSize>, captions);
    QFETCH(bool, icon);

    const DialogLayout l = ComputeDialogLayout(text, captions, icon);

    QTEST(l.Label, "label");
    QTEST(l.LabelStretched, "stretched");
    QTEST(l.Bevel, "bevel");
    // Without an icon the rectangle must be a null QRect, not merely one that goes unused.
    QCOMPARE(l.Icon, icon ? QRect(24, 24, 32, 32) : QRect());
    QTEST(l.ButtonWidth, "buttonWidth");
    QTEST(l.ButtonHeight, "buttonHeight");
    QTEST(l.ColumnHeight, "column");
    QTEST(l.Client, "client");

    QFETCH(QList<int>, buttonTops);
    // A wrong count ends the test here, so the loop below can't index past the buttons.
    QCOMPARE(l.Buttons.size(), buttonTops.size());
    for (int i = 0; i < buttonTops.size(); ++i)
        QCOMPARE(l.Buttons[i], QRect(l.Bevel.width() + 16, buttonTops[i], l.ButtonWidth, l.ButtonHeight));
    // The column ends 8 pixels above the bottom and 8 from the right edge.
    QCOMPARE(l.Buttons.last().bottom() + 1, l.Client.height() - 8);
    // QRect::right() and bottom() name the last pixel inside the rectangle, hence the + 1 to get
    // the edge.
    QCOMPARE(l.Buttons.last().right() + 1, l.Client.width() - 8);
}

void TestDialogLayout::modalResult_data() {
    QTest::addColumn<int>("modal");
    QTest::addColumn<int>("answer");
    QTest::newRow("first button") << 101 << 1;
    QTest::newRow("third button") << 103 << 3;
    // Button numbers start above 100, so 101 is button 1, while 100 itself and the smaller
    // standard codes all give 0.
    QTest::newRow("boundary 100") << 100 << 0;
    QTest::newRow("cancel") << 2 << 0;
    QTest::newRow("rejected") << 0 << 0;
}

void TestDialogLayout::modalResult() {
    QFETCH(int, modal);
    QTEST(DialogResultFromModal(modal), "answer");
}

void TestDialogLayout::lineBreaks_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lines");
    QTest::newRow("CR LF") << "one\r\ntwo"
                           << "one\ntwo";
    QTest::newRow("lone CR") << "one\rtwo"
                             << "one\ntwo";
    QTest::newRow("two CR make an empty line") << "one\r\rtwo"
                                               << "one\n\ntwo";
    // CR LF has to be taken as one break before a lone CR is looked at. Turning CR into LF first
    // would give three breaks here instead of two.
    QTest::newRow("CR LF then CR") << "one\r\n\rtwo"
                                   << "one\n\ntwo";
    QTest::newRow("LF kept") << "one\ntwo"
                             << "one\ntwo";
}

void TestDialogLayout::lineBreaks() {
    QFETCH(QString, message);
    QTEST(NormalizeLineBreaks(message), "lines");
}

void TestDialogLayout::helpUrl_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QUrl>("url");
    auto page = [](const QString& path, const QString& anchor) {
        QUrl u = QUrl::fromLocalFile(path);
        // An empty but non-null fragment still counts as present in QUrl and would make the URLs
        // unequal, so it is set only when there is an anchor.
        if (!anchor.isEmpty()) u.setFragment(anchor);
        return u;
    };
    // The topic after "::" is looked up in a help directory beside the .chm file, and the part
    // after # becomes the fragment.
    QTest::newRow("topic with anchor") << "/opt/scalimo/scalimo.chm::2B_Behavior.htm#Multiple"
                                       << page("/opt/scalimo/help/2B_Behavior.htm", "Multiple");
    QTest::newRow("path with spaces") << "/home/a b/my tools/scalimo.chm::2F_General.htm#Custom"
                                      << page("/home/a b/my tools/help/2F_General.htm", "Custom");
    QTest::newRow("topic with leading slash")
        << "/opt/scalimo/scalimo.chm::/2F_General.htm" << page("/opt/scalimo/help/2F_General.htm", "");
    QTest::newRow("start page") << "/opt/scalimo/scalimo.chm" << page("/opt/scalimo/help/index.htm", "");
    QTest::newRow("empty") << "" << QUrl();
}

void TestDialogLayout::helpUrl() {
    QFETCH(QString, reference);
    QTEST(HelpReferenceUrl(reference), "url");
}

void TestDialogLayout::centred() {
    // Half the spare room goes on either side: (1920 - 300) / 2 = 810 and (1080 - 100) / 2 = 490.
    QCOMPARE(CenteredOver(QRect(0, 0, 1920, 1080), QSize(300, 100)), QPoint(810, 490));
    // A dialog wider than the rectangle sticks out on both sides and isn't pushed back to 0. The
    // halving truncates toward zero: 100 + (60 - 301) / 2 = 100 - 120 = -20, where rounding down
    // would give -21.
    QCOMPARE(CenteredOver(QRect(100, 50, 60, 800), QSize(301, 101)), QPoint(-20, 399));
}

// No application object is created, so a test added here can't rely on fonts, pixmaps or a screen.
QTEST_APPLESS_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
