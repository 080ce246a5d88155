// The placement rules, cursor-key steps, stick target, information line text
// and the monitor cycle, as pure functions.
#include "lang/Languages.h"
#include "measure/DoubleClick.h"
#include "measure/InfoLine.h"
#include "model/Placement.h"
#include "model/RulerModel.h"

#include <QtTest>

// Checks where the ruler may go, how far a key moves it, what the information line says and which
// choices follow from the monitor count or a double click. Except for the double-click checks,
// each test is a pair: Qt Test runs the _data slot first to fill a table, then runs the slot of
// the same name once for each row. QFETCH reads a row's inputs by column name, and QTEST compares
// a result with the named column, so names and types must agree on both sides. The slots share no
// members; the monitor test builds a fresh model for each row.
class TestPlacement : public QObject {
    Q_OBJECT
  private slots:
    void reposition_data();
    void reposition();
    void cursorKeyStep_data();
    void cursorKeyStep();
    void stickTarget_data();
    void stickTarget();
    void infoLine_data();
    void infoLine();
    void monitorItems_data();
    void monitorItems();
    void doubleClickRules();
};

// The expected points follow from the 1920 x 1080 monitor and the ruler's size. Bound, the largest
// left of the 1440 wide ruler is 1920 - 1440 = 480. Unbound, one pixel must stay on the monitor,
// so the left runs from 1 - 1440 = -1439 to 1920 - 1 = 1919.
void TestPlacement::reposition_data() {
    QTest::addColumn<QPoint>("proposed");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QSize>("ruler");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("stick");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QPoint>("expected");
    const QSize h(1440, 60), v(60, 810), longer(3000, 60);
    const QPoint c(240, 510);
    // Monitor 0, 0, 1920 x 1080 in every row.
    QTest::newRow("free place") << QPoint(100, 200) << c << h << true << false << false << false
                                << QPoint(100, 200);
    QTest::newRow("bound, past the right edge")
        << QPoint(600, 500) << c << h << true << false << false << false << QPoint(480, 500);
    QTest::newRow("bound, past the top")
        << QPoint(0, -40) << c << h << true << false << false << false << QPoint(0, 0);
    QTest::newRow("unbound, far right: one column stays")
        << QPoint(5000, 500) << c << h << false << false << false << false << QPoint(1919, 500);
    QTest::newRow("unbound, far left: one column stays")
        << QPoint(-5000, 500) << c << h << false << false << false << false << QPoint(-1439, 500);
    QTest::newRow("unbound, far below: one row stays")
        << QPoint(0, 3000) << c << h << false << false << false << false << QPoint(0, 1079);
    // A locked ruler takes the coordinate along its length from the current position: left stays
    // 240 here, and top stays 135 in the turned row below.
    QTest::newRow("locked horizontal: only the top moves")
        << QPoint(100, 300) << c << h << true << false << false << true << QPoint(240, 300);
    QTest::newRow("locked vertical: only the left moves")
        << QPoint(100, 300) << QPoint(930, 135) << v << true << false << true << true << QPoint(100, 135);
    // A ruler longer than the monitor can't fit, so it is aligned to one end: a left below 0
    // becomes 0, while a left of 10 becomes 1920 - 3000 = -1080, with the right ends meeting.
    QTest::newRow("longer than the monitor, left of it")
        << QPoint(-100, 0) << c << longer << true << false << false << false << QPoint(0, 0);
    QTest::newRow("longer than the monitor, anywhere else")
        << QPoint(10, 0) << c << longer << true << false << false << false << QPoint(-1080, 0);
    QTest::newRow("sticking, bound") << QPoint(-220, 520) << c << h << true << true << false << false
                                     << QPoint(0, 520);
    // Sticking keeps the whole thickness on the monitor even when unbound: top 1090 becomes 1080 -
    // 60 = 1020. Along its length the ruler may still hang over, so left -220 stays.
    QTest::newRow("sticking, unbound: kept across its length only")
        << QPoint(-220, 1090) << c << h << false << true << false << false << QPoint(-220, 1020);
    // Turned, the two axes swap roles: left is held at 1920 - 60 = 1860, and top -900 rises to 1 -
    // 810 = -809, which leaves one row visible.
    QTest::newRow("sticking, turned, unbound")
        << QPoint(1900, -900) << c << v << false << true << true << false << QPoint(1860, -809);
}

void TestPlacement::reposition() {
    QFETCH(QPoint, proposed);
    QFETCH(QPoint, current);
    QFETCH(QSize, ruler);
    QFETCH(bool, bound);
    QFETCH(bool, stick);
    QFETCH(bool, rotated);
    QFETCH(bool, locked);
    // The four flags are all bool and filled by position, so a changed order in PlacementOptions
    // would still compile but test the wrong rules.
    const PlacementOptions o{bound, stick, rotated, locked};
    QTEST(RepositionRulerPos(proposed, current, ruler, TMonitorArea{0, 0, 1920, 1080}, o), "expected");
}

