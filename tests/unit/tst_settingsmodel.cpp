// Reading and writing the settings on the model alone: no window exists.
#include "model/Geometry.h"
#include "model/RulerModel.h"
#include "model/Settings.h"
#include "support/FakeDesktop.h"

#include <QtTest>

// Checks that settings survive the trip between the INI text and RulerModel, and that the window
// geometry worked out from them stays within limits. The usual path is an IniFile built from bytes
// in memory, handed with a list of screen rectangles to ReadSettings, after which model.state and
// model.menu are inspected; WriteSettings goes the other way. QtTest runs the private slots as
// tests, and a slot ending in _data fills the table for its namesake. Each test makes its own
// models; the default locale is shared, so the test that changes it must put it back.
class TestSettingsModel : public QObject {
    Q_OBJECT
  private slots:
    void everyRadioRowRoundTrips();
    void detectedMonitors_data();
    void detectedMonitors();
    void manualMonitorRowsKeptAsStored();
    void windowStaysValid_data();
    void windowStaysValid();
    void roundTrip();
    void customValuesAcrossLocales();
    void screenCastTokenLastAndOnlyWhenThere();
    void startupCheckDefault_data();
    void startupCheckDefault();
    void scaleShownReadBeforeTheRest();
};

namespace {
IniFile iniOf(const QByteArray& text) {
    return IniFile::FromBytes(text);
}

// Checks each row in turn, takes the group's text for it, selects by that text and expects the
// same row back, so two rows giving one text could not both pass. A failing check returns from
// this helper alone and the caller goes on with its next group.
template <typename T> void checkGroup(const RadioGroup<T>& group) {
    for (const RadioRow<T>& row : group.Rows()) {
        row.item->SetChecked(true);
        const QString text = group.Text();
        // With all items unchecked first, the tick found afterwards can come from Select alone.
        for (const RadioRow<T>& other : group.Rows())
            other.item->SetChecked(false);
        group.Select(text);
        QVERIFY2(row.item->Checked(), qPrintable(row.item->Name));
        QCOMPARE(group.Checked(), &row);
    }
}
} // namespace

// Each radio group's table serves writing and reading: every row written
// reads back as the same item.
void TestSettingsModel::everyRadioRowRoundTrips() {
    RulerModel model;
    RulerMenu& m = model.menu;
    checkGroup(m.DoubleClick);
    checkGroup(m.Units);
    checkGroup(m.Resolutions);
    checkGroup(m.PreciseSizes);
    checkGroup(m.Zooms);
    checkGroup(m.Sizes);
    checkGroup(m.Transparencies);
    // The values the rows stand for.
    QCOMPARE(m.Resolutions.RowOf(m.menu600dpi)->value, 600);
    QCOMPARE(m.Transparencies.RowOf(m.Menu50Percent)->value, 128);
    QCOMPARE(m.Zooms.RowOf(m.menuZoom15X)->value, 15);
}

void TestSettingsModel::detectedMonitors_data() {
    QTest::addColumn<QVector<QRect>>("found");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<QRect>>("rows");
    // The screens stand side by side, each left edge being the sum of the widths before it: 1920,
    // then 1920 + 1280 = 3200, 3200 + 800 = 4000 and 4000 + 640 = 4640.
    const QRect a(0, 0, 1920, 1080), b(1920, 0, 1280, 1024), c(3200, 0, 800, 600), d(4000, 0, 640, 480),
        e(4640, 0, 1024, 768), zero(0, 0, 0, 0);
    QTest::newRow("one") << QVector<QRect>{a} << 1 << QVector<QRect>{a, zero, zero, zero};
    QTest::newRow("two") << QVector<QRect>{a, b} << 2 << QVector<QRect>{a, b, zero, zero};
    QTest::newRow("four") << QVector<QRect>{a, b, c, d} << 4 << QVector<QRect>{a, b, c, d};
    // Five screens are not cut down to four: the count falls to 1 and the first screen alone is
    // kept.
    QTest::newRow("five count as one")
        << QVector<QRect>{a, b, c, d, e} << 1 << QVector<QRect>{a, zero, zero, zero};
    QTest::newRow("none found") << QVector<QRect>{} << 1
                                << QVector<QRect>{QRect(0, 0, 640, 480), zero, zero, zero};
}

