// The keys that no menu item carries, what the copy commands put on the
// clipboard and where their notice goes.
#include "lang/Languages.h"
#include "measure/CopyText.h"
#include "measure/InfoLine.h"
#include "model/KeyCommands.h"
#include "model/RulerModel.h"
#include "services/Notice.h"

#include <QtTest>

// Compares key presses, copied texts and the notice's place with expected values, mostly row by
// row from tables. Qt Test runs a slot once for each row of the slot with the same name plus
// _data, and QFETCH and QTEST read the columns by name, so names and types must agree in both. The
// enum is declared as a metatype here because its values pass through such a table. The helpers
// are called directly, without a ruler window; the notice's text depends on a registered language
// state, which its slot sets and takes back itself.
Q_DECLARE_METATYPE(KeyCommand)

class TestCopyText : public QObject {
    Q_OBJECT
    LanguageState m_language; // the language of the notice's texts

  private slots:
    void keyCommands_data();
    void keyCommands();
    void noMenuItemCarriesTheKeys();
    void colorCode_data();
    void colorCode();
    void measurement_data();
    void measurement();
    void pointText();
    void noticeText();
    void noticePos_data();
    void noticePos();
};

// Modifiers have to match exactly: an added Alt or a missing Shift turns a known key into None,
// and so does Ctrl on the Menu key. The keypad flag is the exception, as the Menu key opens the
// menu with or without it.
void TestCopyText::keyCommands_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<KeyCommand>("command");
    const auto cs = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("ctrl+shift+c") << QKeyCombination(cs, Qt::Key_C) << KeyCommand::CopyColor;
    QTest::newRow("ctrl+shift+d") << QKeyCombination(cs, Qt::Key_D) << KeyCommand::CopyMeasurement;
    QTest::newRow("shift+f10") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F10) << KeyCommand::OpenMenu;
    QTest::newRow("menu") << QKeyCombination(Qt::Key_Menu) << KeyCommand::OpenMenu;
    QTest::newRow("menu, keypad flag")
        << QKeyCombination(Qt::KeypadModifier, Qt::Key_Menu) << KeyCommand::OpenMenu;
    // The menu's own keys and near misses.
    QTest::newRow("ctrl+c (custom settings)")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_C) << KeyCommand::None;
    QTest::newRow("ctrl+d (monitors again)")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_D) << KeyCommand::None;
    QTest::newRow("ctrl+shift+alt+c") << QKeyCombination(cs | Qt::AltModifier, Qt::Key_C) << KeyCommand::None;
    QTest::newRow("shift+c") << QKeyCombination(Qt::ShiftModifier, Qt::Key_C) << KeyCommand::None;
    QTest::newRow("f10") << QKeyCombination(Qt::Key_F10) << KeyCommand::None;
    QTest::newRow("ctrl+shift+f10") << QKeyCombination(cs, Qt::Key_F10) << KeyCommand::None;
    QTest::newRow("ctrl+menu") << QKeyCombination(Qt::ControlModifier, Qt::Key_Menu) << KeyCommand::None;
    QTest::newRow("ctrl+shift+right (a snap)") << QKeyCombination(cs, Qt::Key_Right) << KeyCommand::None;
}
void TestCopyText::keyCommands() {
    QFETCH(QKeyCombination, key);
    QTEST(KeyCommandOf(key), "command");
}

// The keys come beside the menu: none of its items (hidden ones included)
// has one of them as its shortcut.
void TestCopyText::noMenuItemCarriesTheKeys() {
    RulerModel model;
    const auto cs = Qt::ControlModifier | Qt::ShiftModifier;
    // The four Ctrl+Shift+arrow keys belong to the list although KeyCommandOf answers None for
    // Ctrl+Shift+Right: no menu item may hold them either.
    for (QKeyCombination k : {QKeyCombination(cs, Qt::Key_C), QKeyCombination(cs, Qt::Key_D),
                              QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_Menu),
                              QKeyCombination(cs, Qt::Key_Left), QKeyCombination(cs, Qt::Key_Right),
                              QKeyCombination(cs, Qt::Key_Up), QKeyCombination(cs, Qt::Key_Down)}) {
        const MenuItem* item = model.menu.RightMenu.FindShortCut(QKeySequence(k));
        // The message asks for the name only when an item was found, because its text may be built
        // even if the check passes and the pointer is null.
        QVERIFY2(!item, qPrintable(QKeySequence(k).toString() + " is " + (item ? item->Name : QString())));
    }
    // The test can see an item's key.
    QVERIFY(model.menu.RightMenu.FindShortCut(QKeySequence(Qt::ControlModifier | Qt::Key_C)));
}

