// The rules of the monitors configuration dialog: the fields' ranges and the
// check boxes that switch monitors on and off.
#include "monitors/MonitorFields.h"

#include <QtTest>

// Checks the functions behind the monitors dialog without showing it: correcting a typed field
// text, switching one monitor on or off, and setting all controls for a given count. Each _data
// slot fills a table, and the slot of the same name runs once per row and fetches the columns by
// name. The control tables are written with state(), so before and after can be compared letter by
// letter. The metatype declaration lets a MonitorField be stored in a table column.
Q_DECLARE_METATYPE(MonitorField)

namespace {
// A state written as four letters per row: monitor 1 ... 4, E = edits enabled,
// C = box checked, B = box enabled, '-' = not.
MonitorControls state(const char* edits, const char* checked, const char* enabled) {
    // Each string needs at least four characters, because the loop reads indexes 0 to 3 without
    // looking at the length.
    MonitorControls c;
    for (size_t i = 0; i < 4; ++i) {
        c.editsEnabled[i] = edits[i] == 'E';
        // The first monitor counts as checked whatever its letter is, so "----" still means that
        // monitor 1 is on.
        c.boxChecked[i] = i == 0 || checked[i] == 'C';
        // The first box stays disabled even if a row says 'B': monitor 1 cannot be switched off.
        c.boxEnabled[i] = i > 0 && enabled[i] == 'B';
    }
    return c;
}
} // namespace

class TestMonitorFields : public QObject {
    Q_OBJECT
  private slots:
    void fixField_data();
    void fixField();
    void enableMonitor_data();
    void enableMonitor();
    void manualControls_data();
    void manualControls();
};

void TestMonitorFields::fixField_data() {
    QTest::addColumn<MonitorField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left of the first monitor stays") << MonitorField::Left << "-1280"
                                                     << "-1280";
    QTest::newRow("left letters") << MonitorField::Left << "abc"
                                  << "0";
    QTest::newRow("left empty") << MonitorField::Left << ""
                                << "0";
    // The comparison is on text, so a valid number must also come back in its plain form: "-0"
    // becomes "0".
    QTest::newRow("left minus zero") << MonitorField::Left << "-0"
                                     << "0";
    QTest::newRow("left far right stays") << MonitorField::Left << "100000"
                                          << "100000";
    QTest::newRow("top letters") << MonitorField::Top << "xyz"
                                 << "0";
    QTest::newRow("top above stays") << MonitorField::Top << "-1024"
                                     << "-1024";
    // A size has a lower limit, 640 for the width and 480 for the height; 100 is raised to it.
    QTest::newRow("width 100") << MonitorField::Width << "100"
                               << "640";
    QTest::newRow("width 5000") << MonitorField::Width << "5000"
                                << "4096";
    QTest::newRow("width 1920 stays") << MonitorField::Width << "1920"
                                      << "1920";
    QTest::newRow("width letters") << MonitorField::Width << "abc"
                                   << "640";
    // A number above 2147483647 is treated like letters and gives the minimum 640, not the maximum
    // 4096 that 5000 gives.
    QTest::newRow("width beyond 32 bits") << MonitorField::Width << "99999999999"
                                          << "640";
    QTest::newRow("height 100") << MonitorField::Height << "100"
                                << "480";
    // One above the limit, which pins the largest height at exactly 3072.
    QTest::newRow("height 3073") << MonitorField::Height << "3073"
                                 << "3072";
    QTest::newRow("height 480 stays") << MonitorField::Height << "480"
                                      << "480";
}

void TestMonitorFields::fixField() {
    QFETCH(MonitorField, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FixMonitorField(field, text), expected);
    // Left alone once it is valid.
    QCOMPARE(FixMonitorField(field, expected), expected);
}

void TestMonitorFields::enableMonitor_data() {
    QTest::addColumn<MonitorControls>("before");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<bool>("on");
    QTest::addColumn<MonitorControls>("after");
    // Switching on monitor 2 opens its edits, checks its box and enables box 3, so monitors can
    // only be added in order.
    QTest::newRow("second on with one monitor")
        << state("E---", "----", "-B--") << 2 << true << state("EE--", "-C--", "-BB-");
    QTest::newRow("third on") << state("EE--", "-C--", "-BB-") << 3 << true << state("EEE-", "-CC-", "-BBB");
    // There is no fifth box to enable, so the third string stays the same.
    QTest::newRow("fourth on") << state("EEE-", "-CC-", "-BBB") << 4 << true << state("EEEE", "-CCC", "-BBB");
    // Monitor 3 goes off together with 2, and box 3 is disabled again, which leaves no gap in the
    // row of active monitors.
    QTest::newRow("second off switches off every one after it")
        << state("EEE-", "-CC-", "-BBB") << 2 << false << state("E---", "----", "-B--");
    QTest::newRow("third off switches off the fourth")
        << state("EEEE", "-CCC", "-BBB") << 3 << false << state("EE--", "-C--", "-BB-");
    QTest::newRow("fourth off leaves the others")
        << state("EEEE", "-CCC", "-BBB") << 4 << false << state("EEE-", "-CC-", "-BBB");
    // Box 2 is checked but nothing is enabled; the call must also open the edits of monitor 1 and
    // enable boxes 2 and 3.
    QTest::newRow("from detected values, all disabled")
        << state("----", "-C--", "----") << 2 << true << state("EE--", "-C--", "-BB-");
}

void TestMonitorFields::enableMonitor() {
    QFETCH(MonitorControls, before);
    QFETCH(int, monitor);
    QFETCH(bool, on);
    QFETCH(MonitorControls, after);
    // EnableMonitor changes its argument in place, so it works on a copy of the row's value.
    MonitorControls c = before;
    EnableMonitor(c, monitor, on);
    QCOMPARE(c.editsEnabled, after.editsEnabled);
    QCOMPARE(c.boxChecked, after.boxChecked);
    QCOMPARE(c.boxEnabled, after.boxEnabled);
}

void TestMonitorFields::manualControls_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<MonitorControls>("expected");
    QTest::newRow("one") << 1 << state("E---", "----", "-B--");
    QTest::newRow("two") << 2 << state("EE--", "-C--", "-BB-");
    QTest::newRow("three") << 3 << state("EEE-", "-CC-", "-BBB");
    QTest::newRow("four") << 4 << state("EEEE", "-CCC", "-BBB");
}

void TestMonitorFields::manualControls() {
    QFETCH(int, count);
    QFETCH(MonitorControls, expected);
    // From detected values (everything disabled, boxes as detected) and from
    // a state left by earlier clicks alike.
    for (const MonitorControls& start : {state("----", "-CCC", "----"), state("EEEE", "-CCC", "-BBB")}) {
        // Both starts have all four boxes checked. For count 1 the result must still be "----",
        // which shows that old check marks are cleared and not merely added to.
        const MonitorControls c = ManualControls(count, start);
        QCOMPARE(c.editsEnabled, expected.editsEnabled);
        QCOMPARE(c.boxChecked, expected.boxChecked);
        QCOMPARE(c.boxEnabled, expected.boxEnabled);
        // Counting the result must give back the number it was built from.
        QCOMPARE(MonitorCountOf(c), count);
    }
}

QTEST_GUILESS_MAIN(TestMonitorFields)
#include "tst_monitorfields.moc"
