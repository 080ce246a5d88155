#pragma once

#include "measure/Crosshair1Unit.h"
#include "measure/ZoomWindow.h"

// The first magnifier: its target is P1 of the read-outs.
class TfrmZoom1 : public ZoomWindow {
    Q_OBJECT
  public:
    TfrmZoom1(RulerModel& model, RulerHost& host, TfrmCrossHair1& crossHair)
        : ZoomWindow(model, host, crossHair, 1, nullptr, QStringLiteral("Scalimo Magnifier 1")) {}
    void PaintZoom1() { PaintZoom(); }
};