// Each channel takes two upper-case digits, padded with a zero, so a blue of 10 alone gives
// #00000A. Alpha has no influence: 0x00FF8000 is fully transparent and still gives #FF8000.
void TestCopyText::colorCode_data() {
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("code");
    QTest::newRow("red 18, green 52, blue 86") << 0xFF123456u << "#123456";
    QTest::newRow("upper-case digits") << 0xFFABCDEFu << "#ABCDEF";
    QTest::newRow("leading zeros") << 0xFF00000Au << "#00000A";
    QTest::newRow("alpha left out") << 0x00FF8000u << "#FF8000";
    QTest::newRow("white") << 0xFFFFFFFFu << "#FFFFFF";
}
void TestCopyText::colorCode() {
    QFETCH(uint, color);
    QFETCH(QString, code);
    QCOMPARE(ColorCode(color), code);
    // The information line shows the same code.
    InfoLineInputs in;
    // With the other parts switched off the colour code closes the line, and the check looks at
    // the end alone, so the text before it may change freely.
    in.showScale = in.showMouse = in.showHints = false;
    in.pointer = QPoint(1, 2);
    in.pixel = color;
    QVERIFY2(InfoLineText(in).endsWith(" (" + code + ")"), qPrintable(InfoLineText(in)));
}

void TestCopyText::measurement_data() {
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("horizontal, pixels")
        << QPoint(812, 403) << QPoint(1112, 403) << 1.0 << true << "px"
        << QStringLiteral("(812, 403) \u2013 (1112, 403): dX 300 px, dY 0 px, D 300 px, 0.0°");
    QTest::newRow("30 by 40") << QPoint(10, 10) << QPoint(40, 50) << 1.0 << true << "px"
                              << QStringLiteral(
                                     "(10, 10) \u2013 (40, 50): dX 30 px, dY 40 px, D 50 px, 53.1°");
    // 72 / 2.54 is about 28.35 pixels per centimetre, so 30, 40 and 50 pixels become 1.058, 1.411
    // and 1.764. The angle is that of the pixel row above, as the unit cancels out of it.
    QTest::newRow("centimetres at 72 dpi")
        << QPoint(10, 10) << QPoint(40, 50) << 72 / 2.54 << false << "cm"
        << QStringLiteral("(10, 10) \u2013 (40, 50): dX 1.058 cm, dY 1.411 cm, D 1.764 cm, 53.1°");
    // With dX 0 the angle is 90.0° even though dY is 0 too, a case in which dividing dY by dX has
    // no answer.
    QTest::newRow("the same point")
        << QPoint(5, 5) << QPoint(5, 5) << 72 / 2.54 << false << "cm"
        << QStringLiteral("(5, 5) \u2013 (5, 5): dX 0.000 cm, dY 0.000 cm, D 0.000 cm, 90.0°");
    // Distances carry no sign: -980 - (-1280) gives 300 whichever point comes first, and the angle
    // follows from these absolute values. The points themselves keep their order and their signs.
    QTest::newRow("second point first, left of the first monitor")
        << QPoint(-980, 380) << QPoint(-1280, -20) << 1.0 << true << "px"
        << QStringLiteral("(-980, 380) \u2013 (-1280, -20): dX 300 px, dY 400 px, D 500 px, 53.1°");
    // The number of decimals is chosen for each value on its own: 1200 / 100 is 12 and gets two,
    // while the 0 in the same line keeps three.
    QTest::newRow("inches, from 10 on two decimals")
        << QPoint(0, 0) << QPoint(0, 1200) << 100.0 << false << "in"
        << QStringLiteral("(0, 0) \u2013 (0, 1200): dX 0.000 in, dY 12.00 in, D 12.00 in, 90.0°");
    QTest::newRow("a language's pixel label")
        << QPoint(0, 0) << QPoint(7, 0) << 1.0 << true << QStringLiteral("пкс")
        << QStringLiteral("(0, 0) \u2013 (7, 0): dX 7 пкс, dY 0 пкс, D 7 пкс, 0.0°");
}
void TestCopyText::measurement() {
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(double, pixelsPerUnit);
    QFETCH(bool, pixels);
    QFETCH(QString, unit);
    QTEST(MeasurementText(p1, p2, pixelsPerUnit, pixels, unit), "text");
}