void TestPlacement::cursorKeyStep_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPoint(1, 0);
    QTest::newRow("shift") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(5, 0);
    QTest::newRow("ctrl") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QPoint(10, 0);
    QTest::newRow("alt") << int(Qt::Key_Right) << int(Qt::AltModifier) << QPoint(20, 0);
    // Modifiers don't add up: Ctrl with Shift falls back to a step of 1, neither 5 nor 10 nor 15.
    QTest::newRow("ctrl+shift") << int(Qt::Key_Right) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                << QPoint(1, 0);
    // The keypad flag that comes with such an arrow must be ignored, or Shift would no longer give
    // 5.
    QTest::newRow("keypad arrow") << int(Qt::Key_Left) << int(Qt::KeypadModifier | Qt::ShiftModifier)
                                  << QPoint(-5, 0);
    QTest::newRow("up, ctrl") << int(Qt::Key_Up) << int(Qt::ControlModifier) << QPoint(0, -10);
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << QPoint(0, 1);
    QTest::newRow("other key") << int(Qt::Key_A) << int(Qt::AltModifier) << QPoint(0, 0);
}

void TestPlacement::cursorKeyStep() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTEST(CursorKeyStep(key, Qt::KeyboardModifiers(modifiers)), "step");
}

// The target centres the ruler's length on the pointer and puts its centre line offset pixels away
// across it. First row: left 500 - 1440 / 2 = -220, top 500 + 50 - 60 / 2 = 520. The result isn't
// limited to the monitor; the reposition rows start from such points.
void TestPlacement::stickTarget_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("ruler");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QPoint>("target");
    QTest::newRow("below the pointer")
        << QPoint(500, 500) << QSize(1440, 60) << false << 50 << QPoint(-220, 520);
    QTest::newRow("above after a click")
        << QPoint(960, 1070) << QSize(1440, 60) << false << -50 << QPoint(240, 990);
    QTest::newRow("turned: right of the pointer")
        << QPoint(500, 500) << QSize(60, 810) << true << 50 << QPoint(520, 95);
}

void TestPlacement::stickTarget() {
    QFETCH(QPoint, pointer);
    QFETCH(QSize, ruler);
    QFETCH(bool, rotated);
    QFETCH(int, offset);
    QTEST(StickTarget(pointer, ruler, rotated, offset), "target");
}

// Most inputs are copies of an earlier one with a few fields changed, so a change to scaleOnly,
// all or top also reaches the rows derived from it.
void TestPlacement::infoLine_data() {
    QTest::addColumn<InfoLineInputs>("in");
    QTest::addColumn<QString>("text");
    InfoLineInputs scaleOnly;
    scaleOnly.showMouse = scaleOnly.showRGB = false;
    scaleOnly.scaleShown = true;
    scaleOnly.unitLabel = "px";
    scaleOnly.resolutionTextId = 65; // checked but without effect in pixels
    QTest::newRow("scale only, pixels") << scaleOnly << "Scale: px";

    InfoLineInputs cm = scaleOnly;
    cm.pixels = false;
    cm.unitLabel = "cm";
    cm.resolutionTextId = 63;
    QTest::newRow("cm at a listed resolution") << cm << "Scale: cm @ 200 dpi (fax)";
    // The copy still holds text id 63, so this row also shows that the custom value wins over the
    // listed resolution.
    InfoLineInputs custom = cm;
    custom.unitLabel = "in";
    custom.customResolution = true;
    custom.customDpi = 150;
    QTest::newRow("custom resolution") << custom << "Scale: in @ 150 dpi";

    InfoLineInputs mouse;
    mouse.showRGB = false;
    mouse.scaleShown = false;
    mouse.pointer = QPoint(-1280, 344);
    QTest::newRow("hidden scale, mouse: no separator") << mouse << "Mouse: (-1280, 344)";

    InfoLineInputs all = scaleOnly;
    all.showMouse = all.showRGB = true;
    all.pointer = QPoint(10, 20);
    // The colour bytes 12, 34 and 56 in hex read 18, 52 and 86 in decimal; the leading FF isn't
    // shown.
    all.pixel = 0xFF123456u;
    QTest::newRow("every part") << all
                                << QString::fromUtf8(
                                       "Scale: px \u2022 Mouse: (10, 20) \u2022 RGB: 18, 52, 86 (#123456)");
    // The pixel is still set here, yet without a pointer the RGB part is empty too.
    InfoLineInputs failed = all;
    failed.pointer.reset();
    QTest::newRow("pointer read failed: separators stay")
        << failed << QString::fromUtf8("Scale: px \u2022  \u2022 ");
    InfoLineInputs pixelFailed = all;
    pixelFailed.pixel.reset();
    QTest::newRow("pixel read failed")
        << pixelFailed << QString::fromUtf8("Scale: px \u2022 Mouse: (10, 20) \u2022 ");
    InfoLineInputs hidden = failed;
    hidden.pointerHidden = true;
    QTest::newRow("pointer hidden: its parts and separators go") << hidden << "Scale: px";
    InfoLineInputs hiddenOnly = hidden;
    hiddenOnly.showScale = false;
    QTest::newRow("pointer hidden, no scale: empty") << hiddenOnly << "";

    // The hint replaces the whole line, although scale, mouse and RGB are all switched on.
    InfoLineInputs top = all;
    top.sticking = true;
    top.rulerTop = 0;
    QTest::newRow("sticking at the top") << top << "Hint: Click on the ruler to lock it below the cursor.";
    InfoLineInputs bottom = top;
    bottom.rulerTop = 1020;
    QTest::newRow("sticking at the bottom")
        << bottom << "Hint: Click on the ruler to lock it above the cursor.";
    InfoLineInputs both = top;
    both.monitorHeight = 60;
    QTest::newRow("touching both: the bottom's")
        << both << "Hint: Click on the ruler to lock it above the cursor.";
    // With hints off the ordinary parts return, even though the ruler still sticks at the top.
    InfoLineInputs noHints = top;
    noHints.showHints = false;
    noHints.showScale = noHints.showRGB = false;
    QTest::newRow("hints off") << noHints << "Mouse: (10, 20)";
}

