#pragma once

#include "measure/Crosshair2Unit.h"
#include "measure/ZoomWindow.h"

// The second magnifier: its target is P2 of the read-outs.
class TfrmZoom2 : public ZoomWindow {
    Q_OBJECT
  public:
    TfrmZoom2(RulerModel& model, RulerHost& host, TfrmCrossHair2& crossHair, ZoomWindow& zoom1)
        : ZoomWindow(model, host, crossHair, 2, &zoom1, QStringLiteral("Scalimo Magnifier 2")) {}
    void PaintZoom2() { PaintZoom(); }
};
