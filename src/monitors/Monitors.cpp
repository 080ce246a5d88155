// The monitor table: detection, the active monitor and the monitor items.
#include "app/RulerUnit.h"
#include "platform/Desktop.h"

#include <algorithm>

void TfrmRuler::ShowMonitorMenuItems() {
    TMenuItem* items[] = {menuMonitor1, menuMonitor2, menuMonitor3, menuMonitor4};
    const int count = MonitorCount;
    // With one monitor all four items are hidden, the first included; with three, only the fourth
    // is.
    for (int i = 0; i < 4; ++i) items[i]->Visible = items[i]->Enabled = count >= 2 && i < count;
    menuManualSeparator->Visible = count >= 2;
    // Moving to the next monitor needs a second one.
    menuDoubleNext->Enabled = count >= 2;
    if (count < 2 && menuDoubleNext->Checked()) menuDoubleRotate->SetChecked(true);
}

void TfrmRuler::DetectMonitors() {
    const QVector<QRect> found = desktop().monitors();
    // Finding none still counts as one monitor, whose row keeps its earlier values; a fifth and
    // later ones are ignored.
    MonitorCount = std::clamp(int(found.size()), 1, 4);
    for (int i = 0; i < int(found.size()) && i < 4; ++i) MonitorAreas[size_t(i)] = found[i];
}

void TfrmRuler::SelectActiveMonitor(int number) {
    TMenuItem* items[] = {menuMonitor1, menuMonitor2, menuMonitor3, menuMonitor4};
    // Has to precede the indexing: with two monitors in use, 3 turns into 1 and selects items[0]
    // and MonitorAreas[0].
    if (number < 2 || number > 4 || number > MonitorCount) number = 1;
    items[number - 1]->SetChecked(true);
    ActiveMonitorArea = MonitorAreas[size_t(number - 1)];
}
