/*
 * Drives the package customizer from its canvas down to the car and its stored loadout. A test
 * usually spawns a dressed car, clicks buttons found by name, and then compares three places: the
 * car's components, the customizer's managers and the text in the preference store. The car's
 * object name is also the key of its loadout, so a later car of the same name picks up what an
 * earlier one stored. The canvas is built once per test and works on whichever car was last made
 * the active player vehicle.
 */
#include "content/cars/CarParts.h"
#include "content/cars/CustomizationArt.h"
#include "content/cars/PackageCustomizerArt.h"
#include "content/cars/WheelModels.h"
#include "content/screens/PackageCustomizerLayout.h"
#include "engine/canvas/Slider.h"
#include "engine/physics/CastWheel.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "garage/customizer/Vexo_CustomizationManager.h"
#include "garage/customizer/Vexo_Customization_API.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"
#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "garage/customizer/Vexo_UI_CustomizerButtons.h"
#include "support/CanvasTest.h"
#include "vehicles/physics/TestTrack.h"
#include "vehicles/physics/Vexo_Light.h"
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
        RegisterCustomizationCatalog();
        TestTrack::AddBlock({0.0f, -5.0f, 0.0f}, {200.0f, 10.0f, 200.0f});
        canvas = BuildPackageCustomizer(ui);
        Show();
    }

    /// A car of the game, dressed, with the package customizer as the content builds it. `stored` is the loadout
    /// document that it finds.
    Vexo_CarControllerV4& SpawnCar(std::optional<std::string> stored = {}) {
        if (stored) {
            PreferenceStore::Current().SetString(Key, *stored);
        }
        // The root starts inactive so that the chassis, the parts and the customizer are all in
        // place before activation. The stored loadout has to be written before that as well,
        // because it is there for the customizer to find when it starts.
        SceneObject& root = SceneObject::Create(std::string(Key), false);
        const CarSpec& spec = CarCatalog::Get(VehicleID::Supra);
        const CarChassis chassis = CarChassis::Build(root, spec);
        parts = DressCar(root, chassis.wheelModels, spec);
        AddPackageCustomizer(root, spec, parts);
        root.SetActive(true);
        // The canvas offers nothing without a player car, so the car is announced here and given
        // two frames to take effect before a test clicks.
        Vexo_Core::VexoSceneManager()->activePlayerVehicle = &chassis.controller;
        RunFrames(2);
        return chassis.controller;
    }

    // Valid only for a car that has been through AddPackageCustomizer, since the reference is
    // followed unchecked.
    static Vexo_Customizer& CustomizerOf(Vexo_CarControllerV4& car) { return *car.Customizer; }
    static std::string Stored() { return PreferenceStore::Current().GetString(Key); }
    // The name must exist in the canvas, because the search result is dereferenced directly.
    kit::Box Find(std::string_view name) const { return kit::Box(*ui.Object().FindDescendant(name)); }
    bool Interactable(std::string_view name) const {
        return Find(name).Object().GetComponent<Button>()->Interactable();
    }
    static Color SpoilerPaint(Vexo_CarControllerV4& car, int index) {
        const auto& spoiler = CustomizerOf(car).SpoilerManager()->spoilers[index];
        // A material without the colour yields Clear, so the comparison in the test fails with a
        // readable value instead of reading an empty optional.
        return spoiler->bodyRenderer->OwnMaterial(0)->GetColor("_BaseColor").value_or(Color::Clear);
    }

    // Filled by SpawnCar, and so describes the car spawned last.
    CarParts parts;
    Ref<Vexo_UI_Canvas_Customizer> canvas;
};

