#pragma once

#include <QByteArray>

// What the version file on the product's site says about this program.
enum class VersionAnswer {
    Error,    // no usable answer
    Newer,    // a later version exists
    NotNewer, // this version, or an earlier one
};

// The most the version file may hold; a longer body is no version number.
inline constexpr int MaxVersionBody = 64;

// Reads the body of the version file against the program's own version.
// The body may end in white space (a line break); otherwise it must be a
// decimal version: digits, optionally a dot and more digits. Anything else
// (an empty body, an HTML page, "3..2", "3.28.1", more than MaxVersionBody
// bytes) is an Error. Versions are decimals: the whole-number parts compare
// as numbers, and when they are equal the parts after the dot compare as
// decimal fractions, so 3.3 = 3.30 > 3.29 > 3.28 and 10.0 > 3.28.
VersionAnswer CompareVersionBody(const QByteArray& body, const QByteArray& ownVersion);

// A decimal version split at its dot; nothing when the text is no version.
struct DecimalVersion {
    QByteArray whole;    // digits, leading zeros removed ("0" stays one zero)
    QByteArray fraction; // digits after the dot, trailing zeros removed
};
bool ParseDecimalVersion(const QByteArray& text, DecimalVersion* out);

// Negative, zero or positive as a is below, equal to or above b.
int CompareDecimalVersions(const DecimalVersion& a, const DecimalVersion& b);
