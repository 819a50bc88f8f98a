/*
 * Sets up a scene with one dressed car on a flat floor and the camera rig that follows it. The
 * constructor registers layers, physics resources and effects, then loads the scene, whose one
 * step runs `Build` and fills `car`, `rig` and `parts`. A second of running lets everything settle
 * before a test body starts. Tests then drive through key input with `Hold`, or call `Freeze` and
 * write the car's fields.
 */
#pragma once

#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/VehicleResources.h"
#include "content/effects/CarEffects.h"
#include "content/effects/VehicleEffects.h"
#include "content/scenes/VehicleCameraRig.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

/// The player's car with its looks, sounds and effects, at rest on a wide floor and followed by the game's camera.
class EquippedCarTest : public EngineTest {
protected:
    static constexpr Vec3 Start{20.0f, 0.0f, 20.0f};

    EquippedCarTest() {
        GameLayers::Configure();
        VehicleResources::RegisterPhysics();
        VehicleEffects::Register();
        Scene::Register("Floor", [this] { return std::vector<Scene::Step>{[this] { Build(); }}; });
        Scene::Load("Floor");
        RunFor(1.0);
    }

    static SceneObject& AddBlock(const Vec3& center, const Vec3& size) {
        SceneObject& block = SceneObject::Create("Block");
        block.GetTransform().SetPosition(center);
        block.AddComponent<BoxCollider>().size = size;
        return block;
    }

    void Hold(std::string_view key, double seconds) {
        InputFeed::Key(key, true);
        RunFor(seconds);
        InputFeed::Key(key, false);
    }

    /// Stops the controller and the body, as for another player's car, so that the test can write the car's fields.
    void Freeze() {
        car->SetEnabled(false);
        // A kinematic body ignores gravity and forces, so the car stays in whatever pose a test
        // gives it.
        car->Rigid().SetKinematic(true);
    }

    Ref<Vexo_CarControllerV4> car;
    Ref<Vexo_Camera> rig;
    CarParts parts;

private:
    void Build() {
        SceneObject::Create("Registry").AddComponent<Vexo_SceneManager>();
        // The slab is 2 m thick and centred 1 m down, so its top lies at y = 0, the height of
        // `Start`.
        AddBlock(math::Down, {2000.0f, 2.0f, 2000.0f});
        rig = BuildVehicleCameraRig();

        // Tests that need the car's dimensions must read this same first entry of the catalogue.
        const CarSpec& spec = CarCatalog::All().front();
        SceneObject& root = SceneObject::Create("Car");
        const CarChassis chassis = CarChassis::Build(root, spec);
        parts = DressCar(root, chassis.wheelModels, spec);
        AddCarEffects(chassis.controller, spec, parts);
        root.GetTransform().SetPosition(Start);
        car = chassis.controller;
    }
};

} // namespace tolvane
