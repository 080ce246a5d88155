#pragma once

#include <QRect>
#include <QVector>
#include <array>

// One monitor's rectangle in virtual-screen pixels. Kept as four plain
// numbers: values entered by hand are stored as they stand, and a QRect
// could not hold a left edge and a width that add up beyond 32 bits.
struct TMonitorArea {
    int Left = 0, Top = 0, Width = 0, Height = 0;

    static TMonitorArea FromRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
    bool operator==(const TMonitorArea&) const = default;
};

// The monitor table: up to four monitor rectangles in virtual-screen pixels,
// detected from the desktop or entered by hand, and a copy of the active one
// that sizing, centring and dragging use.
struct MonitorTable {
    static constexpr int MaxMonitors = 4;

    std::array<TMonitorArea, MaxMonitors> MonitorAreas{
        {{0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}}};
    int MonitorCount = 1;
    bool ManualCfg = false;
    // Taken when a monitor is selected; later changes of the table do not
    // touch it until a monitor is selected again.
    TMonitorArea ActiveMonitorArea{0, 0, 640, 480};

    // Fills the table from the desktop's monitors in their order: one to four
    // monitors are used as they are; none or five and more count as one
    // monitor (the first listed, or 640 x 480 when there is none). Rows above
    // the count become all zero.
    void DetectMonitors(const QVector<QRect>& found);

    // The monitor a stored or chosen number selects: 2, 3 or 4 when that
    // monitor is in use, otherwise 1.
    int ValidMonitorNumber(int number) const;
    // The number after `number` in the cycle 1, 2 ... MonitorCount, 1.
    int NextMonitorNumber(int number) const;
};
