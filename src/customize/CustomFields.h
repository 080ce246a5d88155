#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The rules of the custom settings dialog's fields, without any widget.

// The text read as a decimal integer (an optional sign, digits, surrounding
// blanks allowed), or Default when it is not one; then limited to Min ... Max.
// A number too long for any integer still counts as a number: it becomes the
// limit on its side.
int FixStrToInt(const QString& Text, int Min, int Max, int Default);

// The text read as a decimal number with the locale's decimal separator and
// no group separators (in a locale with a decimal comma "2.5" is no number),
// or Default when it is not one; then limited to Min ... Max. "inf" and "nan"
// are not numbers here.
double FixStrToFloat(const QString& Text, double Min, double Max, double Default,
                     const QLocale& locale = QLocale::system());

// A ratio term as the fields show it: up to 15 significant digits, no
// exponent for the values the fields allow, no trailing zeros, the locale's
// decimal separator.
QString FloatFieldText(double v, const QLocale& locale = QLocale::system());

struct IntField {
    int Min, Max, Default;
};
struct FloatField {
    double Min, Max, Default;
};

// The limits and defaults of every numeric field.
namespace CustomLimits {
inline constexpr FloatField UnitMeterRatio{1, 10000, 1};  // edUMR1, edUMR2
inline constexpr FloatField Magnification{1, 1000000, 1}; // edMag1, edMag2
inline constexpr IntField Resolution{50, 2400, 150};      // edResolution
inline constexpr IntField SizePercent{25, 100, 85};       // edSizePercent
inline constexpr IntField SizePixel{320, 2048, 800};      // edSizePixel
inline constexpr IntField Transparency{0, 80, 60};        // edTrans
} // namespace CustomLimits

// The most characters each edit takes.
namespace CustomMaxLength {
inline constexpr int Name = 20, Abbreviation = 3, UnitMeterRatio = 5, Magnification = 7, Resolution = 4,
                     SizePercent = 3, SizePixel = 4, Transparency = 3;
} // namespace CustomMaxLength

// Which spin button is held (SpinDirection): 0 none, then up and down of
// resolution, size percent, size pixels and transparency.
enum SpinButton {
    SpinNone = 0,
    SpinResolutionUp,
    SpinResolutionDown,
    SpinSizePercentUp,
    SpinSizePercentDown,
    SpinSizePixelUp,
    SpinSizePixelDown,
    SpinTransUp,
    SpinTransDown,
};

// The field a spin button steps and the direction (+1 up, -1 down).
struct SpinTarget {
    IntField field;
    int delta;
};
std::optional<SpinTarget> SpinTargetOf(int direction);

// One step of a spin button on the field's text: the text read with
// FixStrToInt (a bad text counts as the default), then one more or one less.
// Nothing (no value) when the value already lies at the bound in the step's
// direction.
std::optional<int> SpinStep(const QString& text, IntField field, int delta);

// The spin buttons' repeat: the first step at once, the second after 500 ms,
// then one every 40 ms while the button is held.
inline constexpr int SpinFirstDelay = 500, SpinRepeatInterval = 40;

// A ratio of two terms of which one is always 1: the editable term and the
// fixed one.
enum class RatioSide { Left, Right };
struct RatioTerms {
    QString left, right;
    RatioSide editable;
};

// Which term is editable for the texts a ratio is shown with: the other side
// than `preferred` when that side's text is not "1", else `preferred`. The
// unit/metre ratio prefers the left term, the magnification the right one.
RatioSide EditableTerm(const QString& left, const QString& right, RatioSide preferred);

// A ratio button beside a term: that term becomes the editable one, keeping
// its text, and the other is fixed with the text "1".
RatioTerms RatioButtonClick(const RatioTerms& terms, RatioSide clicked);

// The text of a size field when the size type is chosen: the stored size when
// it lies in the field's range, else the field's default (800 px, 85 %).
int SizeFieldValue(int storedSize, bool pixels);

// Sizes of the ratio edits: an editable term is wider and covers its own
// ratio button, so the button beside the fixed term is the one that shows.
inline constexpr int EditableTermWidth = 49, FixedTermWidth = 31;