TEST_F(PackageCustomizerTest, TheCanvasOffersWhatTheCarCanChangeAndUpgradesEachPartToTheTop) {
    RunFrames(2);
    EXPECT_FALSE(Interactable("upgradeButton")) << "without a player car nothing can be changed";

    Vexo_CarControllerV4& car = SpawnCar();
    for (const char* button : {"upgradeButton", "bodyPaintButton", "spoilersButton", "customizationButton", "rimButton",
                               "sirensButton", "decalsButton", "neonsButton"}) {
        EXPECT_TRUE(Interactable(button)) << button;
    }
    const float stockTorque = car.maxEngineTorque;
    const float stockRatio = car.finalRatio;

    Click(Find("upgradeButton"));
    ASSERT_TRUE(Find("upgradesClass").Object().IsActive());
    // Six presses are one more than the five levels there are; the last one must change neither
    // the level nor the torque.
    for (int press = 0; press < 6; ++press) {
        Click(Find("engineUpgrade"));
    }
    EXPECT_TRUE(Find("engineUpgradeLevel").Object().GetComponentInChildren<Label>()->Text() == "5") << "and no further";
    // The top level is worth a fifth more torque: a stock 500 would become 600.
    EXPECT_FLOAT_EQ(car.maxEngineTorque, stockTorque * 1.2f);
    EXPECT_THAT(Stored(), HasSubstr("\"engineLevel\":5"));

    // The forwarder's speed button buys speed: a shorter final drive, and the engine left alone.
    Vexo_CustomizationManager::Instance()->UpgradeSpeed();
    EXPECT_EQ(CustomizerOf(car).UpgradeManager()->SpeedLevel(), 1);
    EXPECT_EQ(CustomizerOf(car).UpgradeManager()->EngineLevel(), 5);
    EXPECT_LT(car.finalRatio, stockRatio);

    // The top level can be previewed too, and reaches the same ratio as five purchases.
    CustomizerOf(car).UpgradeManager()->UpgradeSpeedWithoutSave(5);
    // Five levels divide the final ratio by 1.1, so a stock ratio of 3.3 would become 3.0. The
    // expected value starts from the stock ratio, which shows that the level bought before the
    // preview is not counted twice.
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
    // A second, different colour is needed to notice a delay: a spoiler painted one step late
    // would still be red here. This call also goes straight to the manager, so the rule is checked
    // without the button.
    CustomizerOf(car).PaintManager()->Paint(Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(SpoilerPaint(car, 0), Color(0.0f, 0.0f, 1.0f, 1.0f)) << "never one colour behind the body";

    Click(Find("spoilersButton"));
    Click(Find("spoiler0")); // none
    EXPECT_FALSE(CustomizerOf(car).SpoilerManager()->spoilers[0]->Object().IsActive());
    // Taking the spoiler off is stored as -1 rather than left out, so that the choice of none
    // survives like the choice of a variant.
    EXPECT_THAT(Stored(), HasSubstr("\"spoiler\":-1"));
}

TEST_F(PackageCustomizerTest, AStoredLoadoutThatIsBrokenOrPointsNowhereChangesNothing) {
    // The document breaks off after a readable engine level of 3. That level must not be applied
    // either: the text is taken whole or not at all.
    Vexo_CarControllerV4& broken = SpawnCar("{\"engineLevel\": 3, \"spoiler\": ");
    EXPECT_EQ(CustomizerOf(broken).GetLoadout().engineLevel, 0) << "the current loadout is kept";
    // Removed at once, so that the next car of the same name does not stand beside this one.
    broken.Object().DestroyNow();

    // This document parses, but its numbers lie outside what the car has. The spoiler index ends
    // at -1, and level 9 leaves the engine at 0 instead of being cut down to the top level of 5.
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
    // Both records are replaced with fresh ones before Initialize runs, so the 0.3 expected
    // afterwards can only have been read from the car. Initialize must take the values before it
    // applies the set-up, or the defaults of the new record would overwrite them.
    setup.customizationDataDefault = std::make_shared<Vexo_CustomizationData>();
    CustomizerOf(car).GetLoadout().customizationData = std::make_shared<Vexo_CustomizationData>();
    setup.Initialize();
    RunFrames(2);
    EXPECT_FLOAT_EQ(car.FrontLeftWheelCollider->WheelCollider().suspension.targetPosition, 0.3f);
    EXPECT_FLOAT_EQ(car.FrontRightWheelCollider->WheelCollider().suspension.targetPosition, 0.3f);

    // The request of 0.01 lies below the smallest distance allowed and is raised to 0.05. The
    // raised value is also the one stored, so loading it later gives the same car.
    setup.SetFrontSuspensionsDistances(0.01f);
    EXPECT_FLOAT_EQ(car.FrontLeftWheelCollider->WheelCollider().suspension.distance, 0.05f);
    setup.SetSmokeColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_THAT(Stored(), HasSubstr("\"suspensionDistanceFront\":0.05"));
    // Smoke keeps its own transparency: the colour was passed with an alpha of 1, but the record
    // holds 0.2.
    EXPECT_FLOAT_EQ(setup.customizationData->wheelSmokeColor.a, 0.2f);
}

// Saves set-up values under separate keys that begin with the object's name, and reads them back.
// The spelling of the keys matters, because values stored earlier are found only by it:
// "TestCarNOS" has no underscore, while "TestCar_FrontCamber" has one. The drivetrain is written
// as a word, not as a number.
TEST_F(PackageCustomizerTest, TheStoredSetUpKeepsEveryDrivetrainUnderItsOldKeys) {
    Vexo_CarControllerV4& car = SpawnCar();
    const std::string name = car.Object().Name();
    car.wheelTypeChoise = WheelType::BIASED;
    car.useNOS = true;
    Vexo_Customization_API::SaveStats(&car);
    EXPECT_TRUE(PreferenceStore::Current().HasKey(name + "NOS"));
    EXPECT_TRUE(PreferenceStore::Current().HasKey(name + "_FrontCamber"));
    EXPECT_EQ(PreferenceStore::Current().GetString(name + "_DrivetrainMode"), "BIASED");

    // Both values are changed before loading, so the checks below can pass only if LoadStats
    // really restores them.
    car.wheelTypeChoise = WheelType::RWD;
    car.useNOS = false;
    Vexo_Customization_API::LoadStats(&car);
    EXPECT_EQ(car.wheelTypeChoise, WheelType::BIASED);
    EXPECT_TRUE(car.useNOS);

    Vexo_Customization_API::SetMaximumSpeed(&car, 5.0f);
    Vexo_Customization_API::SetMaximumTorque(&car, 60000.0f);
    // The setters limit what they are given: a top speed of 5 is raised to 10, and a torque of
    // 60000 is lowered to 50000.
    EXPECT_EQ(car.limitMaxSpeedAt, 10.0f);
    EXPECT_EQ(car.maxEngineTorque, 50000.0f);
}

TEST_F(PackageCustomizerTest, TheCataloguesRimsGoOnAllFourWheelsMirroredOnTheRight) {
    Vexo_CarControllerV4& car = SpawnCar();
    const float stockRadius = car.FrontLeftWheelCollider->WheelCollider().radius;
    Click(Find("rimButton"));
    const auto tiles = Find("wheelClass").Object().GetComponentsInChildren<Vexo_UI_Wheel>();
    EXPECT_EQ(std::ssize(tiles), std::ssize(RimDesigns())) << "every rim of the game";
    // Wheel tiles count from 1 and the designs from 0, so the fourth tile mounts design 3, which
    // is also the index stored.
    Click(Find("wheel4"));

    const std::string rim = RimDesigns()[3].name;
    for (const Ref<Vexo_WheelCollider>& wheel : car.AllWheelColliders()) {
        // Models that are not in use may remain as inactive children, so the loop looks for the
        // one active child and fails if it meets a second.
        SceneObject* mounted = nullptr;
        for (SceneObject* child : wheel->wheelModel->Object().Children()) {
            if (child->IsActive()) {
                EXPECT_EQ(mounted, nullptr) << "one wheel at a time";
                mounted = child;
            }
        }
        ASSERT_NE(mounted, nullptr);
        EXPECT_EQ(mounted->Name(), rim);
        // A rim is mirrored by a negative x scale exactly when its wheel sits at a positive x, the
        // right side of the car. Comparing the two conditions checks both sides at once, since a
        // mirrored rim on the left fails too.
        EXPECT_EQ(mounted->GetTransform().LocalScale().x < 0.0f, wheel->GetTransform().LocalPosition().x > 0.0f);
    }
    EXPECT_NE(car.FrontLeftWheelCollider->WheelCollider().radius, 0.0f);
    EXPECT_NEAR(car.FrontLeftWheelCollider->WheelCollider().radius, stockRadius, 0.12f) << "a wheel of a car's size";
    EXPECT_THAT(Stored(), HasSubstr("\"wheel\":3"));
}

TEST_F(PackageCustomizerTest, DecalsLieOnTheChosenPlaceAndNeonsAndSirensShowAndAreKept) {
    Vexo_CarControllerV4& car = SpawnCar();
    Vexo_Customizer& customizer = CustomizerOf(car);
    Click(Find("decalsButton"));
    // The place is chosen before the picture, because the picture goes to the place chosen last.
    Click(Find("decalLeft"));
    Click(Find("StarDecal"));

    Vexo_Customizer_DecalManager& decals = *customizer.DecalManager();
    ASSERT_TRUE(decals.decalLeft->Object().IsActive());
    EXPECT_FALSE(decals.decalRight->Object().IsActive());
    const auto* projection = decals.decalLeft->Object().GetComponentInChildren<MeshRenderer>();
    EXPECT_EQ(projection->materials.front(), PackageCustomizerLooks::Get().decals[0].material);
    // The picture lies on the left door: the body's own surface there, the whole picture across it.
    const Mesh& mesh = *projection->mesh;
    // Besides asking for a surface of some detail, this keeps the vertex loop from passing on an
    // empty mesh.
    ASSERT_GT(mesh.TriangleCount(), 10);
    // The bounds start reversed, lowest at 1 and highest at 0, so that the vertices themselves
    // pull them apart to the range of picture coordinates in use.
    Vec2 lowest(1.0f), highest(0.0f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_LT(mesh.positions[i].x, 0.0f);
        EXPECT_LT(mesh.normals[i].x, 0.0f) << "facing out of the left side";
        lowest = glm::min(lowest, mesh.uvs[i]);
        highest = glm::max(highest, mesh.uvs[i]);
    }
    EXPECT_NEAR(lowest.x, 0.0f, 0.05f);
    EXPECT_NEAR(highest.y, 1.0f, 0.05f);
    EXPECT_THAT(Stored(), HasSubstr("\"decalIndexLeft\":0"));

    Click(Find("neonsButton"));
    Click(Find("VioletNeon"));
    Vexo_Customizer_Neon& neon = customizer.NeonManager()->Neon();
    EXPECT_TRUE(neon.Object().IsActiveInHierarchy());
    EXPECT_EQ(neon.Object().GetComponentInChildren<MeshRenderer>()->materials.front(),
              PackageCustomizerLooks::Get().neons[2].material);
    EXPECT_THAT(Stored(), HasSubstr("\"neonIndex\":2"));

    Click(Find("sirensButton"));
    Click(Find("siren1"));
    EXPECT_TRUE(customizer.SirenManager()->sirens[0]->Object().IsActive());
    EXPECT_THAT(Stored(), HasSubstr("\"siren\":0"));

    // A new drive finds them all again.
    car.Object().DestroyNow();
    // Spawned without a document, so the store still holds what the clicks above wrote, and this
    // car must restore it by itself.
    Vexo_CarControllerV4& again = SpawnCar();
    EXPECT_TRUE(CustomizerOf(again).DecalManager()->decalLeft->Object().IsActive());
    EXPECT_EQ(CustomizerOf(again).NeonManager()->index, 2);
    EXPECT_TRUE(CustomizerOf(again).SirenManager()->sirens[0]->Object().IsActive());
}

TEST_F(PackageCustomizerTest, TheColourSlidersTintTheSmokeAndTheHeadlights) {
    Vexo_CarControllerV4& car = SpawnCar();
    Click(Find("bodyPaintButton"));
    RunFrames(1);
    // Moves the three sliders of one group. Each SetValue changes a single channel, so the full
    // colour stands only after the third call.
    const auto set = [&](std::string_view prefix, Vec3 rgb) {
        Find(fmt::format("{}RedSlider", prefix)).Object().GetComponent<Slider>()->SetValue(rgb.x);
        Find(fmt::format("{}GreenSlider", prefix)).Object().GetComponent<Slider>()->SetValue(rgb.y);
        Find(fmt::format("{}BlueSlider", prefix)).Object().GetComponent<Slider>()->SetValue(rgb.z);
    };
    set("smoke", {1.0f, 0.2f, 0.0f});
    set("headlights", {0.3f, 0.5f, 1.0f});
    RunFrames(2);

    const Vexo_CustomizationData& record = *CustomizerOf(car).GetLoadout().customizationData;
    // The sliders carry no alpha: smoke gets 0.2 and the headlights get 1.
    EXPECT_EQ(record.wheelSmokeColor, Color(1.0f, 0.2f, 0.0f, 0.2f));
    EXPECT_EQ(record.headlightColor, Color(0.3f, 0.5f, 1.0f, 1.0f));
    for (const Ref<Vexo_Light>& light : car.AllLights()) {
        if (light->lightType == Vexo_Light::LightType::HeadLight) {
            EXPECT_EQ(light->LightSource().color, Color(0.3f, 0.5f, 1.0f, 1.0f));
        }
    }
    EXPECT_TRUE(Find("smokeRedValue").Object().GetComponent<Label>()->Text() == "1.0");

    Click(Find("cyanPaint"));
    const auto& painter = CustomizerOf(car).PaintManager()->paints.front();
    for (const Ref<MeshRenderer>& paint : parts.paint) {
        const std::shared_ptr<Material> own = paint->SharedMaterial();
        // Each painted renderer must hold a material of its own; writing to the shared paint
        // material would recolour whatever else uses it.
        ASSERT_NE(own, painter->paintMaterial) << "painted on the renderer's own copy";
        EXPECT_EQ(own->GetColor("_Color_1"), Color(0.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_FALSE(own->Has("_Color_2")) << "so that the glancing colour follows";
    }
}

TEST_F(PackageCustomizerTest, EveryCarHasAllFourDecalPlacesOnItsBody) {
    for (const CarSpec& spec : CarCatalog::All()) {
        // The cars are built but never activated, which is why the searches below must include
        // inactive objects. It also means the decal meshes have to be made while the car is built,
        // not when it starts.
        SceneObject& root = SceneObject::Create(spec.displayName, false);
        const CarChassis chassis = CarChassis::Build(root, spec);
        const CarParts dressed = DressCar(root, chassis.wheelModels, spec);
        AddPackageCustomizer(root, spec, dressed);
        const auto* decals = root.GetComponentInChildren<Vexo_Customizer_DecalManager>(Include::Inactive);
        for (const auto& slot : {decals->decalFront, decals->decalBack, decals->decalLeft, decals->decalRight}) {
            const auto* projection = slot->Object().GetComponentInChildren<MeshRenderer>(Include::Inactive);
            EXPECT_GT(projection->mesh->TriangleCount(), 10) << spec.displayName << " " << slot->Object().Name();
        }
        root.DestroyNow();
    }
}

TEST_F(PackageCustomizerTest, DraggingTheShowroomTurnsItsCamera) {
    auto& camera = SceneObject::Create("ShowroomCamera").AddComponent<Vexo_ShowroomCamera>();
    // Turned off so that the drag alone accounts for the angle measured below.
    camera.orbitingNow = false;
    canvas->Object().FindDescendant("showroomDrag")->GetComponent<Vexo_UI_ShowroomCameraDrag>()->showroomCamera =
        &camera;
    Drag({300.0f, 300.0f}, {100.0f, 0.0f});
    // A horizontal drag of 100 turns the orbit by about 20, or 0.2 for each unit dragged.
    EXPECT_NEAR(camera.orbitX, 20.0f, 0.5f);
}

} // namespace
} // namespace tolvane
