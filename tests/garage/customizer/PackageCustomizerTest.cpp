#include "content/screens/PackageCustomizerLayout.h"
#include "engine/physics/CastWheel.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "garage/customizer/Vexo_CustomizationManager.h"
#include "garage/customizer/Vexo_Customization_API.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "support/CanvasTest.h"
#include "vehicles/physics/TestTrack.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

using testing::HasSubstr;

/// A car of the game with the package customizer's paint, upgrade, spoiler and set-up managers, made the package's
/// player car, beside the package's own customization canvas.
class PackageCustomizerTest : public CanvasTest {
protected:
    static constexpr std::string_view Key = "TestCar";

    PackageCustomizerTest() {
        VehicleResources::RegisterPhysics();
        TestTrack::AddBlock({0.0f, -5.0f, 0.0f}, {200.0f, 10.0f, 200.0f});
        canvas = BuildPackageCustomizer(ui);
        Show();
    }

    /// `stored` is the loadout document that the car finds.
    Vexo_CarControllerV4& SpawnCar(std::optional<std::string> stored = {}) {
        if (stored) {
            PreferenceStore::Current().SetString(Key, *stored);
        }
        Vexo_CarControllerV4& car = TestTrack::AddCar(VehicleID::Supra, [&](Vexo_CarControllerV4& controller) {
            SceneObject& root = controller.Object();
            root.AddComponent<Vexo_Customizer>().saveFileName = std::string(Key);
            root.AddChild("Upgrades").AddComponent<Vexo_Customizer_UpgradeManager>();
            root.AddChild("Setup").AddComponent<Vexo_Customizer_CustomizationManager>();
            auto& paint = root.AddChild("Paint").AddComponent<Vexo_Customizer_PaintManager>();
            auto& painter = root.AddChild("Painter").AddComponent<Vexo_Customizer_Paint>();
            painter.paintMaterial = bodyPaint;
            root.AddChild("Panel").AddComponent<MeshRenderer>(nullptr, bodyPaint);
            paint.paints = {&painter};
            auto& spoilers = root.AddChild("Spoilers").AddComponent<Vexo_Customizer_SpoilerManager>();
            for (int i = 0; i < 2; ++i) {
                SceneObject& variant = spoilers.Object().AddChild(fmt::format("Spoiler{}", i));
                auto& spoiler = variant.AddComponent<Vexo_Customizer_Spoiler>();
                spoiler.bodyRenderer = &variant.AddComponent<MeshRenderer>(nullptr, Material::Lit());
                spoiler.index = 0;
                spoilers.spoilers.emplace_back(&spoiler);
            }
        });
        Vexo_Core::VexoSceneManager()->activePlayerVehicle = &car;
        RunFrames(2);
        return car;
    }

    static Vexo_Customizer& CustomizerOf(Vexo_CarControllerV4& car) { return *car.Customizer; }
    static std::string Stored() { return PreferenceStore::Current().GetString(Key); }
    kit::Box Find(std::string_view name) const { return kit::Box(*ui.Object().FindDescendant(name)); }
    bool Interactable(std::string_view name) const {
        return Find(name).Object().GetComponent<Button>()->Interactable();
    }
    static Color SpoilerPaint(Vexo_CarControllerV4& car, int index) {
        const auto& spoiler = CustomizerOf(car).SpoilerManager()->spoilers[index];
        return spoiler->bodyRenderer->OwnMaterial(0)->GetColor("_BaseColor").value_or(Color::Clear);
    }

    std::shared_ptr<Material> bodyPaint = Material::CarPaint(Color::White);
    Ref<Vexo_UI_Canvas_Customizer> canvas;
};

TEST_F(PackageCustomizerTest, TheCanvasOffersWhatTheCarCanChangeAndUpgradesEachPartToTheTop) {
    RunFrames(2);
    EXPECT_FALSE(Interactable("upgradeButton")) << "without a player car nothing can be changed";

    Vexo_CarControllerV4& car = SpawnCar();
    for (const auto& [button, offered] :
         {std::pair{"upgradeButton", true}, std::pair{"bodyPaintButton", true}, std::pair{"spoilersButton", true},
          std::pair{"customizationButton", true}, std::pair{"rimButton", false}, std::pair{"sirensButton", false},
          std::pair{"decalsButton", false}, std::pair{"neonsButton", false}}) {
        EXPECT_EQ(Interactable(button), offered) << button;
    }
    const float stockTorque = car.maxEngineTorque;
    const float stockRatio = car.finalRatio;

    Click(Find("upgradeButton"));
    ASSERT_TRUE(Find("upgradesClass").Object().IsActive());
    for (int press = 0; press < 6; ++press) {
        Click(Find("engineUpgrade"));
    }
    EXPECT_TRUE(Find("engineUpgradeLevel").Object().GetComponentInChildren<Label>()->Text() == "5") << "and no further";
    EXPECT_FLOAT_EQ(car.maxEngineTorque, stockTorque * 1.2f);
    EXPECT_THAT(Stored(), HasSubstr("\"engineLevel\":5"));

    // The forwarder's speed button buys speed: a shorter final drive, and the engine left alone.
    Vexo_CustomizationManager::Instance()->UpgradeSpeed();
    EXPECT_EQ(CustomizerOf(car).UpgradeManager()->SpeedLevel(), 1);
    EXPECT_EQ(CustomizerOf(car).UpgradeManager()->EngineLevel(), 5);
    EXPECT_LT(car.finalRatio, stockRatio);

    // The top level can be previewed too, and reaches the same ratio as five purchases.
    CustomizerOf(car).UpgradeManager()->UpgradeSpeedWithoutSave(5);
    EXPECT_FLOAT_EQ(car.finalRatio, stockRatio / 1.1f);
    EXPECT_THAT(Stored(), HasSubstr("\"speedLevel\":1")) << "a preview is not stored";
}

