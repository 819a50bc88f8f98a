/*
 * Follows damage through a whole car: engine health, dents, lost parts, scraped paint, and what of
 * it is saved. Most blows are made up by Hit, which hands a Collision straight to the car's
 * components, so speed and impulse can be chosen apart from each other. Speed wears the engine,
 * while impulse bends and breaks the body. The receiver holds the health and passes a repair on to
 * the other parts, which show it a frame later, so tests run a frame between ResetAllDamage and
 * their checks of the body.
 */
#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/save/SaveManager.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/damage/DamageSettings.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VehicleEngineDamageBehaviour.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Damage.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <nlohmann/json.hpp>

namespace tolvane {
namespace {

/// A whole car from its template, standing on a floor, and a wall that it can be hit by.
class CarDamageTest : public EngineTest {
protected:
    // The layers are configured before the wall is given one, and the templates registered before
    // Spawn loads one. The floor is 2 m thick and centred at y = -1, so its top lies at 0. The
    // wall stands 30 m ahead, where a car left to drive forward would reach it.
    CarDamageTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        SceneObject& floor = SceneObject::Create("Floor");
        floor.GetTransform().SetPosition(math::Down);
        floor.AddComponent<BoxCollider>().size = {400.0f, 2.0f, 400.0f};
        SceneObject& wall = SceneObject::Create("Wall");
        wall.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
        wall.SetLayer(GameLayers::Building);
        this->wall = &wall.AddComponent<BoxCollider>();
        this->wall->size = {10.0f, 2.0f, 1.0f};
        Spawn();
    }

    void Spawn() {
        const Ref<MainVehicleBehaviour> made = Await(VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::Supra));
        car = Instantiate(made->Object(), {.pose = Pose{{0.0f, 0.05f, 0.0f}}, .active = true})
                  .GetComponent<MainVehicleBehaviour>();
        RunFrames(2);
    }

    VehicleDamageReceiver& Receiver() const { return *car->damageReceiver; }
    Vexo_CarControllerV4& Controller() const { return *car->vehicleController; }
    Vexo_Damage& Module() const { return Controller().damage; }

    /// A blow to the car from straight ahead of `point`, as the physics reports it.
    void Hit(const Vec3& point, float speed, float impulse, const Vec3& normal = math::Back) {
        // The relative velocity runs against the normal and the impulse along it. With the default
        // normal and a speed of 25, the velocity is (0, 0, 25) and the impulse points to -z. The
        // car itself isn't pushed by this.
        const std::array<ContactPoint, 1> contacts{{{point, normal}}};
        const Collision collision{
            .collider = wall, .relativeVelocity = -normal * speed, .impulse = normal * impulse, .contacts = contacts};
        car->Object().SendCollisionEnter(collision);
    }

    /// Where the paint of the shell comes furthest forward, in the world.
    Vec3 NoseTip() const {
        // Searches the mesh as it is now, so after a dent the answer may be another vertex or the
        // same one further back. A test that follows one vertex through a blow takes NoseTipIndex
        // first and keeps it.
        const MeshRenderer& paint = *car->Object().Find("Body/Shell/Paint")->GetComponent<MeshRenderer>();
        const auto& positions = paint.mesh->positions;
        const Vec3 tip = *std::ranges::max_element(positions, {}, &Vec3::z);
        return paint.GetTransform().TransformPoint(tip);
    }
    std::size_t NoseTipIndex() const {
        const MeshRenderer& paint = *car->Object().Find("Body/Shell/Paint")->GetComponent<MeshRenderer>();
        return static_cast<std::size_t>(std::ranges::max_element(paint.mesh->positions, {}, &Vec3::z) -
                                        paint.mesh->positions.begin());
    }

    Ref<MainVehicleBehaviour> car;
    Ref<BoxCollider> wall;
};

