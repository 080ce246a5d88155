/*
 * Turns a list of screen rectangles into the fixed table and keeps 1-based monitor numbers within
 * its count.
 */
#include "model/MonitorTable.h"

#include <algorithm>

void MonitorTable::DetectMonitors(const QVector<QRect>& found) {
    const int n = int(found.size());
    MonitorCount = n >= 1 && n <= MaxMonitors ? n : 1;
    // With five screens the count is 1 and row 0 takes the first; with none, row 0 fails i < n and
    // gets the fallback.
    for (int i = 0; i < MaxMonitors; ++i)
        MonitorAreas[size_t(i)] = i >= MonitorCount ? TMonitorArea{}
                                  : i < n           ? TMonitorArea::FromRect(found[i])
                                                    : TMonitorArea{0, 0, 640, 480};
}

int MonitorTable::ValidMonitorNumber(int number) const {
    return number >= 2 && number <= MaxMonitors && number <= MonitorCount ? number : 1;
}

int MonitorTable::NextMonitorNumber(int number) const {
    return number >= 1 && number < MonitorCount ? number + 1 : 1;
}
