#pragma once

#include "measure/CrossHairWindow.h"

// The crosshair of the first magnifier.
class TfrmCrossHair1 : public CrossHairWindow {
    Q_OBJECT
  public:
    TfrmCrossHair1() : CrossHairWindow(QStringLiteral("Scalimo Crosshair 1")) {}
};
