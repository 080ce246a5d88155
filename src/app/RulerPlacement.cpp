// Placement of the ruler window on the active monitor.
#include "app/RulerUnit.h"

void TfrmRuler::SetCenter() {
    repaint();
    move(CenteredPos(m_state.Monitors.ActiveMonitorArea, size()));
}