void TestCopyText::pointText() {
    QCOMPARE(PointText(QPoint(812, 403)), "(812, 403)");
    QCOMPARE(PointText(QPoint(-1280, -5)), "(-1280, -5)");
}

// The English checks come before LoadLanguages because those texts have to be there without any
// language file. A null text selects the other notice, which tells that nothing was copied.
void TestCopyText::noticeText() {
    UseLanguageState(&m_language);
    QCOMPARE(CopyNoticeText("#123456"), "Copied to the clipboard:\n#123456");
    QCOMPARE(CopyNoticeText(QString()), "Nothing was copied: the screen cannot be read here.");
    LoadLanguages(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages"));
    // Changing the code in the registered state is enough to switch: the next CopyNoticeText call
    // answers in the new language.
    m_language.Code = "DE";
    QCOMPARE(CopyNoticeText("#123456"), "In die Zwischenablage kopiert:\n#123456");
    m_language.Code = "JA";
    QCOMPARE(CopyNoticeText("(1, 2)"), QStringLiteral("クリップボードにコピーしました：\n(1, 2)"));
    // The registered state is a member of this test object, so it is taken back here, and the
    // loaded languages are replaced, before another slot runs.
    ForgetLanguageState(&m_language);
    LoadLanguages(QString());
}

// The notice starts at the anchor's left edge, 4 pixels below it: 510 + 60 + 4 = 574. Later rows
// move it just as far as its monitor demands.
void TestCopyText::noticePos_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QPoint>("pos");
    const QRect m(0, 0, 1920, 1080);
    const QSize s(300, 40);
    QTest::newRow("below the ruler") << s << QRect(240, 510, 1440, 60) << m << QPoint(240, 574);
    // Below would be 1084, past the monitor's 1080, so it goes above with the same gap: 1020 - 4 -
    // 40 = 976.
    QTest::newRow("above it at the bottom") << s << QRect(240, 1020, 1440, 60) << m << QPoint(240, 976);
    QTest::newRow("kept left of the right edge") << s << QRect(1800, 300, 185, 95) << m << QPoint(1620, 399);
    QTest::newRow("kept right of the left edge") << s << QRect(-10, 300, 185, 95) << m << QPoint(0, 399);
    // Neither side has room: below starts at 1084 and above at -44. The notice then lies over the
    // ruler at the monitor's top.
    QTest::newRow("a full-height turned ruler: at the top")
        << s << QRect(930, 0, 60, 1080) << m << QPoint(930, 0);
    QTest::newRow("a monitor left of the first")
        << s << QRect(-1280, 900, 400, 60) << QRect(-1280, 0, 1280, 1024) << QPoint(-1280, 964);
    // Fitting the right edge would put x at 640 - 700 = -60; the left edge wins, so the start of
    // the text stays visible.
    QTest::newRow("wider than the monitor")
        << QSize(700, 40) << QRect(10, 10, 60, 60) << QRect(0, 0, 640, 480) << QPoint(0, 74);
}
void TestCopyText::noticePos() {
    QFETCH(QSize, size);
    QFETCH(QRect, anchor);
    QFETCH(QRect, monitor);
    QTEST(NoticePos(size, anchor, monitor), "pos");
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below for the program to link.
QTEST_MAIN(TestCopyText)
#include "tst_copytext.moc"
