/*
 * Checks that layer names in the culling settings become draw distances on the camera.
 */
#include "gameplay/scenery/PerLayerCulling.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using PerLayerCullingTest = EngineTest;

TEST_F(PerLayerCullingTest, GivesNamedLayersTheirDistanceAndLeavesTheRestAtTheFarPlane) {
    Layers::SetName(18, "Coin");
    Layers::SetName(9, "Prop");
    SceneObject& eye = SceneObject::Create("Camera", false);
    Camera& camera = eye.AddComponent<Camera>();
    // Filled beforehand, so the zeros expected below show that unlisted layers are reset.
    camera.layerDistances.fill(50.0f);
    auto& culling = eye.AddComponent<PerLayerCulling>();
    // "Coin" is listed twice and the later 320 wins; "Nowhere" names no layer and changes nothing.
    culling.settings = {{"Coin", 300.0f}, {"Nowhere", 10.0f}, {"Prop", 80.0f}, {"Coin", 320.0f}};
    culling.sphericalCulling = false;
    eye.SetActive(true);
    RunFrames();

    std::array<float, Layers::Count> expected{};
    expected[18] = 320.0f;
    expected[9] = 80.0f;
    EXPECT_EQ(camera.layerDistances, expected);
    EXPECT_FALSE(camera.sphericalLayerDistances);
}

} // namespace
} // namespace tolvane
