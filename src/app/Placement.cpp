// Placement of the ruler window on the active monitor.
#include "app/Geometry.h"
#include "app/RulerUnit.h"

void TfrmRuler::SetCenter() {
    repaint();
    move(CenteredPos(ActiveMonitorArea, size()));
}
