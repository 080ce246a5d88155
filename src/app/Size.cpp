// Size and orientation of the ruler window.
#include "app/Geometry.h"
#include "app/RulerUnit.h"

// Turns the checked size item, the custom size and the rotation into one rectangle on the active
// monitor, then gives the window, the image and both bitmaps that same size. They must change
// together, or drawing and window would no longer match.
void TfrmRuler::SetSize() {
    Resized = true;
    TSizeChoice size = TSizeChoice::Custom;
    if (menuFullSize->Checked()) size = TSizeChoice::Full;
    else if (menu075Size->Checked()) size = TSizeChoice::ThreeQuarters;
    else if (menu050Size->Checked()) size = TSizeChoice::Half;
    const QRect r = RulerGeometry(ActiveMonitorArea, size, CustomSize, CustomSizeInPixels, menuRotate->Checked(),
                                  pos(), RulerThickness);
    setGeometry(r);
    setFixedSize(r.size());
    RulerImage->setGeometry(0, 0, r.width(), r.height());
    RulerImage->Bitmap.SetSize(r.width(), r.height());
    InfoLayer->Bitmap.SetSize(r.width(), r.height());
    InfoLayer->Location = QRectF(0, 0, r.width(), r.height());
}