TEST_F(CarDamageTest, AnImpactCostsEngineHealthByItsSpeedOnceASecond) {
    struct Case {
        float speed; // m/s
        float health;
        bool saves;
    };
    // A blow costs 7 points at 25 m/s and no more above that: at 3 m/s it is 7 * 3 / 25 = 0.84,
    // which leaves 99.16. Below 3 m/s it costs nothing and leaves nothing to save.
    for (const Case& each :
         {Case{2.99f, 100.0f, false}, Case{3.0f, 99.16f, true}, Case{25.0f, 93.0f, true}, Case{60.0f, 93.0f, true}}) {
        SCOPED_TRACE(each.speed);
        // The repair also ends the one-second pause between engine blows. No time passes between
        // the cases, so without it the later ones would cost nothing.
        Receiver().ResetAllDamage();
        Hit(NoseTip(), each.speed, 100.0f);
        EXPECT_NEAR(Receiver().EngineHealth(), each.health, 0.001f);
        EXPECT_EQ(Receiver().Persistence()->IsDirty(), each.saves);
    }

    // Half a second later the paint takes a second scrape, but the engine no second blow.
    RunFor(0.5);
    const auto& painters = Receiver().painters;
    std::vector<float> before(painters.front()->VertexCount());
    painters.front()->CopyDamageTo(before);
    Hit(NoseTip() + Vec3(0.3f, 0.0f, 0.0f), 25.0f, 100.0f);
    std::vector<float> after(before.size());
    painters.front()->CopyDamageTo(after);
    // Sums over all vertices of the painter, so new wear counts wherever on the panel it lands.
    EXPECT_GT(std::reduce(after.begin(), after.end()), std::reduce(before.begin(), before.end()));
    EXPECT_NEAR(Receiver().EngineHealth(), 93.0f, 0.001f);
}

