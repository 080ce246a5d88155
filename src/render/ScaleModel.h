#pragma once

#include <QString>

// The custom unit: one unit is UTMNumerator / UTMDenominator metres, and the
// drawing measured shows lengths times MagNumerator / MagDenominator.
struct TScaleUnit {
    QString UnitName = QStringLiteral("Kilometers");
    QString UnitAbbr = QStringLiteral("km");
    double UTMNumerator = 1000;
    double UTMDenominator = 1;
    double MagNumerator = 1;
    double MagDenominator = 100000;
};

// Limits the custom-settings dialog enforces.
namespace ScaleLimits {
constexpr double RatioMin = 1, RatioMax = 10000;
constexpr double MagMin = 1, MagMax = 1000000;
constexpr int ResolutionMin = 50, ResolutionMax = 2400;
constexpr int DefaultCustomResolution = 150;
} // namespace ScaleLimits

// Values read from the settings file are not checked by anyone else: every
// term is clamped into the dialog's range (a value that is no finite number
// takes its default), so no zero or negative value reaches a division.
TScaleUnit ClampScaleUnit(const TScaleUnit& u);
// One term: v limited to lo ... hi, fallback when v is no finite number.
double ClampTerm(double v, double lo, double hi, double fallback);
int ClampCustomResolution(int dpi);

enum class UnitChoice { Pixels, CM, IN, Custom };
// The resolution of a scale: a number of dots per inch, or one of these.
inline constexpr int CustomDpi = 0; // the custom resolution
inline constexpr int NoDpi = -1;    // none chosen: one pixel per dot

struct ResParams {
    int Resolution = 1;
    double PixelsPerUnit = 1.0;
    QString UnitLabel;
};

// labels: the texts for "px", "cm" and "in" in the current language.
ResParams ComputeResParams(UnitChoice unit, int dpi, int customResolution, const TScaleUnit& custom,
                           const QString& pxLabel, const QString& cmLabel, const QString& inLabel);

// The 1-2-5 sequence: index 0, 1, 2, 3 give 1, 2, 5, 10; negative indexes
// give the reciprocals.
double ScaleStep(int a);
// 1, 2 or 5 by |a| mod 3 (not the leading digit for negative indexes).
int ScaleStepDigit(int a);

struct StepSet {
    double NumberStep = 0, LongStep = 0, MediumStep = 0, ShortStep = 0;
};

StepSet ChooseSteps(double pixelsPerUnit, bool inches);

// Decimal text of a scale number: up to 15 significant digits, no trailing
// zeros, the user's decimal separator.
QString FormatScaleNumber(double v);

// Round to the nearest integer, halves to the even neighbour.
int RoundEven(double v);