void TestSettingsModel::detectedMonitors() {
    QFETCH(QVector<QRect>, found);
    QFETCH(QVector<QRect>, rows);
    RulerModel model;
    // A stored table is ignored while it is not manual.
    ReadSettings(model, iniOf("[Monitors]\nCount=3\nM2W=999\nM3W=999\nActiveMon=2\n"), found);
    const MonitorTable& t = model.state.Monitors;
    QTEST(t.MonitorCount, "count");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(t.MonitorAreas[size_t(i)], TMonitorArea::FromRect(rows[i]));
    // The stored choice of monitor 2 holds while two or more screens exist and falls back to 1
    // otherwise. Monitor numbers start at 1 and rows at 0, hence active - 1 below.
    const int active = t.MonitorCount >= 2 ? 2 : 1;
    QCOMPARE(model.menu.ActiveMonitorNumber(), active);
    QCOMPARE(t.ActiveMonitorArea, t.MonitorAreas[size_t(active - 1)]);
    QCOMPARE(model.menu.menuMonitor2->Visible, t.MonitorCount >= 2);
}

// Hand-entered rows are taken and written back as they stand, whatever
// they hold; only the geometry guards against them.
void TestSettingsModel::manualMonitorRowsKeptAsStored() {
    const QByteArray text = "[Monitors]\nManualCfg=1\nCount=2\nActiveMon=2\n"
                            "M1L=0\nM1T=0\nM1W=0\nM1H=-5\n"
                            "M2L=2147483000\nM2T=-2147483648\nM2W=2147483000\nM2H=2147483647\n";
    RulerModel model;
    // One screen is reported, yet ManualCfg=1 makes the stored rows win, and ActiveMon=2 picks the
    // second of them although no such screen was found.
    ReadSettings(model, iniOf(text), {QRect(0, 0, 1920, 1080)});
    const MonitorTable& t = model.state.Monitors;
    QVERIFY(t.ManualCfg);
    QCOMPARE(t.MonitorAreas[0], (TMonitorArea{0, 0, 0, -5}));
    // The literal 2147483648 is too large for a 32-bit int and the minus is applied after it, so
    // the smallest int is written as a subtraction.
    QCOMPARE(t.ActiveMonitorArea, (TMonitorArea{2147483000, -2147483647 - 1, 2147483000, 2147483647}));
    IniFile out = iniOf(text);
    WriteSettings(model, out);
    for (const char* kv : {"M1W=0", "M1H=-5", "M2L=2147483000", "M2T=-2147483648", "M2W=2147483000",
                           "M2H=2147483647", "ManualCfg=1", "Count=2", "ActiveMon=2"})
        QVERIFY2(out.ToBytes().contains(QByteArray("\n") + kv + "\n"), kv);
}

void TestSettingsModel::windowStaysValid_data() {
    QTest::addColumn<TMonitorArea>("monitor");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("custom");
    QTest::addColumn<bool>("inPixels");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<QRect>("expected");
    const int full = int(SizeChoice::Full), custom = int(SizeChoice::Custom), half = int(SizeChoice::Half);
    // Half of 1920 is 960 and the centred left edge is (1920 - 960) / 2 = 480; the 7 comes from
    // the position passed in and the 60 from the thickness.
    QTest::newRow("usual") << TMonitorArea{0, 0, 1920, 1080} << half << 0 << true << false
                           << QRect(480, 7, 960, 60);
    QTest::newRow("zero width") << TMonitorArea{0, 0, 0, 0} << full << 0 << true << false
                                << QRect(0, 7, 1, 60);
    // Rotated, the monitor's height gives the length: half of -5 is raised to 1, and the top
    // becomes (-5 - 1) / 2 = -3. The 7 is now the left edge.
    QTest::newRow("negative height, rotated")
        << TMonitorArea{0, 0, 100, -5} << half << 0 << true << true << QRect(7, -3, 60, 1);
    // The length is cut to 32767 while the top stays at 0, so the shortened ruler is not centred
    // on the monitor.
    QTest::newRow("height at the 32-bit limit, rotated")
        << TMonitorArea{0, 0, 1920, 2147483647} << full << 0 << true << true << QRect(7, 0, 60, 32767);
    // Half of 2147483000 is cut to 32767. Adding more than 647 to this left edge would overflow a
    // 32-bit int, yet the result has to come out at the limit of 32767.
    QTest::newRow("left and width near the limit") << TMonitorArea{2147483000, 0, 2147483000, 1080} << half
                                                   << 0 << true << false << QRect(32767, 7, 32767, 60);
    // 32767 % of 1920 is about 629126 pixels, cut to 32767. The left edge is then -30847 / 2,
    // which integer division rounds toward zero.
    QTest::newRow("custom 32767 %") << TMonitorArea{0, 0, 1920, 1080} << custom << 32767 << false << false
                                    << QRect(-15423, 7, 32767, 60); // centred: (1920 - 32767) / 2
}

