/*
 * Copies the component's grading values into the global shader properties, overwriting what was
 * set there under the same names.
 */
#include "gameplay/scenery/ColorGradeController.h"

#include "engine/render/PropertyBlock.h"

#include <cmath>

namespace tolvane {

void ColorGradeController::Apply() const {
    static const PropertyId Exposure("_Exp");
    static const PropertyId Contrast("_Contrast");
    static const PropertyId BackfaceId("_Backface");
    static const PropertyId TireAo("_TireAOIntensity");
    static const PropertyId Garage("_Garage");

    PropertyBlock& globals = PropertyBlock::Globals();
    // Stops become a linear factor: 0 gives 1, 1 gives 2 and -1 gives 0.5.
    globals.SetFloat(Exposure, std::exp2(postExposure));
    globals.SetFloat(Contrast, contrast);
    globals.SetFloat(BackfaceId, Backface);
    globals.SetFloat(TireAo, TireAoIntensity);
    globals.SetFloat(Garage, garage ? 1.0f : 0.0f);
}

} // namespace tolvane