TEST_F(PackageCustomizerTest, PaintReachesTheSpoilerAtOnceAndTakingTheSpoilerOffIsKept) {
    Vexo_CarControllerV4& car = SpawnCar();
    Click(Find("spoilersButton"));
    Click(Find("spoiler2")); // the first variant
    Click(Find("bodyPaintButton"));
    Click(Find("redPaint"));
    EXPECT_EQ(SpoilerPaint(car, 0), Color(1.0f, 0.0f, 0.0f, 1.0f));
    CustomizerOf(car).PaintManager()->Paint(Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(SpoilerPaint(car, 0), Color(0.0f, 0.0f, 1.0f, 1.0f)) << "never one colour behind the body";

    Click(Find("spoilersButton"));
    Click(Find("spoiler0")); // none
    EXPECT_FALSE(CustomizerOf(car).SpoilerManager()->spoilers[0]->Object().IsActive());
    EXPECT_THAT(Stored(), HasSubstr("\"spoiler\":-1"));
}

TEST_F(PackageCustomizerTest, AStoredLoadoutThatIsBrokenOrPointsNowhereChangesNothing) {
    Vexo_CarControllerV4& broken = SpawnCar("{\"engineLevel\": 3, \"spoiler\": ");
    EXPECT_EQ(CustomizerOf(broken).GetLoadout().engineLevel, 0) << "the current loadout is kept";
    broken.Object().DestroyNow();

    Vexo_CarControllerV4& car = SpawnCar(R"({"spoiler": 7, "wheel": 99, "engineLevel": 9, "neonIndex": 4})");
    const auto& spoilers = CustomizerOf(car).SpoilerManager()->spoilers;
    EXPECT_EQ(CustomizerOf(car).SpoilerManager()->spoilerIndex, -1);
    EXPECT_FALSE(spoilers[0]->Object().IsActive());
    EXPECT_FALSE(spoilers[1]->Object().IsActive());
    EXPECT_EQ(CustomizerOf(car).UpgradeManager()->EngineLevel(), 0) << "a level beyond the top is ignored";
}

TEST_F(PackageCustomizerTest, TheSetUpTakenFromTheCarGivesTheCarBackAsItWas) {
    Vexo_CarControllerV4& car = SpawnCar();
    // Set before the customizer takes it, as an author would.
    car.FrontLeftWheelCollider->WheelCollider().suspension.targetPosition = 0.3f;
    car.FrontRightWheelCollider->WheelCollider().suspension.targetPosition = 0.3f;
    auto& setup = *CustomizerOf(car).CustomizationManager();
    setup.customizationDataDefault = std::make_shared<Vexo_CustomizationData>();
    CustomizerOf(car).GetLoadout().customizationData = std::make_shared<Vexo_CustomizationData>();
    setup.Initialize();
    RunFrames(2);
    EXPECT_FLOAT_EQ(car.FrontLeftWheelCollider->WheelCollider().suspension.targetPosition, 0.3f);
    EXPECT_FLOAT_EQ(car.FrontRightWheelCollider->WheelCollider().suspension.targetPosition, 0.3f);

    setup.SetFrontSuspensionsDistances(0.01f);
    EXPECT_FLOAT_EQ(car.FrontLeftWheelCollider->WheelCollider().suspension.distance, 0.05f);
    setup.SetSmokeColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_THAT(Stored(), HasSubstr("\"suspensionDistanceFront\":0.05"));
    EXPECT_FLOAT_EQ(setup.customizationData->wheelSmokeColor.a, 0.2f);
}

TEST_F(PackageCustomizerTest, TheStoredSetUpKeepsEveryDrivetrainUnderItsOldKeys) {
    Vexo_CarControllerV4& car = SpawnCar();
    const std::string name = car.Object().Name();
    car.wheelTypeChoise = WheelType::BIASED;
    car.useNOS = true;
    Vexo_Customization_API::SaveStats(&car);
    EXPECT_TRUE(PreferenceStore::Current().HasKey(name + "NOS"));
    EXPECT_TRUE(PreferenceStore::Current().HasKey(name + "_FrontCamber"));
    EXPECT_EQ(PreferenceStore::Current().GetString(name + "_DrivetrainMode"), "BIASED");

    car.wheelTypeChoise = WheelType::RWD;
    car.useNOS = false;
    Vexo_Customization_API::LoadStats(&car);
    EXPECT_EQ(car.wheelTypeChoise, WheelType::BIASED);
    EXPECT_TRUE(car.useNOS);

    Vexo_Customization_API::SetMaximumSpeed(&car, 5.0f);
    Vexo_Customization_API::SetMaximumTorque(&car, 60000.0f);
    EXPECT_EQ(car.limitMaxSpeedAt, 10.0f);
    EXPECT_EQ(car.maxEngineTorque, 50000.0f);
}

TEST_F(PackageCustomizerTest, DraggingTheShowroomTurnsItsCamera) {
    auto& camera = SceneObject::Create("ShowroomCamera").AddComponent<Vexo_ShowroomCamera>();
    camera.orbitingNow = false;
    canvas->Object().FindDescendant("showroomDrag")->GetComponent<Vexo_UI_ShowroomCameraDrag>()->showroomCamera =
        &camera;
    Drag({300.0f, 300.0f}, {100.0f, 0.0f});
    EXPECT_NEAR(camera.orbitX, 20.0f, 0.5f);
}

} // namespace
} // namespace tolvane
