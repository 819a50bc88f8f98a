#include "BenchMain.h"
#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <benchmark/benchmark.h>

namespace tolvane {
namespace {

/// What one hard blow to the nose costs the main thread: the receiver's paint and save request, the damage module's
/// dent of every mesh in reach, their upload with new normals, and the paint's upload late in the frame.
void CollisionDamage(benchmark::State& state) {
    const BenchFolder folder("tolvane-damage-bench");
    {
        Engine engine({.dataFolder = folder.Path(), .virtualTime = true});
        GameLayers::Configure();
        RegisterCarTemplates();
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetLayer(GameLayers::Building);
        auto& collider = wall.AddComponent<BoxCollider>();
        const Task<Ref<MainVehicleBehaviour>> load = VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::Supra);
        while (!load.IsDone()) {
            engine.RunFrame(1.0 / 60.0);
        }
        SceneObject& car = Instantiate(load.Result()->Object(), {.active = true});
        engine.RunFrame(1.0 / 60.0);
        MainVehicleBehaviour& main = *car.GetComponent<MainVehicleBehaviour>();
        const MeshRenderer& shell = *car.Find("Body/Shell/Paint")->GetComponent<MeshRenderer>();
        const Vec3 nose = *std::ranges::max_element(shell.mesh->positions, {}, &Vec3::z);
        const std::array<ContactPoint, 4> contacts{{{nose, math::Back},
                                                    {nose + Vec3(0.4f, 0.0f, 0.0f), math::Back},
                                                    {nose + Vec3(-0.4f, 0.0f, 0.0f), math::Back},
                                                    {nose + Vec3(0.0f, 0.2f, 0.0f), math::Back}}};
        const Collision blow{.collider = &collider,
                             .relativeVelocity = math::Back * 15.0f,
                             .impulse = math::Back * 30000.0f,
                             .contacts = contacts};
        int hits = 0;
        for (auto _ : state) {
            car.SendCollisionEnter(blow);
            main.vehicleController->damage.UpdateDamage();
            for (const Ref<VertexDamagePainter>& painter : main.damageReceiver->painters) {
                painter->FlushColors();
            }
            // A repair now and then, off the clock, so that every blow still finds metal to dent.
            if (++hits % 8 == 0) {
                state.PauseTiming();
                main.damageReceiver->ResetAllDamage();
                main.vehicleController->damage.UpdateRepair();
                state.ResumeTiming();
            }
        }
    }
}
BENCHMARK(CollisionDamage)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tolvane
