/*
 * Decides what a double-click on the ruler changes, purely from the state passed in.
 */
#include "measure/DoubleClick.h"

SizeChoice NextResizeStep(SizeChoice current) {
    switch (current) {
    case SizeChoice::Full:
        return SizeChoice::Half;
    case SizeChoice::ThreeQuarters:
        return SizeChoice::Full;
    default:
        return SizeChoice::ThreeQuarters;
    }
}

InfoSwitches InfoItemsToSwitch(bool scaleShown, bool mouse, bool rgb, bool hints) {
    // With the scale now on, a part that is off gives true and one already on gives false.
    return {mouse != scaleShown, rgb != scaleShown, hints != scaleShown};
}