void TestSettingsModel::windowStaysValid() {
    QFETCH(TMonitorArea, monitor);
    QFETCH(int, size);
    QFETCH(int, custom);
    QFETCH(bool, inPixels);
    QFETCH(bool, rotated);
    // The position is (7, 7) for each row, but just the coordinate across the ruler keeps it; the
    // one along the ruler is computed anew.
    const QRect r = RulerGeometry(monitor, SizeChoice(size), custom, inPixels, rotated, QPoint(7, 7), 60);
    QTEST(r, "expected");
    const QPoint c = CenteredPos(monitor, r.size());
    QVERIFY(qAbs(c.x()) <= MaxWindowCoordinate && qAbs(c.y()) <= MaxWindowCoordinate);
}

void TestSettingsModel::roundTrip() {
    RulerModel a;
    RulerMenu& m = a.menu;
    m.menuRotate->SetChecked(true);
    m.menuCM->SetChecked(true);
    m.menu300dpi->SetChecked(true);
    m.ScaleUpDown.Check(false);
    m.Menu40Percent->SetChecked(true);
    m.SelectColor(7);
    m.menuDoubleResize->SetChecked(true);
    a.state.FirstRun = false;
    a.state.Custom.CustomSize = 55;
    a.state.Custom.CustomSizeInPixels = false;
    a.state.Custom.CustomUnit.UnitName = QStringLiteral("Miles");
    // The file starts empty and a fresh model reads it, so the two models share nothing but the
    // written text.
    IniFile ini = iniOf("");
    WriteSettings(a, ini);

    RulerModel b;
    ReadSettings(b, ini, {QRect(0, 0, 1920, 1080)});
    const RulerMenu& n = b.menu;
    QVERIFY(n.menuRotate->Checked() && n.menuCM->Checked() && n.menu300dpi->Checked());
    QVERIFY(n.menuDown->Checked() && !n.menuUp->Checked());
    QVERIFY(!n.menuUp->Enabled && n.menuRight->Enabled); // turned: the vertical pair applies
    QVERIFY(n.menuResolution->Enabled);
    QVERIFY(n.Menu40Percent->Checked());
    QCOMPARE(n.CurrentColorIndex(), 7);
    QVERIFY(n.menuDoubleResize->Checked());
    QVERIFY(!b.state.FirstRun);
    QCOMPARE(b.state.Custom.CustomSize, 55);
    QVERIFY(!b.state.Custom.CustomSizeInPixels);
    QCOMPARE(b.state.Custom.CustomUnit.UnitName, QString("Miles"));

    // With "Save Settings on Exit" off only the four General keys are written.
    RulerModel c;
    c.menu.menuSaveSettingsOnExit->SetChecked(false);
    IniFile only = iniOf("");
    WriteSettings(c, only);
    // The whole text is compared, so a fifth key, another section or a changed order fails too.
    // SaveSettingsOnExit=0 is itself among the four, or the choice to switch saving off would be
    // lost.
    QCOMPARE(only.ToBytes(),
             QByteArray("[General]\nShowAdvanced=1\nSaveSettingsOnExit=0\nAutoStart=0\nStartupCheck=1\n"));
}

// Custom values saved by a user with a decimal comma are kept by a user with
// a decimal point, and the other way round.
void TestSettingsModel::customValuesAcrossLocales() {
    const QLocale previous;
    RulerModel a;
    a.state.Custom.CustomUnit.UTMNumerator = 2.5;
    a.state.Custom.CustomUnit.MagDenominator = 12345.6;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IniFile german = iniOf("");
    WriteSettings(a, german);
    QLocale::setDefault(QLocale::c());
    RulerModel b;
    ReadSettings(b, german, {QRect(0, 0, 1920, 1080)});
    IniFile english = iniOf("");
    WriteSettings(b, english);
    // In German the point separates thousands, so a plain German reading of 2.5 could fail or give
    // 25; the reader has to accept both signs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RulerModel c;
    ReadSettings(c, english, {QRect(0, 0, 1920, 1080)});
    // Restored before the checks: a failing QVERIFY returns at once and would leave the German
    // default to the tests that follow.
    QLocale::setDefault(previous);

    QVERIFY(german.ToBytes().contains("\nUTMNumerator=2,5\n"));
    QVERIFY(german.ToBytes().contains("\nMagDenominator=12345,6\n"));
    QCOMPARE(b.state.Custom.CustomUnit.UTMNumerator, 2.5);
    QCOMPARE(b.state.Custom.CustomUnit.MagDenominator, 12345.6);
    QVERIFY(english.ToBytes().contains("\nUTMNumerator=2.5\n"));
    QCOMPARE(c.state.Custom.CustomUnit.UTMNumerator, 2.5);
    QCOMPARE(c.state.Custom.CustomUnit.MagDenominator, 12345.6);
}

