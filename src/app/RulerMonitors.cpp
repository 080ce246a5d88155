// The monitor commands: selecting a monitor, the next-monitor step, going
// back to detection, and following changes of the desktop's monitors.
#include "app/RulerUnit.h"
#include "platform/Desktop.h"

#include <QTimer>

void TfrmRuler::ShowMonitorMenuItems() {
    m_model.ShowMonitorMenuItems();
    // The active monitor applied again; nothing while no monitor is checked.
    if (const RadioRow<int>* active = m_menu.Monitors.Checked()) SelectMonitor(active->value);
}

void TfrmRuler::SelectMonitor(int number) {
    m_model.SelectActiveMonitor(number);
    AnyMonitorClick();
}

void TfrmRuler::AnyMonitorClick() {
    // The tool is put away while the ruler moves and comes back as it was.
    const bool toolShown = m_menu.menuPreciseShow->Checked();
    const bool toolLocked = m_menu.menuPreciseLock->Checked();
    if (toolShown) m_menu.menuPreciseShow->Click();
    if (toolLocked) m_menu.menuPreciseLock->Click();
    // The ruler stays mapped while it changes: unmapped and mapped again in
    // quick succession, the window manager can withdraw it for good.
    Refresh(PlacementRefresh);
    if (toolShown) m_menu.menuPreciseShow->Click();
    if (toolLocked) m_menu.menuPreciseLock->Click();
}

void TfrmRuler::AnyMonitorItemClick(MenuItem* sender) {
    if (const RadioRow<int>* row = m_menu.Monitors.RowOf(sender)) SelectMonitor(row->value);
}

void TfrmRuler::NextMonitor() {
    SelectMonitor(m_state.Monitors.NextMonitorNumber(m_menu.ActiveMonitorNumber()));
}

void TfrmRuler::menuResetClick(MenuItem*) {
    m_state.Monitors.ManualCfg = false;
    m_state.Monitors.DetectMonitors(desktop().monitors());
    // The items only: the ruler and the tool move once, to monitor 1.
    m_model.ShowMonitorMenuItems();
    SelectMonitor(1);
}

void TfrmRuler::MonitorsChanged() {
    if (m_shutDown) return;
    MonitorTable& t = m_state.Monitors;
    if (t.ManualCfg) return; // the user's table stands
    t.DetectMonitors(desktop().monitors());
    m_model.ShowMonitorMenuItems();
    const int active = m_menu.ActiveMonitorNumber();
    const int valid = t.ValidMonitorNumber(active);
    // A monitor that is gone or changed is applied again (monitor 1 when it
    // is gone), so the ruler never stays off every screen.
    if (valid != active || !(t.MonitorAreas[size_t(valid - 1)] == t.ActiveMonitorArea)) SelectMonitor(valid);
}
