/*
 * Sets fields on a colour grade component, runs frames and reads the values back from the global
 * shader properties.
 */
#include "gameplay/scenery/ColorGradeController.h"
#include "engine/render/PropertyBlock.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using ColorGradeControllerTest = EngineTest;

TEST_F(ColorGradeControllerTest, PublishesItsValuesToEveryShaderAndFollowsChanges) {
    auto& grade = SceneObject::Create("Grade").AddComponent<ColorGradeController>();
    const PropertyBlock& globals = PropertyBlock::Globals();
    const auto exposure = [&](float stops) {
        grade.postExposure = stops;
        RunFrames();
        return globals.GetFloat("_Exp");
    };
    // Exposure is set in stops and published as a power of two: 1 gives 2, -1 gives 0.5 and 0
    // gives 1.
    EXPECT_EQ(exposure(1.0f), 2.0f);
    EXPECT_EQ(exposure(-1.0f), 0.5f);
    EXPECT_EQ(exposure(0.0f), 1.0f);

    grade.contrast = 0.1f;
    grade.garage = true;
    grade.Backface = 0.4f;
    grade.TireAoIntensity = 0.8f;
    RunFrames();
    EXPECT_EQ(globals.GetFloat("_Contrast"), 0.1f);
    // The flag is published as a number, 1 for true.
    EXPECT_EQ(globals.GetFloat("_Garage"), 1.0f);
    EXPECT_EQ(globals.GetFloat("_Backface"), 0.4f);
    EXPECT_EQ(globals.GetFloat("_TireAOIntensity"), 0.8f);
}

} // namespace
} // namespace tolvane
