/*
 * Decides whether a downloaded text names a later version than the program's own.
 * CompareVersionBody checks the size, cuts trailing white space and parses both texts before it
 * compares them. Parsing strips the needless zeros, and the comparison depends on that: it goes by
 * length and digits and never converts to a number, so long versions cannot overflow.
 */
#include "services/VersionRules.h"

#include <algorithm>

namespace {
bool allDigits(const QByteArray& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool isTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

bool ParseDecimalVersion(const QByteArray& text, DecimalVersion* out) {
    const qsizetype dot = text.indexOf('.');
    const QByteArray whole = dot < 0 ? text : text.left(dot);
    const QByteArray fraction = dot < 0 ? QByteArray() : text.mid(dot + 1);
    // The split is at the first dot, so "3.28.1" leaves "28.1" as its fraction and fails here, as
    // does "3." with nothing after the dot. On failure out is left untouched.
    if (!allDigits(whole) || (dot >= 0 && !allDigits(fraction))) return false;
    // The last digit always stays: "007" becomes "7" and "000" becomes "0".
    qsizetype lead = 0;
    while (lead + 1 < whole.size() && whole[lead] == '0')
        ++lead;
    // "3.30" and "3.3" both keep "3"; "3.0" keeps nothing, just like "3".
    qsizetype end = fraction.size();
    while (end > 0 && fraction[end - 1] == '0')
        --end;
    out->whole = whole.mid(lead);
    out->fraction = fraction.left(end);
    return true;
}

int CompareDecimalVersions(const DecimalVersion& a, const DecimalVersion& b) {
    // Whole numbers of any length: the longer one is larger, then digit by digit.
    if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole)) return c < 0 ? -1 : 1;
    // Fractions without trailing zeros compare digit by digit, a proper
    // beginning being the smaller: 0.2 < 0.28 < 0.3.
    const int c = a.fraction.compare(b.fraction);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

VersionAnswer CompareVersionBody(const QByteArray& body, const QByteArray& ownVersion) {
    if (body.size() > MaxVersionBody) return VersionAnswer::Error;
    qsizetype end = body.size();
    while (end > 0 && isTrailingSpace(body[end - 1]))
        --end;
    DecimalVersion site, own;
    if (!ParseDecimalVersion(body.left(end), &site) || !ParseDecimalVersion(ownVersion, &own))
        return VersionAnswer::Error;
    return CompareDecimalVersions(site, own) > 0 ? VersionAnswer::Newer : VersionAnswer::NotNewer;
}
