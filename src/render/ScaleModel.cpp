/*
 * Turns a unit and a resolution into pixels per unit, and that density into the spacing of numbers
 * and marks. ComputeResParams clamps custom terms before dividing by them; ChooseSteps then picks
 * its spacing from the 1-2-5 sequence of ScaleStep.
 */
#include "render/ScaleModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

double ClampTerm(double v, double lo, double hi, double fallback) {
    // Needed before std::clamp, which would let NaN through; infinities take the fallback too, not
    // a limit.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

TScaleUnit ClampScaleUnit(const TScaleUnit& u) {
    using namespace ScaleLimits;
    const TScaleUnit d;
    TScaleUnit r = u;
    r.UTMNumerator = ClampTerm(u.UTMNumerator, RatioMin, RatioMax, d.UTMNumerator);
    r.UTMDenominator = ClampTerm(u.UTMDenominator, RatioMin, RatioMax, d.UTMDenominator);
    r.MagNumerator = ClampTerm(u.MagNumerator, MagMin, MagMax, d.MagNumerator);
    r.MagDenominator = ClampTerm(u.MagDenominator, MagMin, MagMax, d.MagDenominator);
    return r;
}

int ClampCustomResolution(int dpi) {
    return std::clamp(dpi, ScaleLimits::ResolutionMin, ScaleLimits::ResolutionMax);
}

ResParams ComputeResParams(UnitChoice unit, int dpi, int customResolution, const TScaleUnit& custom,
                           const QString& pxLabel, const QString& cmLabel, const QString& inLabel) {
    ResParams p;
    if (dpi == CustomDpi)
        p.Resolution = ClampCustomResolution(customResolution);
    else
        p.Resolution = dpi > 0 ? dpi : 1;
    switch (unit) {
    case UnitChoice::CM:
        p.PixelsPerUnit = p.Resolution / 2.54;
        p.UnitLabel = cmLabel;
        break;
    case UnitChoice::IN:
        p.PixelsPerUnit = p.Resolution;
        p.UnitLabel = inLabel;
        break;
    case UnitChoice::Custom: {
        const TScaleUnit u = ClampScaleUnit(custom);
        // Pixels per metre times metres per unit times magnification: 254 dpi with the default
        // unit gives 10000 * 1000 / 100000 = 100.
        p.PixelsPerUnit =
            p.Resolution / 0.0254 * u.UTMNumerator / u.UTMDenominator * u.MagNumerator / u.MagDenominator;
        p.UnitLabel = custom.UnitAbbr;
        break;
    }
    case UnitChoice::Pixels:
        p.PixelsPerUnit = 1.0;
        p.Resolution = 1;
        p.UnitLabel = pxLabel;
        break;
    }
    return p;
}

double ScaleStep(int a) {
    // Index 4 gives 2^2 * 5 = 20 and 5 gives 2 * 5^2 = 50; -1 gives 0.5.
    const int n = std::abs(a);
    const int e = n % 3 == 1 ? 1 : 0;
    const double v = std::pow(2.0, n / 3 + e) * std::pow(5.0, (n + 1) / 3);
    return a < 0 ? 1.0 / v : v;
}

int ScaleStepDigit(int a) {
    switch (std::abs(a) % 3) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 5;
    }
}

StepSet ChooseSteps(double P, bool inches) {
    int k = -30;
    // Bounded so that a non-finite value cannot spin for ever.
    while (2 * ScaleStep(k) < P && k < 400)
        ++k;
    // At 59 pixels per unit k stops at 5, so m is 0 and numbers stand at each unit.
    int m = 5 - k;
    // Below 1 the next coarser step is taken: at 150 pixels per unit 0.5 becomes 1.
    if (ScaleStep(m) < 1.0) m = 6 - k;
    StepSet s;
    double N = ScaleStep(m);
    // Turns 0.2 into 0.25, which halves into binary fractions of an inch; D still follows m.
    if (inches && N < 0.5) N *= 1.25;
    const int D = ScaleStepDigit(m);
    s.NumberStep = N;
    if (inches) {
        if (N <= 2) {
            s.LongStep = N / 2, s.MediumStep = N / 4, s.ShortStep = N / 8;
        } else if (D == 1 || D == 2) {
            s.LongStep = N, s.MediumStep = N / 2, s.ShortStep = N / 10;
        } else {
            s.LongStep = N, s.MediumStep = N / 5, s.ShortStep = N / 10;
        }
    } else if (D == 1 || (D == 5 && N < 0.5)) {
        s.LongStep = N, s.MediumStep = N / 2, s.ShortStep = N / 10;
    } else if (D == 2 && N > 0.5) {
        s.LongStep = N / 2, s.MediumStep = N / 4, s.ShortStep = N / 8;
    } else {
        // Reached by 5 (marks every 5, 1 and 0.5) and by 0.5, whose digit is 2.
        s.LongStep = N, s.MediumStep = N / 5, s.ShortStep = N / 10;
    }
    return s;
}

QString FormatScaleNumber(double v) {
    static const QLocale loc = [] {
        QLocale l = QLocale::system();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    // Fifteen digits hide binary residue: 3 * 0.1 prints as 0.3.
    return loc.toString(v, 'g', 15);
}

int RoundEven(double v) {
    // Relies on the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}
