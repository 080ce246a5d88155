// The rules of the custom settings dialog's fields: reading numbers, the
// spin buttons, the ratio terms, the size type's values and the preview.
#include "customize/ColorPreview.h"
#include "customize/CustomFields.h"
#include "render/CommonFunctions.h"

#include <QtTest>

// Feeds tables of texts and numbers to the field functions of the settings dialog and compares the
// results, mostly one function per pair of data and test slots. Nothing is shared between the
// slots, so a row can be added or changed on its own. The last test differs: it builds reference
// pictures with the drawing primitives and compares them with the preview pixel for pixel.
// RatioSide is registered as a metatype because the ratio tables carry it through QVariant as a
// column.
Q_DECLARE_METATYPE(RatioSide)

class TestCustomFields : public QObject {
    Q_OBJECT
  private slots:
    void fixStrToInt_data();
    void fixStrToInt();
    void fixStrToFloat_data();
    void fixStrToFloat();
    void floatFieldText_data();
    void floatFieldText();
    void spinStep_data();
    void spinStep();
    void spinHeldStopsAtTheBound();
    void spinButtonsStepTheirField();
    void editableTerm_data();
    void editableTerm();
    void ratioButtons_data();
    void ratioButtons();
    void sizeTypeValues_data();
    void sizeTypeValues();
    void colorBars();
    void previewDrawing();
};

// Two rules are told apart here: a whole number outside the range goes to the nearer bound, while
// text that is no whole number gives the default. The defaults lie strictly inside the ranges, so
// the two outcomes can't be confused.
void TestCustomFields::fixStrToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("expected");
    // Transparency 0 ... 80, default 60; resolution 50 ... 2400, default 150.
    QTest::newRow("transparency 0") << "0" << 0 << 80 << 60 << 0;
    // 95 is a valid number above 80, so it becomes 80 and not the default 60.
    QTest::newRow("transparency 95") << "95" << 0 << 80 << 60 << 80;
    QTest::newRow("transparency abc") << "abc" << 0 << 80 << 60 << 60;
    QTest::newRow("transparency empty") << "" << 0 << 80 << 60 << 60;
    QTest::newRow("transparency negative") << "-5" << 0 << 80 << 60 << 0;
    QTest::newRow("resolution 3000") << "3000" << 50 << 2400 << 150 << 2400;
    QTest::newRow("resolution 12") << "12" << 50 << 2400 << 150 << 50;
    QTest::newRow("blanks around") << " 300 " << 50 << 2400 << 150 << 300;
    QTest::newRow("plus sign") << "+300" << 50 << 2400 << 150 << 300;
    // The text is rejected as a whole instead of being cut to 300, so the result is the default
    // 150.
    QTest::newRow("decimal is no integer") << "300.5" << 50 << 2400 << 150 << 150;
    QTest::newRow("hexadecimal is no integer") << "0x100" << 50 << 2400 << 150 << 150;
    // Digits that overflow even a 64-bit integer still count as a number. The sign picks the
    // bound: 2400 here, 50 for the negative row, and not the default 150.
    QTest::newRow("beyond 64 bits, up") << "99999999999999999999999" << 50 << 2400 << 150 << 2400;
    QTest::newRow("beyond 64 bits, down") << "-99999999999999999999999" << 50 << 2400 << 150 << 50;
}

void TestCustomFields::fixStrToInt() {
    QFETCH(QString, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, def);
    QFETCH(int, expected);
    QCOMPARE(FixStrToInt(text, min, max, def), expected);
}

// The default and the lower bound are both 1, so a result of 1.0 can't show whether a text was
// rejected or raised to the minimum. Only the upper bound, 10000, stands apart from the default.
void TestCustomFields::fixStrToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("expected");
    // The unit/metre ratio: 1 ... 10000, default 1.
    QTest::newRow("point in a point locale") << "2.5"
                                             << "en_US" << 2.5;
    // In en_US the comma separates groups, so this must not be read as 2.5 or 25. The row for a
    // point in de_DE is the mirror image.
    QTest::newRow("comma in a point locale") << "2,5"
                                             << "en_US" << 1.0;
    QTest::newRow("comma in a comma locale") << "2,5"
                                             << "de_DE" << 2.5;
    QTest::newRow("point in a comma locale") << "2.5"
                                             << "de_DE" << 1.0;
    // Grouped digits are refused even where the locale would allow them; accepting them would give
    // 1000.
    QTest::newRow("group separator") << "1,000"
                                     << "en_US" << 1.0;
    QTest::newRow("below the range") << "0.5"
                                     << "en_US" << 1.0;
    QTest::newRow("above the range") << "20000"
                                     << "en_US" << 10000.0;
    QTest::newRow("letters") << "abc"
                             << "en_US" << 1.0;
    QTest::newRow("empty") << ""
                           << "en_US" << 1.0;
    QTest::newRow("nan") << "nan"
                         << "en_US" << 1.0;
    // Infinity is not treated as a very large number: it gives 1 and not the upper bound 10000.
    QTest::newRow("inf") << "inf"
                         << "en_US" << 1.0;
    QTest::newRow("whole number") << "1000"
                                  << "de_DE" << 1000.0;
}