/// A process killed at any moment after a crash finds the wear and the dents of the same moment.
TEST_F(CarDamageTest, TheWearReachesTheDiskWithTheDents) {
    const auto wearOnDisk = [&] {
        // Opens the file afresh, so that only what has really been written is seen and not what
        // SaveManager holds in memory. The save keeps the share that is lost, so 93 health is
        // 0.07. An empty string would not parse, hence the empty object in its place.
        const PreferenceStore disk(dataFolder.Path() / "preferences.db");
        const std::string cars = disk.GetString("vehicles");
        const auto list = nlohmann::json::parse(cars.empty() ? "{}" : cars);
        return list.contains("vehicles") && std::abs(list["vehicles"][0]["engineDamage"].get<float>() - 0.07f) < 1e-4f;
    };
    Hit(NoseTip(), 25.0f, 100.0f);
    ASSERT_NEAR(Receiver().EngineHealth(), 93.0f, 0.001f);
    EXPECT_FALSE(wearOnDisk()) << "a hit itself writes nothing";
    // Goes frame by frame and stops at the first one where the dent file exists, so the wear is
    // looked for at that very moment. Running on longer would let a later write of the wear pass
    // as well.
    for (int frame = 0;
         frame < 600 && !std::filesystem::exists(VehicleDamagePersistence::FilePathFor(VehicleID::Supra)); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(std::filesystem::exists(VehicleDamagePersistence::FilePathFor(VehicleID::Supra)));
    EXPECT_TRUE(wearOnDisk()) << "by the time the dents are on the disk";
}

TEST_F(CarDamageTest, TheEngineBecomesCriticalOnceAndTheThrottleFollowsItsHealth) {
    int critical = 0;
    Receiver().OnBecameCritical.Add([&] { ++critical; });
    // Here 1 stands for 7 points, and larger values aren't held to 1: 94.5 / 7 = 13.5 takes 94.5
    // points and leaves 5.5, not yet critical. The next 0.12 takes 0.84 and leaves 4.66.
    Receiver().ApplyEngineDamage(94.5f / 7.0f);
    EXPECT_EQ(critical, 0);
    Receiver().ApplyEngineDamage(0.12f);
    EXPECT_NEAR(Receiver().EngineHealth(), 4.66f, 0.02f);
    Receiver().ApplyEngineDamage(1.0f);
    EXPECT_EQ(critical, 1);
    // Health is already 0 here, so this checks both that it stops there and that the event isn't
    // raised again.
    Receiver().ApplyEngineDamage(1.0f);
    EXPECT_EQ(Receiver().EngineHealth(), 0.0f);
    EXPECT_EQ(critical, 1);

    // Dead: no throttle however it is pressed.
    Controller().throttleInput = 1.0f;
    RunFrames(1);
    VehicleEngineDamageBehaviour& engine = *car->Object().GetComponent<VehicleEngineDamageBehaviour>();
    EXPECT_TRUE(engine.inCut);
    EXPECT_EQ(engine.gasCap, 0.0f);

    // Worn: capped at half, and cut now and then by short misfires, an eighth of the time.
    Receiver().ResetAllDamage();
    // Twelve blows of 7 points leave 16, which is worn but not dead.
    for (int i = 0; i < 12; ++i) {
        Receiver().ApplyEngineDamage(1.0f);
    }
    ASSERT_LT(Receiver().EngineHealth(), 20.0f);
    int cutSteps = 0;
    int steps = 0;
    for (int frame = 0; frame < 300; ++frame) {
        RunFrames(1);
        cutSteps += engine.inCut ? 1 : 0;
        ++steps;
        // Holds in the misfiring frames too: a misfire shows in `inCut` and leaves the cap alone.
        EXPECT_EQ(engine.gasCap, 0.5f);
    }
    // An eighth of 300 frames is about 37. The bounds of 18 and 75 leave room for the misfires
    // falling unevenly.
    EXPECT_GT(cutSteps, steps / 16);
    EXPECT_LT(cutSteps, steps / 4);
}

TEST_F(CarDamageTest, AWornEngineIsHeardCappedAndMisfiring) {
    // Takes the share that is lost, so 0.81 leaves 19, just inside the worn range.
    Receiver().SetEngineDamageFromNetwork(0.81f);
    ASSERT_NEAR(Receiver().EngineHealth(), 19.0f, 0.01f);
    car->rigidbody->Teleport(Pose::Facing({0.0f, 0.05f, 0.0f}, 180.0f)); // away from the wall, down the floor
    Vexo_CarControllerV4& controller = Controller();
    // The mix gives each band its share of the throttle: on the loaded source t, on the muffled one 1 - t.
    const auto heard = [&] {
        const float loaded = controller.engineSoundLow->volume;
        // Dividing by the sum of both volumes cancels whatever else scales them alike: 0.2 against
        // 0.2 gives 0.5, as 0.6 against 0.6 does. The small minimum prevents a division by zero
        // when both are silent.
        return loaded / std::max(loaded + controller.engineSoundLowOff->volume, 1e-6f);
    };
    InputFeed::Key("W", true);
    RunFor(1.0);
    int samples = 0;
    int misfires = 0;
    float loudest = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        RunFrames(1);
        // Frames with a gear change or `cutGas` are left out, so that a silent frame counted here
        // is put down to a misfire.
        if (!controller.changingGear && !controller.cutGas) {
            ++samples;
            // The cap is read from the loudest frame, since an average would be pulled down by the
            // misfires.
            loudest = std::max(loudest, heard());
            misfires += heard() < 0.01f ? 1 : 0;
        }
    }
    InputFeed::Key("W", false);
    ASSERT_GT(samples, 250);
    EXPECT_NEAR(loudest, 0.5f, 0.01f) << "the sound hears the cap";
    EXPECT_GT(misfires, samples / 20) << "and the misfires";
    EXPECT_LT(misfires, samples / 4);
}

