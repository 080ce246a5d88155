#pragma once

#include "render/ScaleModel.h"

// The values of the custom settings: the custom unit and the custom
// resolution, size and transparency.
struct CustomValues {
    TScaleUnit CustomUnit;
    int CustomResolution = ScaleLimits::DefaultCustomResolution;
    int CustomSize = 640;
    bool CustomSizeInPixels = true;
    int CustomTransparency = 60;
    // The highest custom transparency, in per cent.
    static constexpr int MaxTransparency = 80;
};
