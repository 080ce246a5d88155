/*
 * Checks the arithmetic behind a ruler scale: the steps between marks, the pixels one unit covers,
 * and how numbers are rounded and written. Qt Test calls a slot ending in _data first to fill a
 * table, then the slot of the same name once per row, where QFETCH and QTEST find the columns by
 * name. ComputeResParams turns a unit and a resolution into pixels per unit and ChooseSteps turns
 * those into steps, so the test of bad custom values runs the two in that order. The slots share
 * no fields and can run alone.
 */
#include "render/ScaleModel.h"

#include <QtTest>
#include <cmath>

class TestScaleModel : public QObject {
    Q_OBJECT
  private slots:
    void scaleStep_data();
    void scaleStep();
    void stepSets_data();
    void stepSets();
    void resParams_data();
    void resParams();
    void badCustomValuesNeverReachTheDivision_data();
    void badCustomValuesNeverReachTheDivision();
    void numberText_data();
    void numberText();
    void roundsHalvesToEven();
};

void TestScaleModel::scaleStep_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("digit");
    QTest::newRow("0") << 0 << 1.0 << 1;
    QTest::newRow("1") << 1 << 2.0 << 2;
    QTest::newRow("2") << 2 << 5.0 << 5;
    // The steps 1, 2, 5 come back ten times larger every three indexes: index 4 is 3 + 1, so its
    // step is 2 * 10 = 20 and its digit is still 2.
    QTest::newRow("3") << 3 << 10.0 << 1;
    QTest::newRow("4") << 4 << 20.0 << 2;
    QTest::newRow("5") << 5 << 50.0 << 5;
    QTest::newRow("6") << 6 << 100.0 << 1;
    // Negative indexes: reciprocals, with a digit that is not the leading one.
    QTest::newRow("-1") << -1 << 0.5 << 2;
    QTest::newRow("-2") << -2 << 0.2 << 5;
    QTest::newRow("-3") << -3 << 0.1 << 1;
    // Index -4 mirrors index 4: the step is 1 / 20 = 0.05, and the digit 2 is that of the 20.
    QTest::newRow("-4") << -4 << 0.05 << 2;
}

void TestScaleModel::scaleStep() {
    QFETCH(int, index);
    QFETCH(double, step);
    QFETCH(int, digit);
    // QCOMPARE allows doubles a tiny relative difference, so steps such as 0.05, which binary
    // cannot hold exactly, need not agree to the last bit.
    QCOMPARE(ScaleStep(index), step);
    QCOMPARE(ScaleStepDigit(index), digit);
}

void TestScaleModel::stepSets_data() {
    QTest::addColumn<double>("ppu");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("longStep");
    QTest::addColumn<double>("medium");
    QTest::addColumn<double>("shortStep");
    const double cm = 1 / 2.54;
    QTest::newRow("px") << 1.0 << false << 100.0 << 100.0 << 50.0 << 10.0;
    // 72 / 2.54 is about 28.3 pixels per cm, so numbers 2 cm apart are 56.7 pixels apart and the
    // shortest marks, at 0.25 cm, 7.1 pixels.
    QTest::newRow("cm 72") << 72 * cm << false << 2.0 << 1.0 << 0.5 << 0.25;
    QTest::newRow("cm 150") << 150 * cm << false << 1.0 << 1.0 << 0.5 << 0.1;
    QTest::newRow("cm 300") << 300 * cm << false << 1.0 << 1.0 << 0.5 << 0.1;
    QTest::newRow("cm 600") << 600 * cm << false << 0.5 << 0.5 << 0.1 << 0.05;
    QTest::newRow("cm 1200") << 1200 * cm << false << 0.2 << 0.2 << 0.1 << 0.02;
    // Inch marks are halved, not split into tenths: 0.5, 0.25, 0.125, the last being 9 pixels at
    // 72 per inch.
    QTest::newRow("in 72") << 72.0 << true << 1.0 << 0.5 << 0.25 << 0.125;
    QTest::newRow("in 200") << 200.0 << true << 1.0 << 0.5 << 0.25 << 0.125;
    QTest::newRow("in 300") << 300.0 << true << 0.5 << 0.25 << 0.125 << 0.0625;
    QTest::newRow("in 600") << 600.0 << true << 0.25 << 0.125 << 0.0625 << 0.03125;
    QTest::newRow("in 1200") << 1200.0 << true << 0.125 << 0.0625 << 0.03125 << 0.015625;
    // This comes to 59.06 pixels per unit, the same as "cm 150", so the steps must be the same
    // too.
    QTest::newRow("km at 150") << 150 / 0.0254 * 1000 / 1 * 1 / 100000 << false << 1.0 << 1.0 << 0.5 << 0.1;
    QTest::newRow("3 other") << 3.0 << false << 20.0 << 10.0 << 5.0 << 2.5;
    // Only the inches flag differs from the row above, and that alone changes the three mark
    // steps.
    QTest::newRow("3 inches") << 3.0 << true << 20.0 << 20.0 << 10.0 << 2.0;
    QTest::newRow("0.2") << 0.2 << false << 500.0 << 500.0 << 100.0 << 50.0;
    QTest::newRow("tiny") << 2e-10 << false << 5e11 << 5e11 << 1e11 << 5e10;
    QTest::newRow("10000 per unit") << 254 / 0.0254 << false << 0.02 << 0.02 << 0.01 << 0.002;
}

