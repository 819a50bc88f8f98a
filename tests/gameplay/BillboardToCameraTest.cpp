/*
 * Checks which way a billboard turns for a camera and when it is spared the work. A sign and a
 * camera are placed by hand, frames are run, and the sign's rotation is read back. The second test
 * moves one camera through a series of places, so each step starts from the rotation that the step
 * before left.
 */
#include "gameplay/gold/BillboardToCamera.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using BillboardToCameraTest = EngineTest;

TEST_F(BillboardToCameraTest, TurnsToTheCameraUprightOrAsTheCameraIs) {
    auto& billboard = SceneObject::Create("Sign").AddComponent<BillboardToCamera>();
    billboard.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    RunFrames();
    EXPECT_EQ(billboard.GetTransform().Rotation(), math::Identity) << "Without a camera it stays as it is.";

    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPose({{10.0f, 5.0f, 10.0f}, math::Euler(20.0f, -90.0f, 0.0f)});
    RunFrames();
    // Without the lock the sign takes over the camera's whole rotation, its pitch of 20 degrees
    // included.
    EXPECT_LT(math::Angle(billboard.GetTransform().Rotation(), camera.GetTransform().Rotation()), 0.01f);

    billboard.lockYAxis = true;
    RunFrames();
    // From the camera at (10, 5, 10) to the sign at (0, 0, 10) is (-10, -5, 0); with the height
    // left out, that points left.
    EXPECT_LT(glm::distance(billboard.GetTransform().Forward(), math::Left), 1e-4f) << "It faces away, level.";
    EXPECT_LT(glm::distance(billboard.GetTransform().Up(), math::Up), 1e-4f);
}

TEST_F(BillboardToCameraTest, OneThatNoCameraCanDrawTurnsOnceOneCan) {
    constexpr int Layer = 9;
    SceneObject& sign = SceneObject::Create("Sign");
    sign.SetLayer(Layer);
    sign.GetTransform().SetPosition({0.0f, 0.0f, 400.0f});
    auto& billboard = sign.AddComponent<BillboardToCamera>();
    billboard.lockYAxis = true;
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.layerDistances[Layer] = 100.0f;
    camera.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    RunFrames();
    // The sign is about 403 m from the camera, and its layer ends at 100.
    EXPECT_EQ(sign.GetTransform().Rotation(), math::Identity) << "Beyond its layer's distance it need not turn.";

    // Made inactive, so that its layer, place and canvas are all set before the billboard first
    // runs.
    SceneObject& board = SceneObject::Create("Board", false);
    board.SetLayer(Layer);
    board.GetTransform().SetPosition({0.0f, 0.0f, 400.0f});
    board.AddComponent<Canvas>().space = Canvas::Space::World;
    board.AddComponent<BillboardToCamera>().lockYAxis = true;
    board.SetActive(true);
    RunFrames();
    EXPECT_GT(glm::distance(board.GetTransform().Forward(), math::Forward), 0.1f)
        << "A canvas is drawn whatever its layer's distance, so it turns.";

    camera.GetTransform().SetPosition({50.0f, 0.0f, 350.0f});
    RunFrames(1);
    // Now about 71 m away, the sign turns within one frame. Its direction is the line from the
    // camera, (0, 0, 400) less (50, 0, 350), and not the camera's own forward.
    EXPECT_LT(glm::distance(sign.GetTransform().Forward(), glm::normalize(Vec3(-50.0f, 0.0f, 50.0f))), 1e-4f);

    // Turned by 180 degrees, the camera looks down -z, with the sign 20 m at its back and well
    // within the layer's distance.
    camera.GetTransform().SetPose({{0.0f, 0.0f, 380.0f}, math::Euler(0.0f, 180.0f, 0.0f)});
    const Quat turned = sign.GetTransform().Rotation();
    RunFrames();
    EXPECT_EQ(sign.GetTransform().Rotation(), turned) << "Behind the camera it need not turn either.";
    camera.GetTransform().SetRotation(math::Identity);
    RunFrames(1);
    EXPECT_LT(glm::distance(sign.GetTransform().Forward(), math::Forward), 1e-4f);
}

} // namespace
} // namespace tolvane
