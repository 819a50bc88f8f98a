/*
 * Links each aspect to the field that holds its price, and gives every field the name it has in
 * the record.
 */
#include "garage/customization/CustomizationConfig.h"

namespace tolvane {

int CustomizationConfig::GetPrice(VehicleCustomizationAspect aspect) const {
    using enum VehicleCustomizationAspect;
    // There is no default label, so a compiler that checks enum switches can point out a new
    // aspect that has no price here.
    switch (aspect) {
    case BodyColor:
        return BodyColorPrice;
    case Rim:
        return RimPrice;
    case RimColor:
        return RimColorPrice;
    case GlassColor:
        return GlassColorPrice;
    case NeonColor:
        return NeonColorPrice;
    case Plate:
        return PlatePrice;
    case PlateText:
        return PlateTextPrice;
    case PlateTextColor:
        return PlateTextColorPrice;
    case DualColor:
        return DualColorPrice;
    case Livery:
        return LiveryPrice;
    case CaliperColor:
        return CaliperColorPrice;
    case SmokeColor:
        return SmokeColorPrice;
    case BodyFinish:
        return 0;
    }
    // Reached by a number cast to the enum that matches no aspect.
    return 0;
}

// The strings are keys of the record, so renaming a member must not change its string unless the
// record changes too.
void CustomizationConfig::Describe(Fields& field) {
    field("BodyColorPrice", BodyColorPrice);
    field("RimPrice", RimPrice);
    field("RimColorPrice", RimColorPrice);
    field("GlassColorPrice", GlassColorPrice);
    field("NeonColorPrice", NeonColorPrice);
    field("PlatePrice", PlatePrice);
    field("PlateTextPrice", PlateTextPrice);
    field("PlateTextColorPrice", PlateTextColorPrice);
    field("DualColorPrice", DualColorPrice);
    field("LiveryPrice", LiveryPrice);
    field("CaliperColorPrice", CaliperColorPrice);
    field("SmokeColorPrice", SmokeColorPrice);
    field("AdUnlockEnabled", AdUnlockEnabled);
}

} // namespace tolvane