void TestCustomFields::fixStrToFloat() {
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, expected);
    // The limits come from the real field definition, so changing its range or default can break
    // the rows above.
    const FloatField f = CustomLimits::UnitMeterRatio;
    QCOMPARE(FixStrToFloat(text, f.Min, f.Max, f.Default, QLocale(locale)), expected);
}

void TestCustomFields::floatFieldText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 1000.0 << "en_US"
                           << "1000";
    // Formatting with six significant digits would turn this into 1e+06, which is unfit for an
    // edit field.
    QTest::newRow("largest magnification") << 1000000.0 << "en_US"
                                           << "1000000";
    // With group separators de_DE would show 100.000, and the reading side refuses separators.
    QTest::newRow("no group separator") << 100000.0 << "de_DE"
                                        << "100000";
    QTest::newRow("point") << 2.5 << "en_US"
                           << "2.5";
    QTest::newRow("comma") << 2.5 << "de_DE"
                           << "2,5";
    // Seven significant digits: a six-digit format would lose the last one and show 1609.34.
    QTest::newRow("15 digits") << 1609.344 << "en_US"
                               << "1609.344";
}

void TestCustomFields::floatFieldText() {
    QFETCH(double, value);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(FloatFieldText(value, QLocale(locale)), expected);
}

// The text is first brought into the field's range, or replaced by the default, and only then
// stepped. A step that would leave the range yields no value at all.
void TestCustomFields::spinStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expected"); // -1: nothing happens
    QTest::newRow("resolution up at 2399") << "2399" << int(SpinResolutionUp) << 2400;
    QTest::newRow("resolution up at 2400") << "2400" << int(SpinResolutionUp) << -1;
    QTest::newRow("resolution up above the range") << "3000" << int(SpinResolutionUp) << -1;
    // 3000 is first lowered to 2400, then stepped down to 2399. Upwards, the row before it,
    // nothing is left to step to.
    QTest::newRow("resolution down above the range") << "3000" << int(SpinResolutionDown) << 2399;
    // The bad text counts as the default 150, and one step up makes 151.
    QTest::newRow("resolution up from a bad text") << "abc" << int(SpinResolutionUp) << 151;
    QTest::newRow("size percent down at 26") << "26" << int(SpinSizePercentDown) << 25;
    QTest::newRow("size percent down at 25") << "25" << int(SpinSizePercentDown) << -1;
    QTest::newRow("size percent up at 100") << "100" << int(SpinSizePercentUp) << -1;
    QTest::newRow("size pixels down at 320") << "320" << int(SpinSizePixelDown) << -1;
    QTest::newRow("size pixels up at 2047") << "2047" << int(SpinSizePixelUp) << 2048;
    QTest::newRow("transparency down at 0") << "0" << int(SpinTransDown) << -1;
    QTest::newRow("transparency up at 79") << "79" << int(SpinTransUp) << 80;
}

void TestCustomFields::spinStep() {
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(int, expected);
    const std::optional<SpinTarget> t = SpinTargetOf(direction);
    QVERIFY(t);
    const std::optional<int> v = SpinStep(text, t->field, t->delta);
    // -1 can stand for "no step" because the fields' ranges start at 0 or higher, so it never
    // collides with a real result.
    QCOMPARE(v.value_or(-1), expected);
}

void TestCustomFields::spinHeldStopsAtTheBound() {
    // Holding the button: the first step at once, then one step per tick.
    QString text = QStringLiteral("2399");
    QStringList seen;
    // Each accepted value is written back into text and is the start of the next tick. The first
    // tick turns 2399 into 2400; the other four get no value, so seen ends with a single entry.
    for (int tick = 0; tick < 5; ++tick)
        if (const auto v = SpinStep(text, CustomLimits::Resolution, 1)) seen << (text = QString::number(*v));
    QCOMPARE(seen, QStringList{"2400"});
    QCOMPARE(SpinFirstDelay, 500);
    QCOMPARE(SpinRepeatInterval, 40);
}