void TestPlacement::infoLine() {
    QFETCH(InfoLineInputs, in);
    QTEST(InfoLineText(in), "text");
}

void TestPlacement::monitorItems_data() {
    QTest::addColumn<int>("count");
    // Numbers above the monitor count lead back to 1, as 3 and 4 do in the row for two monitors.
    QTest::addColumn<QVector<int>>("cycle"); // next monitor from 1, 2, 3, 4
    QTest::newRow("one") << 1 << QVector<int>{1, 1, 1, 1};
    QTest::newRow("two") << 2 << QVector<int>{2, 1, 1, 1};
    QTest::newRow("three") << 3 << QVector<int>{2, 3, 1, 1};
    QTest::newRow("four") << 4 << QVector<int>{2, 3, 4, 1};
}

void TestPlacement::monitorItems() {
    QFETCH(int, count);
    QFETCH(QVector<int>, cycle);
    RulerModel model;
    // Checked beforehand so that the row with one monitor can show the choice moving to
    // menuDoubleRotate.
    model.menu.menuDoubleNext->SetChecked(true);
    QVector<QRect> found;
    for (int i = 0; i < count; ++i)
        found << QRect(i * 1000, 0, 1000, 800);
    // The monitors must be known before the menu is updated, since visibility and the double-click
    // choice depend on their count.
    model.state.Monitors.DetectMonitors(found);
    model.ShowMonitorMenuItems();
    const RulerMenu& m = model.menu;
    for (const RadioRow<int>& r : m.Monitors.Rows()) {
        QCOMPARE(r.item->Visible, count > 1 && r.value <= count);
        QCOMPARE(r.item->Enabled, r.item->Visible);
    }
    QCOMPARE(m.menuManualSeparator->Visible, count > 1);
    QCOMPARE(m.menuDoubleNext->Enabled, count > 1);
    QCOMPARE(m.menuDoubleNext->Checked(), count > 1); // one monitor: the action becomes "Rotate"
    QCOMPARE(m.menuDoubleRotate->Checked(), count == 1);
    for (int from = 1; from <= 4; ++from)
        QCOMPARE(model.state.Monitors.NextMonitorNumber(from), cycle[from - 1]);
    // Monitor numbers start at 1 and the list at 0, hence found[count - 1]. The areas lie side by
    // side with different lefts, so a wrong pick can't compare equal.
    model.SelectActiveMonitor(count);
    QCOMPARE(model.state.Monitors.ActiveMonitorArea, TMonitorArea::FromRect(found[count - 1]));
}

void TestPlacement::doubleClickRules() {
    // The resize cycle: full, half, three quarters, full ...; custom goes to three quarters.
    QCOMPARE(NextResizeStep(SizeChoice::Full), SizeChoice::Half);
    QCOMPARE(NextResizeStep(SizeChoice::Half), SizeChoice::ThreeQuarters);
    QCOMPARE(NextResizeStep(SizeChoice::ThreeQuarters), SizeChoice::Full);
    QCOMPARE(NextResizeStep(SizeChoice::Custom), SizeChoice::ThreeQuarters);
    // Scale and information: the parts that differ from the scale's new state.
    QCOMPARE(InfoItemsToSwitch(false, false, false, false), InfoSwitches{});
    // The first argument is the scale's new state, and a part is switched when its own state
    // differs from it. The parentheses keep the macro from splitting the braced list at its
    // commas.
    QCOMPARE(InfoItemsToSwitch(true, false, false, false), (InfoSwitches{true, true, true}));
    QCOMPARE(InfoItemsToSwitch(false, true, false, false), (InfoSwitches{true, false, false}));
    QCOMPARE(InfoItemsToSwitch(true, true, false, true), (InfoSwitches{false, true, false}));
}

// The .moc include must stay in this file, because a class with Q_OBJECT defined in a .cpp file
// needs its generated code compiled along with it.
QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
