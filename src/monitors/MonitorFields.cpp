/*
 * Works out, on plain values, what text a monitor field may hold and which of the dialog's
 * controls are usable. EnableMonitor changes a set of controls by one switch, and ManualControls
 * builds a whole set from a few such switches in rising order.
 */
#include "monitors/MonitorFields.h"

MonitorFieldRange RangeOf(MonitorField f) {
    switch (f) {
    case MonitorField::Width:
        return {true, 640, 4096};
    case MonitorField::Height:
        return {true, 480, 3072};
    default:
        return {false, 0, 0};
    }
}

int MonitorFieldValue(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

QString FixMonitorField(MonitorField f, const QString& text) {
    const int v = MonitorFieldValue(text);
    const MonitorFieldRange r = RangeOf(f);
    if (!r.bounded) return v == 0 ? QStringLiteral("0") : text;
    // Text that is no number reads as 0, so a width of "abc" becomes 640, while 5000 becomes 4096.
    if (v < r.Min) return QString::number(r.Min);
    if (v > r.Max) return QString::number(r.Max);
    return text;
}

void EnableMonitor(MonitorControls& c, int n, bool on) {
    c.editsEnabled[0] = true;
    c.boxEnabled[1] = true;
    if (n == 2) {
        c.editsEnabled[1] = on;
        c.boxChecked[1] = on;
        c.boxEnabled[2] = on;
    }
    // Switching 2 off reaches 3 and 4 as well; switching 2 on leaves the check of 3 alone.
    if (n == 3 || (n == 2 && !on)) {
        c.editsEnabled[2] = on;
        c.boxChecked[2] = on;
        c.boxEnabled[3] = on;
    }
    if (n == 4 || ((n == 2 || n == 3) && !on)) {
        c.editsEnabled[3] = on;
        c.boxChecked[3] = on;
    }
}

MonitorControls ManualControls(int monitorCount, MonitorControls c) {
    switch (monitorCount) {
    case 1:
        EnableMonitor(c, 2, false);
        break;
    case 2:
        EnableMonitor(c, 2, true);
        EnableMonitor(c, 3, false);
        break;
    case 3:
        EnableMonitor(c, 2, true);
        EnableMonitor(c, 3, true);
        EnableMonitor(c, 4, false);
        break;
    default:
        EnableMonitor(c, 2, true);
        EnableMonitor(c, 3, true);
        EnableMonitor(c, 4, true);
        break;
    }
    return c;
}

int MonitorCountOf(const MonitorControls& c) {
    // Looks from the top down, which is right only while the checked boxes have no gap.
    return c.boxChecked[3] ? 4 : c.boxChecked[2] ? 3 : c.boxChecked[1] ? 2 : 1;
}
