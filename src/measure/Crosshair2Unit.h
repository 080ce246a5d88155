#pragma once

#include "measure/CrossHairWindow.h"

// The crosshair of the second magnifier.
class TfrmCrossHair2 : public CrossHairWindow {
    Q_OBJECT
  public:
    TfrmCrossHair2() : CrossHairWindow(QStringLiteral("Scalimo Crosshair 2")) {}
};