TEST_F(CarDamageTest, EnginesSavedAtOrBelowTwentyStartTheNextLaunchAtThirty) {
    const struct {
        VehicleID id;
        float savedHealth;
        float launchHealth;
    } cases[]{{VehicleID::Supra, 0.0f, 30.0f}, {VehicleID::RX7, 10.0f, 30.0f},    {VehicleID::G63, 20.0f, 30.0f},
              {VehicleID::M4, 20.5f, 20.5f},   {VehicleID::Bronco, 25.0f, 25.0f}, {VehicleID::Huayra, 100.0f, 100.0f}};
    for (const auto& each : cases) {
        // The save holds the lost share: a health of 10 is stored as 1 - 10 / 100 = 0.9.
        SaveManager::SetVehicleEngineDamage(each.id, 1.0f - each.savedHealth / 100.0f);
    }
    VehicleDamageReceiver::RestoreEngineHealthOnLaunch();
    for (const auto& each : cases) {
        EXPECT_NEAR(VehicleDamageReceiver::PersistedEngineHealth(each.id), each.launchHealth, 0.01f)
            << ToString(each.id);
    }
    // A health of 100 is stored as 0, which doesn't count as damage.
    EXPECT_FALSE(VehicleDamageReceiver::HasPersistedEngineDamage(VehicleID::Huayra));
}

TEST_F(CarDamageTest, ABlowDentsTheBodyTowardsItsMiddleAsFarAsItsStrengthAndNoFurther) {
    const MeshRenderer& paint = *car->Object().Find("Body/Shell/Paint")->GetComponent<MeshRenderer>();
    const std::size_t tip = NoseTipIndex();
    const Vec3 original = paint.mesh->positions[tip];
    // Each blow starts from a repaired car and strikes where the vertex was modelled, so dents
    // don't add up from one call to the next. A frame follows the repair and another the blow, as
    // both take effect on the mesh only then.
    const auto dentAfter = [&](float impulse) {
        Receiver().ResetAllDamage();
        RunFrames(1);
        Hit(paint.GetTransform().TransformPoint(original), 12.0f, impulse);
        RunFrames(1);
        return glm::distance(paint.mesh->positions[tip], original);
    };
    EXPECT_EQ(dentAfter(4000.0f), 0.0f) << "a wall's impulse of 4,000 N s is below the threshold";
    // 20,000 N s push the vertex in by 0.2 m. At that rate 1e6 would give 10 m, but the dent is
    // held to 0.5 m.
    EXPECT_NEAR(dentAfter(20000.0f), 0.2f, 1e-4f);
    EXPECT_NEAR(dentAfter(1e6f), 0.5f, 1e-4f);

    // The repair, asked for without another blow, puts it back at once.
    Receiver().ResetAllDamage();
    RunFrames(1);
    EXPECT_EQ(paint.mesh->positions[tip], original);
}

TEST_F(CarDamageTest, ARepairRefitsLostPartsAndWheelsAndPumpsUpTyresEvenWithoutABlow) {
    // Fetched before the blow, because a part that has fallen off no longer lies under the car,
    // where Find looks.
    SceneObject& bumper = *car->Object().Find("Body/Front Bumper");
    auto& part = *bumper.GetComponent<Vexo_DetachablePart>();
    Hit(NoseTip(), 20.0f, 1e6f);
    ASSERT_TRUE(part.broken);
    EXPECT_EQ(bumper.Parent(), nullptr);
    RunFor(1.0);
    Receiver().ResetAllDamage();
    RunFrames(1);
    EXPECT_FALSE(part.broken);
    EXPECT_EQ(bumper.Parent(), car->Object().Find("Body"));
    // Together with the second before the repair this passes the 5 s mark, so the removal that was
    // pending must have been called off by the repair.
    RunFor(6.0);
    EXPECT_TRUE(bumper.IsActive()) << "the part was to go 5 s after it fell off";

    // A tyre that went flat, with no collision since the last repair.
    Vexo_WheelCollider& wheel = *Controller().AllWheelColliders().front();
    wheel.Deflate();
    Receiver().ResetAllDamage();
    RunFrames(1);
    EXPECT_FALSE(wheel.deflated);

    // A wheel knocked off comes back, and with it the stability control.
    Vexo_WheelCollider& hitWheel = *Controller().FrontRightWheelCollider;
    // Just outside the wheel on the car's right, with the normal to the left, so the blow comes
    // from the side.
    const Vec3 side = hitWheel.GetTransform().Position() + Vec3(0.3f, 0.0f, 0.0f);
    Hit(side, 20.0f, 1e6f, math::Left);
    Hit(side, 20.0f, 1e6f, math::Left);
    ASSERT_FALSE(hitWheel.Object().IsActive());
    EXPECT_TRUE(Controller().ESPBroken);
    RunFor(1.5);
    Receiver().ResetAllDamage();
    RunFrames(1);
    EXPECT_TRUE(hitWheel.Object().IsActive());
    EXPECT_FALSE(Controller().ESPBroken);
}

