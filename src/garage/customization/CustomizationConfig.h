#pragma once

#include "engine/core/Json.h"
#include "garage/customization/VehicleCustomizationAspect.h"

namespace tolvane {

/// The remote record of what the looks of a car cost, in gold. A finish is free; every entry of an aspect costs alike.
struct CustomizationConfig {
    int BodyColorPrice = 500;
    int RimPrice = 750;
    int RimColorPrice = 300;
    int GlassColorPrice = 400;
    int NeonColorPrice = 600;
    int PlatePrice = 400;
    int PlateTextPrice = 250;
    int PlateTextColorPrice = 250;
    int DualColorPrice = 600;
    int LiveryPrice = 800;
    int CaliperColorPrice = 300;
    int SmokeColorPrice = 400;
    /// The customization screen also offers each item for a rewarded ad.
    bool AdUnlockEnabled = true;

    /// 0 for a finish and for what is no aspect.
    int GetPrice(VehicleCustomizationAspect aspect) const;

    void Describe(Fields& field);
};

} // namespace tolvane
