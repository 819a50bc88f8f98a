/*
 * Plays the game itself in the city to see when driving leaves damage and when it doesn't. One
 * test takes kerbs, ramps and the runway at speed and expects a whole car and no damage file. The
 * other carries one crash through saving, a restart and a repair, comparing the meshes and the
 * file at each step. Saving is delayed, so the tests let the game run on before they look for the
 * file.
 */
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "shell/scenes/GameManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

/// The player's car in the real city, crashed and driven by script.
class CityDamageTest : public JourneyTest {
protected:
    void EnterCity() {
        StartInCity();
        SetRatingAside();
        // What the city's ground does to the car, alone: a traffic car in the way of a run would be a crash.
        GameManager::Instance()->SetTrafficActive(false);
    }

    MainVehicleBehaviour& Car() const { return *game->Car(); }
    VehicleDamageReceiver& Damage() const { return *Car().damageReceiver; }
    Vexo_Damage& Module() const { return Car().vehicleController->damage; }
    fs::path DamageFile() const { return dataFolder.Path() / "vdmg_Supra.bytes"; }

    /// The shell's paint as it is now, and how far the furthest vertex lies from where it was modelled.
    std::vector<Vec3> Shell() const {
        // Returns a copy, so a shape taken before the restart can still be compared after that car
        // is gone.
        return Car().Object().Find("Body/Shell/Paint")->GetComponent<MeshRenderer>()->mesh->positions;
    }
    float DeepestDent() const {
        const std::vector<Vec3> now = Shell();
        float deepest = 0.0f;
        // Goes over every mesh the damage module has recorded, not the shell alone. Originals and
        // mesh filters are paired by index. Before any originals are recorded the result is 0.
        for (std::size_t i = 0; i < Module().originalMeshData.size(); ++i) {
            const auto& original = Module().originalMeshData[i].meshVerts;
            const auto& mesh = Module().meshFilters[i]->mesh->positions;
            for (std::size_t v = 0; v < original.size() && v < mesh.size(); ++v) {
                deepest = std::max(deepest, glm::distance(original[v], mesh[v]));
            }
        }
        return deepest;
    }
    bool HasScrapes() const {
        return std::ranges::any_of(Damage().painters, [](const auto& painter) { return painter->HasAnyDamage(); });
    }
};

TEST_F(CityDamageTest, KerbsRampsAndTheRunwayCostTheEngineNothing) {
    EnterCity();
    struct Run {
        const char* name;
        Vec3 start;
        float yaw;
        float speed;    // m/s
        float distance; // m
    };
    for (const Run& run : {Run{"onto the plaza", {-5.0f, 0.0f, -47.0f}, 90.0f, 25.0f, 30.0f},
                           Run{"a kerb at a glancing angle", {8.0f, 0.0f, -254.0f}, 4.0f, 30.0f, 22.0f},
                           Run{"over the ring", {7.0f, 0.0f, -262.0f}, 180.0f, 36.0f, 190.0f}}) {
        SCOPED_TRACE(run.name);
        const Pose start = Pose::Facing(run.start, run.yaw);
        game->Place(start);
        // The car has its full speed from the first frame, with no run-up needed.
        Car().rigidbody->SetVelocity(start.Forward() * run.speed);
        // Distance is measured along the starting direction only, so a car that is stopped or
        // thrown aside fails here by the time limit. At 25 m/s the 30 m take little more than a
        // second of the 15.
        ASSERT_TRUE(game->RunUntil(
            [&] { return start.InverseTransformPoint(Car().rigidbody->Position()).z > run.distance; }, 15.0));
        EXPECT_EQ(Damage().EngineHealth(), 100.0f);
    }
    game->Place("RunwayStart");
    game->Key("w", true);
    game->Run(12.0);
    game->Key("w", false);
    EXPECT_GT(Car().vehicleController->speed, 100.0f);
    EXPECT_EQ(Damage().EngineHealth(), 100.0f);
    // Leaves time for a delayed save, so a missing file means that none was asked for.
    game->Run(2.0);
    EXPECT_FALSE(fs::exists(DamageFile()));
    EXPECT_EQ(DeepestDent(), 0.0f);
}

TEST_F(CityDamageTest, ACrashDentsTheCarTheDentsOutliveARestartAndARepairRemovesThemAndTheFile) {
    EnterCity();
    // Into a car parked ten metres ahead.
    game->Place(Pose::Facing({139.5f, 0.1f, -183.0f}, 0.0f));
    game->Key("w", true);
    game->Run(3.0);
    game->Key("w", false);
    game->Run(1.0);
    ASSERT_LT(Damage().EngineHealth(), 100.0f);
    EXPECT_GT(DeepestDent(), 0.02f);
    EXPECT_TRUE(HasScrapes());
    const std::vector<Vec3> dented = Shell();
    game->Run(1.5);
    EXPECT_TRUE(fs::exists(DamageFile()));

    // Another blow, and the game is closed before its save is due: closing saves both.
    fs::remove(DamageFile());
    // Takes 3.5 points, so the health differs from the one already saved. NotifyDamaged then marks
    // the dents as unsaved too.
    Damage().ApplyEngineDamage(0.5f);
    Damage().Persistence()->NotifyDamaged();
    // Read before the reset, which takes the car away with the game.
    const float health = Damage().EngineHealth();
    game.reset();
    EXPECT_TRUE(fs::exists(DamageFile()));

    EnterCity();
    // The dents may come back a little after the car does, so they are waited for.
    ASSERT_TRUE(game->RunUntil([&] { return DeepestDent() > 0.02f; }, 2.0));
    game->Run(0.5);
    const std::vector<Vec3> restored = Shell();
    ASSERT_EQ(restored.size(), dented.size());
    for (std::size_t v = 0; v < dented.size(); ++v) {
        ASSERT_LT(glm::distance(restored[v], dented[v]), 2e-3f) << v;
    }
    EXPECT_TRUE(HasScrapes());
    EXPECT_NEAR(Damage().EngineHealth(), health, 0.01f);

    game->Click("fixButton");
    ASSERT_TRUE(game->RunUntil([&] { return Damage().EngineHealth() == 100.0f; }, 10.0));
    game->Run(0.5);
    EXPECT_EQ(DeepestDent(), 0.0f);
    EXPECT_FALSE(HasScrapes());
    EXPECT_FALSE(fs::exists(DamageFile()));
    // A save still pending from before the repair would bring the file back within this time.
    game->Run(2.0);
    EXPECT_FALSE(fs::exists(DamageFile()));
}

} // namespace
} // namespace tolvane