TEST_F(CarDamageTest, ALooseHoodSwingsOpenInTheWindWithinItsHingeAndTheCarDrivesOn) {
    SceneObject& hood = *car->Object().Find("Body/Hood");
    const auto& part = *hood.GetComponent<Vexo_DetachablePart>();
    // Above and behind the nose, to reach the hood rather than the bumper.
    Hit(NoseTip() + Vec3(0.0f, 0.3f, -0.3f), 14.0f, 30000.0f);
    ASSERT_TRUE(part.IsLoose());
    EXPECT_FALSE(part.broken) << "a hood hangs on";
    float widest = 0.0f;
    // A second at 20 m/s, short of the wall.
    for (int frame = 0; frame < 60; ++frame) {
        // Set anew in each frame, so that the wind on the hood stays the same and nothing slows
        // the car.
        car->rigidbody->SetVelocity(car->GetTransform().Forward() * 20.0f);
        RunFrames(1);
        const Vec3 local = hood.GetTransform().LocalEulerAngles();
        // The angles run from 0 to 360, and an opening hood turns backwards from 360: at 330 it is
        // open by 30 degrees. A hood pressed slightly down reads 5, which would come out as 355,
        // so results above 180 count as shut.
        widest = std::max(widest, 360.0f - local.x > 180.0f ? 0.0f : 360.0f - local.x);
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_LT(widest, 41.0f);
    // Allows a lean of about 18 degrees, so a hood that pushes the car over would be noticed.
    EXPECT_GT(car->GetTransform().Up().y, 0.95f);
    EXPECT_LT(glm::distance(hood.GetTransform().Position(), car->Object().Find("Body")->GetTransform().TransformPoint(
                                                                part.jointProperties.localPosition)),
              0.05f)
        << "it turns about its hinge";

    Receiver().ResetAllDamage();
    RunFrames(1);
    EXPECT_FALSE(part.IsLoose());
    EXPECT_EQ(hood.GetTransform().LocalRotation(), part.jointProperties.localRotation);
}

TEST_F(CarDamageTest, AnotherPlayersCarTakesItsWearFromTheNetworkAndTouchesNoSave) {
    SaveManager::SetVehicleEngineDamage(VehicleID::Supra, 0.5f);
    // Made inactive, so that ConfigureForNetworkProxy is called before the copy starts up. The 0.5
    // saved above would show as a health of 50 if the copy read the player's save.
    SceneObject& copy = Instantiate(car->Object(), {.pose = Pose{{10.0f, 0.05f, 0.0f}}, .active = false});
    VehicleDamageReceiver& proxy = *copy.GetComponent<VehicleDamageReceiver>();
    proxy.ConfigureForNetworkProxy();
    copy.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(proxy.EngineHealth(), 100.0f);
    EXPECT_EQ(proxy.Persistence(), nullptr);
    EXPECT_TRUE(proxy.painters.empty());

    int critical = 0;
    int hits = 0;
    proxy.OnBecameCritical.Add([&] { ++critical; });
    proxy.OnHit.Add([&] { ++hits; });
    // 0.96 leaves 4, and 1.5 is held to 1 and leaves 0. Both are critical, yet the event comes
    // once, and OnHit stays silent because no collision took place.
    proxy.SetEngineDamageFromNetwork(0.96f);
    proxy.SetEngineDamageFromNetwork(1.5f);
    EXPECT_EQ(proxy.EngineHealth(), 0.0f);
    EXPECT_EQ(critical, 1);
    EXPECT_EQ(hits, 0);

    proxy.ResetAllDamage();
    EXPECT_EQ(proxy.EngineHealth(), 100.0f);
    EXPECT_EQ(SaveManager::GetVehicleEngineDamage(VehicleID::Supra), 0.5f) << "the player's own car keeps its wear";
}

TEST_F(CarDamageTest, ScrapesAddUpOrKeepTheWorstAndFollowTheObjectsScale) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0.0f, 0.0f, 0.0f}, {0.15f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    const auto paint = [&](bool accumulate, float scale) {
        // Stays inactive until the scale, mesh and `accumulate` are set, so the painter starts up
        // with all of them in place.
        SceneObject& object = SceneObject::Create("Panel", false);
        object.GetTransform().SetLocalScale(Vec3(scale));
        object.AddComponent<MeshRenderer>(mesh, nullptr);
        auto& painter = object.AddComponent<VertexDamagePainter>();
        painter.accumulate = accumulate;
        object.SetActive(true);
        for (int hit = 0; hit < 3; ++hit) {
            painter.ApplyDamage(Vec3(0.0f), 0.5f);
        }
        painter.FlushColors();
        std::vector<float> damage(4);
        painter.CopyDamageTo(damage);
        return std::pair(damage, object.GetComponent<MeshRenderer>()->mesh->colors);
    };
    const auto [added, addedColors] = paint(true, 1.0f);
    // Damage fades evenly to nothing at 0.4 m. At 0.15 m each hit gives 0.5 * (1 - 0.15 / 0.4) =
    // 0.3125, and three give 0.94; at 0.3 m it is 0.125 and 0.375. In the centre 1.5 is held to 1.
    EXPECT_THAT(added,
                testing::ElementsAre(1.0f, testing::FloatNear(0.94f, 0.01f), testing::FloatNear(0.375f, 0.01f), 0.0f));
    EXPECT_EQ(addedColors[0].r, 255);
    const auto [kept, keptColors] = paint(false, 1.0f);
    EXPECT_EQ(kept[0], 0.5f);
    // Half of 255 is 127.5, which is rounded up.
    EXPECT_EQ(keptColors[0].r, 128);
    // Scaled twice, 0.4 m is 0.2 local units: the vertex at 0.3 is out of reach.
    const auto [scaled, scaledColors] = paint(true, 2.0f);
    EXPECT_GT(scaled[1], 0.0f);
    EXPECT_EQ(scaled[2], 0.0f);
}

