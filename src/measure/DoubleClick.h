#pragma once

#include "model/Geometry.h"

// The ruler length a double-click with the resize action steps to: full size
// goes to half, three quarters to full, anything else (half or the custom
// length) to three quarters.
SizeChoice NextResizeStep(SizeChoice current);

// Which information items the "scale and information" action switches after
// turning the scale on or off: each of the mouse, colour and hint parts whose
// state differs from the scale's new state. The scale part is left alone.
struct InfoSwitches {
    bool mouse = false, rgb = false, hints = false;
    bool operator==(const InfoSwitches&) const = default;
};
InfoSwitches InfoItemsToSwitch(bool scaleShown, bool mouse, bool rgb, bool hints);
