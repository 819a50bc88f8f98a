/*
 * Times whole engine frames of one physics step each, while a car with fixed inputs drives through
 * a world of a given size. The three arguments set how many standing boxes, loose bodies and
 * gliding kinematic bodies surround it, so the runs can be compared to see what each adds.
 * Building the world and the first 100 frames stay outside the timed loop.
 */
#include "BenchMain.h"
#include "content/cars/CarChassis.h"
#include "content/cars/VehicleResources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <benchmark/benchmark.h>

namespace tolvane {
namespace {

/// Drives in a circle, as traffic does: by gliding.
class Glider final : public Component {
    // The small move and turn are applied in the body's own frame, so repeating them closes into a
    // circle. The object needs a RigidBody, as the result is used without a check.
    void OnPhysicsStep() override {
        auto& body = *Object().GetComponent<RigidBody>();
        body.MoveTo(body.GetPose() * Pose::Facing(math::Forward * (12.0f * Time::Delta()), 1.0f));
    }
};

SceneObject& AddBox(const Vec3& center, const Vec3& size) {
    SceneObject& object = SceneObject::Create("Box");
    object.GetTransform().SetPosition(center);
    object.AddComponent<BoxCollider>().size = size;
    return object;
}

/// The places of a square grid that starts clear of the car's circle.
Vec3 Lot(int index, float height, float offset) {
    // 64 places to a row, 15 m apart: index 65 with offset 100 lies at x 115, z 115.
    const Vec2 place = Vec2(index % 64, index / 64) * 15.0f + offset;
    return {place.x, height, place.y};
}

/// One step and one frame of a car that circles among so many buildings, sleeping props and traffic cars.
void PhysicsStep(benchmark::State& state) {
    const BenchFolder folder("tolvane-physics-bench");
    {
        Engine engine({.dataFolder = folder.Path(), .virtualTime = true});
        VehicleResources::RegisterPhysics();
        // 10 m thick and centred at -5, so its top is at height 0.
        AddBox({0.0f, -5.0f, 0.0f}, {4000.0f, 10.0f, 4000.0f});
        for (int i = 0; i < state.range(0); ++i) {
            AddBox(Lot(i, 10.0f, 100.0f), {8.0f, 20.0f, 8.0f});
        }
        for (int i = 0; i < state.range(1); ++i) {
            // Offset 107 puts props between the buildings, which span 96 to 104 and then 111 to
            // 119.
            AddBox(Lot(i, 0.5f, 107.0f), math::One).AddComponent<RigidBody>();
        }
        for (int i = 0; i < state.range(2); ++i) {
            SceneObject& traffic = AddBox(Lot(i, 1.0f, -400.0f), {1.8f, 1.4f, 4.4f});
            traffic.AddComponent<RigidBody>().SetKinematic(true);
            traffic.AddComponent<Glider>();
        }
        // Kept inactive until the chassis and its inputs are in place.
        SceneObject& car = SceneObject::Create("Car", false);
        CarChassis::Build(car, CarCatalog::Get(VehicleID::Supra))
            .controller.OverrideInputs(std::make_shared<Vexo_Inputs>(Vexo_Inputs{0.4f, 0.0f, -1.0f}));
        car.SetActive(true);

        // Untimed, so that the settling of the fresh world is not measured.
        for (int step = 0; step < 100; ++step) {
            engine.RunFrame(Time::PhysicsStep);
        }
        for ([[maybe_unused]] const auto iteration : state) {
            engine.RunFrame(Time::PhysicsStep);
        }
    }
}

BENCHMARK(PhysicsStep)
    ->ArgNames({"buildings", "props", "traffic"})
    ->Args({0, 0, 0})
    ->Args({4000, 400, 0})
    ->Args({4000, 400, 20})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tolvane