TEST_F(CarDamageTest, APainterIsFoundAgainByItsPlaceInTheCar) {
    SceneObject& root = SceneObject::Create("Car", false);
    root.AddComponent<MainVehicleBehaviour>().vehicleID = VehicleID::Supra;
    SceneObject& body = root.AddChild("Body");
    body.AddChild("Door");
    body.AddChild("Hood");
    auto mesh = std::make_shared<Mesh>(Mesh::Box(math::One));
    SceneObject& bumper = body.AddChild("Front Bumper");
    bumper.AddComponent<MeshRenderer>(mesh, nullptr);
    auto& generated = bumper.AddComponent<VertexDamagePainter>();
    SceneObject& named = body.AddChild("Named");
    named.AddComponent<MeshRenderer>(mesh, nullptr);
    auto& authored = named.AddComponent<VertexDamagePainter>();
    authored.saveKey = "left door/2";
    root.SetActive(true);
    // The key is the vehicle's name, then each object below the root with its index among its
    // siblings, and spaces become underscores. Adding a child ahead of the bumper would therefore
    // change its key. A key set by hand is only cleaned of such characters and gets no path.
    EXPECT_EQ(generated.ResolvedSaveKey(), "Supra_Body0_Front_Bumper2");
    EXPECT_EQ(generated.KeyHash(), VertexDamagePainter::HashKey("Supra_Body0_Front_Bumper2"));
    EXPECT_EQ(authored.ResolvedSaveKey(), "left_door_2");
    // A fixed value pins the hash function itself, which the check of KeyHash can't do, as it uses
    // the same function on both sides.
    EXPECT_EQ(VertexDamagePainter::HashKey("abc"), 0x1A47E90Bu);
}

} // namespace
} // namespace tolvane