// Pairs each button with its field and step size. Comparing minimum, maximum and default would
// expose a button wired to the wrong field, which a test of the step alone could miss.
void TestCustomFields::spinButtonsStepTheirField() {
    using namespace CustomLimits;
    const struct {
        int direction;
        IntField field;
        int delta;
    } rows[] = {{SpinResolutionUp, Resolution, 1},   {SpinResolutionDown, Resolution, -1},
                {SpinSizePercentUp, SizePercent, 1}, {SpinSizePercentDown, SizePercent, -1},
                {SpinSizePixelUp, SizePixel, 1},     {SpinSizePixelDown, SizePixel, -1},
                {SpinTransUp, Transparency, 1},      {SpinTransDown, Transparency, -1}};
    for (const auto& r : rows) {
        const std::optional<SpinTarget> t = SpinTargetOf(r.direction);
        QVERIFY(t);
        QCOMPARE(t->field.Min, r.field.Min);
        QCOMPARE(t->field.Max, r.field.Max);
        QCOMPARE(t->field.Default, r.field.Default);
        QCOMPARE(t->delta, r.delta);
    }
    // A number that belongs to no button gives an empty result, so callers have to check it before
    // using the target.
    QVERIFY(!SpinTargetOf(SpinNone));
    QVERIFY(!SpinTargetOf(9));
}

// The term that differs from 1 is the editable one, whatever side is preferred: 1 : 3 gives the
// right term although left is preferred. The preference decides only when both terms are 1.
void TestCustomFields::editableTerm_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<RatioSide>("preferred");
    QTest::addColumn<RatioSide>("expected");
    // The unit/metre ratio prefers its left term, the magnification its right one.
    QTest::newRow("unit/metre 1000 : 1") << "1000"
                                         << "1" << RatioSide::Left << RatioSide::Left;
    QTest::newRow("unit/metre 1 : 1") << "1"
                                      << "1" << RatioSide::Left << RatioSide::Left;
    QTest::newRow("unit/metre 1 : 3") << "1"
                                      << "3" << RatioSide::Left << RatioSide::Right;
    QTest::newRow("magnification 1 : 100000") << "1"
                                              << "100000" << RatioSide::Right << RatioSide::Right;
    QTest::newRow("magnification 1 : 1") << "1"
                                         << "1" << RatioSide::Right << RatioSide::Right;
    QTest::newRow("magnification 5 : 1") << "5"
                                         << "1" << RatioSide::Right << RatioSide::Left;
}

void TestCustomFields::editableTerm() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(RatioSide, preferred);
    QFETCH(RatioSide, expected);
    QCOMPARE(EditableTerm(left, right, preferred), expected);
}

// A click makes the clicked side editable and sets the other to 1. The clicked term keeps its own
// text, which was already 1 if that side was the fixed one, so switching sides ends at 1 : 1.
void TestCustomFields::ratioButtons_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<RatioSide>("editable");
    QTest::addColumn<RatioSide>("clicked");
    QTest::addColumn<QString>("newLeft");
    QTest::addColumn<QString>("newRight");
    QTest::newRow("right button at 1000 : 1") << "1000"
                                              << "1" << RatioSide::Left << RatioSide::Right << "1"
                                              << "1";
    // Clicking the side that is already editable changes nothing, so 1000 isn't lost.
    QTest::newRow("left button at 1000 : 1") << "1000"
                                             << "1" << RatioSide::Left << RatioSide::Left << "1000"
                                             << "1";
    QTest::newRow("left button at 1 : 100000") << "1"
                                               << "100000" << RatioSide::Right << RatioSide::Left << "1"
                                               << "1";
    QTest::newRow("right button at 2.5 : 1 keeps nothing of the left")
        << "2.5"
        << "1" << RatioSide::Left << RatioSide::Right << "1"
        << "1";
}

void TestCustomFields::ratioButtons() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(RatioSide, editable);
    QFETCH(RatioSide, clicked);
    QFETCH(QString, newLeft);
    QFETCH(QString, newRight);
    const RatioTerms r = RatioButtonClick({left, right, editable}, clicked);
    QCOMPARE(r.left, newLeft);
    QCOMPARE(r.right, newRight);
    QCOMPARE(r.editable, clicked);
    // One term is always 1: the fixed one.
    QCOMPARE(clicked == RatioSide::Left ? r.right : r.left, QString("1"));
}

// One stored number serves both size types, with no conversion between them. It is shown only if
// it lies in the range of the chosen type, 320 to 2048 pixels or 25 to 100 percent; otherwise that
// type's default appears, 800 or 85.
void TestCustomFields::sizeTypeValues_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<int>("expected");
    QTest::newRow("85 % shown as pixels") << 85 << true << 800;
    QTest::newRow("85 % shown as percent") << 85 << false << 85;
    QTest::newRow("640 px shown as pixels") << 640 << true << 640;
    QTest::newRow("640 px shown as percent") << 640 << false << 85;
    QTest::newRow("smallest pixels") << 320 << true << 320;
    // Unlike typed text, a stored value just outside the range is not moved to the bound: 319
    // becomes 800 and not 320.
    QTest::newRow("below the pixels") << 319 << true << 800;
    QTest::newRow("largest pixels") << 2048 << true << 2048;
    QTest::newRow("above the pixels") << 2049 << true << 800;
    QTest::newRow("smallest percent") << 25 << false << 25;
    QTest::newRow("below the percent") << 24 << false << 85;
    QTest::newRow("largest percent") << 100 << false << 100;
}

