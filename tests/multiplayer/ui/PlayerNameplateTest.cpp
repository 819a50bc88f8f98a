#include "multiplayer/ui/PlayerNameplate.h"

#include "content/screens/PlayerNameplateLayout.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

class PlayerNameplateTest : public EngineTest {
protected:
    PlayerNameplateTest() {
        SceneObject::Create("Camera").AddComponent<Camera>().GetTransform().SetPosition({0.0f, 2.0f, -4.0f});
        SceneObject& object = SceneObject::Create("Car", false);
        car = &object.AddComponent<PlayerNameplateBehaviour>();
        car->nameplateTemplate = PlayerNameplateTemplate();
        car->roofHeight = 1.4f;
        object.SetActive(true);
    }

    PlayerNameplateBehaviour* car = nullptr;
};

TEST_F(PlayerNameplateTest, ShowsTheNameOverTheRoofFacingTheCameraAndFadesInAndOut) {
    EXPECT_EQ(car->Nameplate(), nullptr);
    PlayerNameplate* plate = car->Show("Ann_2");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->nameText->Text(), "Ann_2");
    EXPECT_TRUE(plate->Object().IsActive());
    EXPECT_EQ(plate->GetTransform().Position(), Vec3(0.0f, 1.8f, 0.0f));
    // Its forward points away from the camera, so that the text reads to it.
    EXPECT_GT(glm::dot(plate->GetTransform().Rotation() * math::Forward, Vec3(0.0f, 0.0f, 1.0f)), 0.9f);
    EXPECT_FLOAT_EQ(plate->canvasGroup->alpha, 0.0f);

    RunFor(1.0 / 12.0); // half a fade
    EXPECT_NEAR(plate->Animation(), 0.5f, 0.06f);
    const float halfScale = plate->canvasRoot->GetTransform().LocalScale().x;
    EXPECT_GT(halfScale, 0.7f); // eased out: three quarters of its size at half the fade
    RunFor(0.2);
    EXPECT_FLOAT_EQ(plate->Animation(), 1.0f);
    EXPECT_FLOAT_EQ(plate->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(plate->canvasRoot->GetTransform().LocalScale().x, 1.0f);

    // Beyond reading distance it grows with the distance, and rises by what it grows; far off it stops growing.
    const struct {
        Vec3 car;
        float growth;
    } distances[] = {{{5.0f, 0.0f, 9.0f}, glm::length(Vec3(5.0f, -0.2f, 13.0f)) / PlayerNameplate::ReadableDistance},
                     {{0.0f, 0.0f, 80.0f}, PlayerNameplate::MaxGrowth}};
    for (const auto& c : distances) {
        car->GetTransform().SetPosition(c.car);
        RunFrames(1);
        EXPECT_NEAR(plate->GetTransform().LocalScale().x, c.growth, 1e-3f);
        EXPECT_NEAR(glm::distance(plate->GetTransform().Position(),
                                  c.car + Vec3(0.0f, 1.8f + (c.growth - 1.0f) * PlayerNameplate::HalfHeight, 0.0f)),
                    0.0f, 1e-4f);
    }

    car->Hide();
    EXPECT_TRUE(plate->Object().IsActive()); // fading out
    RunFor(0.3);
    EXPECT_FALSE(plate->Object().IsActive());
    EXPECT_FLOAT_EQ(plate->Animation(), 0.0f);

    EXPECT_EQ(car->Show("Bo"), plate) << "made once";
    EXPECT_EQ(plate->nameText->Text(), "Bo");
    EXPECT_TRUE(plate->Object().IsActive());
}

TEST_F(PlayerNameplateTest, ACarWithoutATemplateShowsNothingAndSaysSo) {
    car->nameplateTemplate = nullptr;
    EXPECT_EQ(car->Show("Ann"), nullptr);
    car->Hide();
    EXPECT_TRUE(log.Contains("[PlayerNameplateBehaviour] Car: nameplate template is not wired."));
    log.Clear();
}

} // namespace
} // namespace tolvane
