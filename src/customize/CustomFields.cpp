/*
 * Holds the parsing, stepping and ratio rules behind the custom settings dialog, as functions that
 * keep no state. Text enters through FixStrToInt or FixStrToFloat, which always give a number in
 * range, and the spin buttons build on the former.
 */
#include "customize/CustomFields.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

int FixStrToInt(const QString& Text, int Min, int Max, int Default) {
    const QString t = Text.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    // Starts as the default and is 64 bits wide, so 99999999999 is still read as a number and then
    // limited, not mistaken for bad text.
    qint64 v = Default;
    if (integer.match(t).hasMatch()) {
        bool ok = false;
        v = t.toLongLong(&ok, 10);
        if (!ok) v = t.startsWith(QLatin1Char('-')) ? qint64(Min) : qint64(Max); // beyond 64 bits
    }
    return int(std::clamp<qint64>(v, Min, Max));
}

double FixStrToFloat(const QString& Text, double Min, double Max, double Default, const QLocale& locale) {
    QLocale loc = locale;
    // Works on a copy of the locale, where "1,000" is refused in a locale that groups by comma,
    // not read as 1000.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = loc.toDouble(Text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) v = Default;
    return std::clamp(v, Min, Max);
}

QString FloatFieldText(double v, const QLocale& locale) {
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

std::optional<SpinTarget> SpinTargetOf(int direction) {
    using namespace CustomLimits;
    switch (direction) {
    case SpinResolutionUp:
        return SpinTarget{Resolution, 1};
    case SpinResolutionDown:
        return SpinTarget{Resolution, -1};
    case SpinSizePercentUp:
        return SpinTarget{SizePercent, 1};
    case SpinSizePercentDown:
        return SpinTarget{SizePercent, -1};
    case SpinSizePixelUp:
        return SpinTarget{SizePixel, 1};
    case SpinSizePixelDown:
        return SpinTarget{SizePixel, -1};
    case SpinTransUp:
        return SpinTarget{Transparency, 1};
    case SpinTransDown:
        return SpinTarget{Transparency, -1};
    default:
        return std::nullopt;
    }
}

std::optional<int> SpinStep(const QString& text, IntField field, int delta) {
    const int v = FixStrToInt(text, field.Min, field.Max, field.Default);
    // The text is limited before it is stepped: for the resolution, "30" counts as 50 and goes up
    // to 51, while "9999" counts as 2400 and gives no further step up.
    if (delta > 0 ? v >= field.Max : v <= field.Min) return std::nullopt;
    return v + (delta > 0 ? 1 : -1);
}

RatioSide EditableTerm(const QString& left, const QString& right, RatioSide preferred) {
    const QString& other = preferred == RatioSide::Left ? right : left;
    // With the left side preferred, 1000:1 and 1:1 leave the left editable, and 1:5 makes it the
    // right.
    if (other == QLatin1String("1")) return preferred;
    return preferred == RatioSide::Left ? RatioSide::Right : RatioSide::Left;
}

RatioTerms RatioButtonClick(const RatioTerms& terms, RatioSide clicked) {
    RatioTerms r = terms;
    r.editable = clicked;
    (clicked == RatioSide::Left ? r.right : r.left) = QStringLiteral("1");
    return r;
}

int SizeFieldValue(int storedSize, bool pixels) {
    const IntField f = pixels ? CustomLimits::SizePixel : CustomLimits::SizePercent;
    // A stored 640 fits the pixel field but not the percent field, which then shows 85.
    return storedSize >= f.Min && storedSize <= f.Max ? storedSize : f.Default;
}