void TestCustomFields::sizeTypeValues() {
    QFETCH(int, stored);
    QFETCH(bool, pixels);
    QFETCH(int, expected);
    QCOMPARE(SizeFieldValue(stored, pixels), expected);
}

void TestCustomFields::colorBars() {
    // A bar sets its channel, keeps the other two and makes the colour opaque.
    QCOMPARE(WithChannel(0x80102030, ColorChannel::Red, 18), TColor32(0xFF122030));
    // 255 fills the green byte with FF, and the alpha byte rises from 00 to FF while red 10 and
    // blue 30 stay.
    QCOMPARE(WithChannel(0x00102030, ColorChannel::Green, 255), TColor32(0xFF10FF30));
    QCOMPARE(WithChannel(0xFF102030, ColorChannel::Blue, 0), TColor32(0xFF102000));
    QCOMPARE(ChannelOf(0xFF102030, ColorChannel::Green), 0x20);
    QCOMPARE(ChannelLabel(ColorChannel::Red, 18), QString("R: 18"));
    QCOMPARE(ChannelLabel(ColorChannel::Green, 0), QString("G: 0"));
    QCOMPARE(ChannelLabel(ColorChannel::Blue, 255), QString("B: 255"));
}

void TestCustomFields::previewDrawing() {
    const TColor32 highlight = 0xFFE0C040, shadow = 0xFF203080;
    const QString text = QStringLiteral("Color preview area");
    TBitmap32 preview(PreviewWidth, PreviewHeight), layer(PreviewWidth, PreviewHeight);
    // The font is set on the layer before drawing, and the expected picture below gets the same
    // one, since the centred and right-aligned positions depend on the text width.
    layer.SetFont(PreviewFont());
    layer.Clear(0xFF123456); // whatever was drawn before goes
    DrawPreview(preview, layer, highlight, shadow, text);

    // The strip: shadow at the edges, the darkened highlight in the middle,
    // a raised five-pixel border in the highlight.
    TBitmap32 strip(PreviewWidth, PreviewHeight);
    // The gradient has to come first, as the border is drawn over it. Both steps use the same
    // primitives as the library, so this checks their order and arguments and not the primitives
    // themselves.
    GradientFill(strip, shadow, DarkenColor(highlight, 15), false);
    Emboss(strip, 0, 0, PreviewWidth, PreviewHeight, 5, highlight, false);
    QCOMPARE(preview.Image(), strip.Image());
    // Guards against a flat strip: two equally blank pictures would pass the comparison above.
    QVERIFY(preview.Pixel(0, 0) != preview.Pixel(PreviewWidth / 2, PreviewHeight / 2));

    // The text three times, the light copy one pixel right of and below the
    // dark one: left at 31, 7; centred at 23; right, 30 pixels from the edge, at 39.
    TBitmap32 expected(PreviewWidth, PreviewHeight);
    expected.SetFont(PreviewFont());
    expected.Clear(0);
    const int tw = expected.TextWidth(text);
    // Both halves are rounded down separately, which can differ by a pixel from halving the
    // difference: for a width of 300 and a text of 101 this gives 150 - 50 = 100, while (300 -
    // 101) / 2 is 99.
    const QPoint light[] = {{31, 7}, {PreviewWidth / 2 - tw / 2, 23}, {PreviewWidth - tw - 30, 39}};
    for (const QPoint& p : light) {
        // The light copy is drawn first so that the dark one covers it where they overlap;
        // swapping the two calls would change the pixels. The first dark copy lands at 30, 6.
        expected.RenderText(p.x(), p.y(), text, TextHighlightColor(highlight));
        expected.RenderText(p.x() - 1, p.y() - 1, text, TextShadowColor());
    }
    QCOMPARE(layer.Image(), expected.Image());
    // Counts the pixels that carry text, because two empty layers would also compare equal if the
    // font drew nothing.
    int drawn = 0;
    for (int y = 0; y < PreviewHeight; ++y)
        for (int x = 0; x < PreviewWidth; ++x)
            drawn += layer.Pixel(x, y) != 0;
    QVERIFY(drawn > 0);
    QCOMPARE(layer.Pixel(0, 0), TColor32(0)); // cleared where no text is
}

QTEST_MAIN(TestCustomFields)
#include "tst_customfields.moc"