void TestScaleModel::stepSets() {
    QFETCH(double, ppu);
    QFETCH(bool, inches);
    const StepSet s = ChooseSteps(ppu, inches);
    QTEST(s.NumberStep, "number");
    QTEST(s.LongStep, "longStep");
    QTEST(s.MediumStep, "medium");
    QTEST(s.ShortStep, "shortStep");
}

void TestScaleModel::resParams_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("res");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<double>("ppu");
    QTest::addColumn<QString>("label");
    QTest::newRow("pixels ignore the resolution") << int(UnitChoice::Pixels) << 600 << 1 << 1.0 << "px";
    QTest::newRow("cm 72") << int(UnitChoice::CM) << 72 << 72 << 72 / 2.54 << "cm";
    QTest::newRow("in 200") << int(UnitChoice::IN) << 200 << 200 << 200.0 << "in";
    QTest::newRow("custom unit at custom 150 dpi")
        << int(UnitChoice::Custom) << CustomDpi << 150 << 150 / 0.0254 * 1000 / 1 * 1 / 100000 << "km";
}

void TestScaleModel::resParams() {
    QFETCH(int, unit);
    QFETCH(int, res);
    // The custom 150 dpi is passed for every row but may show only where res is CustomDpi: "cm 72"
    // still expects 72.
    const ResParams p = ComputeResParams(UnitChoice(unit), res, 150, TScaleUnit{}, "px", "cm", "in");
    QTEST(p.Resolution, "resolution");
    QTEST(p.PixelsPerUnit, "ppu");
    QTEST(p.UnitLabel, "label");
}

void TestScaleModel::badCustomValuesNeverReachTheDivision_data() {
    QTest::addColumn<double>("utmDen");
    QTest::addColumn<double>("magDen");
    QTest::addColumn<int>("customDpi");
    QTest::addColumn<int>("resolution");
    QTest::newRow("zero terms") << 0.0 << 0.0 << 0 << 50;
    QTest::newRow("negative terms") << -5.0 << -1e9 << -300 << 50;
    // The resolution is held between 50 and 2400: 0 and -300 give 50 above, 99999 gives 2400 here.
    QTest::newRow("not a number") << double(NAN) << double(INFINITY) << 99999 << 2400;
}

void TestScaleModel::badCustomValuesNeverReachTheDivision() {
    QFETCH(double, utmDen);
    QFETCH(double, magDen);
    QFETCH(int, customDpi);
    TScaleUnit u;
    u.UTMDenominator = utmDen;
    u.MagDenominator = magDen;
    const ResParams p = ComputeResParams(UnitChoice::Custom, CustomDpi, customDpi, u, "px", "cm", "in");
    QTEST(p.Resolution, "resolution");
    // The test for a finite value is needed beside the one for a positive value, because infinity
    // is greater than zero.
    QVERIFY(std::isfinite(p.PixelsPerUnit));
    QVERIFY(p.PixelsPerUnit > 0);
    const StepSet s = ChooseSteps(p.PixelsPerUnit, false);
    QVERIFY(s.NumberStep > 0 && std::isfinite(s.NumberStep));
}

void TestScaleModel::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("one and a half") << 1.5 << "1.5";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("thousands have no separator") << 12000.0 << "12000";
    QTest::newRow("no exponent for huge steps") << 5e11 << "500000000000";
    // 3 * 0.1 is slightly more than 0.3 as a double, and the surplus must not show in the text.
    QTest::newRow("sum of steps") << 3 * 0.1 << "0.3";
}

void TestScaleModel::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // The table is written with a point; the formatter is expected to use the system's decimal
    // sign, so the expected text is adapted to the machine running the test.
    text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    QCOMPARE(FormatScaleNumber(value), text);
}

void TestScaleModel::roundsHalvesToEven() {
    QCOMPARE(RoundEven(0.5), 0);
    QCOMPARE(RoundEven(1.5), 2);
    // A half goes to the even neighbour, so 2.5 gives 2 where 1.5 also gives 2; 2.51 is no longer
    // a half and goes up to 3.
    QCOMPARE(RoundEven(2.5), 2);
    QCOMPARE(RoundEven(2.51), 3);
    QCOMPARE(RoundEven(-1.5), -2);
}

QTEST_MAIN(TestScaleModel)
#include "tst_scalemodel.moc"