// The screen-cast portal's token goes to the desktop on reading and comes
// back in a section of its own after all the others; without one the file
// is as it always was.
// Without the key the version check follows how the program was installed;
// a stored choice always wins.
void TestSettingsModel::startupCheckDefault_data() {
    QTest::addColumn<bool>("byDefault");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("checked");
    QTest::newRow("portable, first start") << true << QByteArray() << true;
    QTest::newRow("installed, first start") << false << QByteArray() << false;
    // In this row and the next the stored value is the opposite of the default, so a reader that
    // ignored the key would fail.
    QTest::newRow("installed, switched on") << false << QByteArray("[General]\nStartupCheck=1\n") << true;
    QTest::newRow("portable, switched off") << true << QByteArray("[General]\nStartupCheck=0\n") << false;
}

void TestSettingsModel::startupCheckDefault() {
    QFETCH(bool, byDefault);
    QFETCH(QByteArray, text);
    RulerModel model;
    // Has to be set before reading, because ReadSettings turns a missing StartupCheck key into
    // this default.
    model.state.StartupCheckByDefault = byDefault;
    ReadSettings(model, iniOf(text), {QRect(0, 0, 1920, 1080)});
    QTEST(model.menu.menuStartupCheck->Checked(), "checked");
}

void TestSettingsModel::screenCastTokenLastAndOnlyWhenThere() {
    RulerModel model;
    ReadSettings(model, iniOf("[Wayland]\nRestoreToken=abc-1\n[Display]\nColor=3\n"),
                 {QRect(0, 0, 1920, 1080)});
    QCOMPARE(model.state.ScreenCastToken, QString("abc-1"));
    model.state.ScreenCastToken = "def-2";
    IniFile out = iniOf("");
    WriteSettings(model, out);
    const QByteArray bytes = out.ToBytes();
    QVERIFY(bytes.endsWith("[Wayland]\r\nRestoreToken=def-2\r\n") ||
            bytes.endsWith("[Wayland]\nRestoreToken=def-2\n"));
    QCOMPARE(bytes.count("[Wayland]"), 1);

    model.state.ScreenCastToken.clear();
    IniFile plain = iniOf("");
    WriteSettings(model, plain);
    QVERIFY(!plain.ToBytes().contains("Wayland"));
    const QByteArray withoutToken = plain.ToBytes();
    // The file without a token must be the exact beginning of the one with it: the token adds its
    // section and changes no byte before it.
    QCOMPARE(bytes.left(withoutToken.size()), withoutToken);
}
// Whether the file shows the scale is read alone, before the rest, to set up
// the fonts ahead of the first frame.
void TestSettingsModel::scaleShownReadBeforeTheRest() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("scalimo.ini");
    QVERIFY(!SettingsFileShowsScale(path)); // no file: the default, hidden
    // Truncate replaces the former content, and f closes when the lambda returns, so the text is
    // written out before the next check opens the file.
    const auto write = [&](const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write("[Display]\nScale=1\n");
    QVERIFY(SettingsFileShowsScale(path));
    write("[Display]\r\nColor=3\r\nScale=1\r\n");
    QVERIFY(SettingsFileShowsScale(path));
    write("[Display]\nScale=0\n");
    QVERIFY(!SettingsFileShowsScale(path));
    // The key counts in its own section alone; the same name under [Behavior] must not show the
    // scale.
    write("[Behavior]\nScale=1\n");
    QVERIFY(!SettingsFileShowsScale(path));

    // The same answer as the whole reading gives.
    write("[Display]\nScale=1\n");
    RulerModel model;
    ReadSettings(model, IniFile(path), {QRect(0, 0, 1920, 1080)});
    QVERIFY(model.menu.menuScaleShow->Checked());
}

QTEST_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
