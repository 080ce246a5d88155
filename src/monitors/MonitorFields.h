#pragma once

#include <QString>
#include <array>

// The rules of the monitors configuration dialog's fields and check boxes,
// without any widget.

enum class MonitorField { Left, Top, Width, Height };

// Where a field's value must lie. Left and Top have no bounds (a monitor may
// lie left of or above the first one).
struct MonitorFieldRange {
    bool bounded;
    int Min, Max;
};
MonitorFieldRange RangeOf(MonitorField f);

// A field's value: its text read as a decimal integer; anything else counts
// as 0.
int MonitorFieldValue(const QString& text);

// The text a field holds after it was left: "0" for a value of 0 (and so for
// any text that is no number), the nearer bound for a width or height outside
// its range, the text itself otherwise.
QString FixMonitorField(MonitorField f, const QString& text);

// Which edits and check boxes of the four monitors are usable. Index 0 is
// monitor 1, which has no check box: it is always in use.
struct MonitorControls {
    std::array<bool, 4> editsEnabled{};
    std::array<bool, 4> boxChecked{true, false, false, false};
    std::array<bool, 4> boxEnabled{};
    bool operator==(const MonitorControls&) const = default;
};

// Switches monitor n (2 to 4) on or off for manual entry. Monitor 1 and the
// box of monitor 2 are always usable; switching a monitor on makes its fields
// editable and offers the next monitor's box; switching it off switches off
// every monitor after it, so the monitors in use are always 1 ... k.
void EnableMonitor(MonitorControls& c, int n, bool on);

// What "Use Manual Settings" offers for a number of monitors in use.
MonitorControls ManualControls(int monitorCount, MonitorControls c = {});

// The monitors in use: 1 and every checked monitor after it.
int MonitorCountOf(const MonitorControls& c);
