#pragma once

#include "content/cars/CarChassis.h"
#include "content/cars/CarTemplate.h"
#include "content/cars/VehicleResources.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/physics/Vexo.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

/// One of the game's cars on endless asphalt, driven by the keyboard.
class TestTrack {
public:
    enum class Preset { Balanced, Drift };
    /// The bare chassis, or the car with all the game's behaviours (nitro, engine wear...) running as in the city.
    enum class Equipment { Chassis, AsInTheCity };

    /// The extremes since the last `ResetExtremes`.
    struct Extremes {
        float slipAngle = 0.0f; // degrees, while faster than walking
        float tilt = 0.0f;      // degrees from upright
        float highest = -math::Infinity;
        float lowest = math::Infinity;
        float speed = 0.0f; // km/h
        int gear = 0;
        bool finite = true;
    };

    /// `adjust` sees the car before it is created.
    explicit TestTrack(VehicleID id, const std::function<void(Vexo_CarControllerV4&)>& adjust = {},
                       Equipment equipment = Equipment::Chassis) {
        VehicleResources::RegisterPhysics();
        ground = AddBlock({0.0f, -5.0f, 0.0f}, {20000.0f, 10.0f, 20000.0f});
        if (equipment == Equipment::AsInTheCity) {
            RegisterCarTemplates();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
        }
        car = AddCar(id, adjust, equipment);
        Run(0.5);
    }

    static Vexo_CarControllerV4& AddCar(VehicleID id, const std::function<void(Vexo_CarControllerV4&)>& adjust = {},
                                        Equipment equipment = Equipment::Chassis) {
        SceneObject& root = SceneObject::Create("Car", false);
        if (equipment == Equipment::AsInTheCity) {
            BuildCarTemplate(root, CarCatalog::Get(id));
        } else {
            CarChassis::Build(root, CarCatalog::Get(id));
        }
        Vexo_CarControllerV4& controller = *root.GetComponent<Vexo_CarControllerV4>();
        if (adjust) {
            adjust(controller);
        }
        root.SetActive(true);
        return controller;
    }

    static BoxCollider& AddBlock(const Vec3& center, const Vec3& size) {
        auto& block = SceneObject::Create("Block").AddComponent<BoxCollider>();
        block.GetTransform().SetPosition(center);
        block.size = size;
        return block;
    }

    static void Select(Preset preset) { Vexo::SetBehavior(static_cast<int>(preset)); }

    /// Holds exactly these of W, A, S, D and the space bar.
    static void Hold(std::string_view keys) {
        for (const char key : std::string_view("WASD ")) {
            InputFeed::Key(key == ' ' ? "Space" : std::string(1, key), keys.find(key) != std::string_view::npos);
        }
    }

    /// Seconds until the condition holds; infinite if it does not within the limit.
    float RunUntil(const std::function<bool()>& condition, double limit) {
        for (double time = 0.0; time < limit; time += frameSeconds) {
            if (condition()) {
                return static_cast<float>(time);
            }
            Engine::Current().RunFrame(frameSeconds);
            Observe();
        }
        return math::Infinity;
    }

    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    void Drive(std::string_view keys, double seconds) {
        Hold(keys);
        Run(seconds);
    }

    /// Sets the car down, rolling straight ahead in a fitting gear.
    void Place(const Pose& pose, float speed = 0.0f) {
        Hold("");
        car->Rigid().Teleport(pose);
        car->Rigid().SetVelocity(pose.Forward() * (speed / 3.6f));
        car->Rigid().SetAngularVelocity(math::Zero);
        car->direction = 1;
        car->currentGear = 0;
        while (car->currentGear + 1 < std::ssize(car->gears) &&
               speed > 0.85f * static_cast<float>(car->CurrentGear().maxSpeed)) {
            ++car->currentGear;
        }
        Run(0.05);
        ResetExtremes();
    }

    void ResetExtremes() { extremes = {}; }

    Vec3 Position() const { return car->Rigid().Position(); }
    float Speed() const { return glm::length(car->Rigid().Velocity()) * 3.6f; }
    float ForwardSpeed() const { return glm::dot(car->Rigid().Velocity(), car->Rigid().GetPose().Forward()) * 3.6f; }
    float Heading() const { return math::Yaw(car->Rigid().GetPose().Forward()); }
    /// Degrees by which the car travels to the right of where it points.
    float SlipAngle() const { return math::DeltaAngle(Heading(), math::Yaw(car->Rigid().Velocity())); }

    Ref<Vexo_CarControllerV4> car;
    Ref<BoxCollider> ground;
    Extremes extremes;
    double frameSeconds = 1.0 / 60.0;

private:
    void Observe() {
        const Pose pose = car->Rigid().GetPose();
        if (glm::length(math::Flat(car->Rigid().Velocity())) > 2.0f) {
            extremes.slipAngle = std::max(extremes.slipAngle, std::abs(SlipAngle()));
        }
        extremes.tilt = std::max(extremes.tilt, math::Angle(pose.Up(), math::Up));
        extremes.highest = std::max(extremes.highest, pose.position.y);
        extremes.lowest = std::min(extremes.lowest, pose.position.y);
        extremes.speed = std::max(extremes.speed, Speed());
        extremes.gear = std::max(extremes.gear, car->currentGear);
        extremes.finite = extremes.finite && math::IsFinite(pose.position) && math::IsFinite(pose.rotation) &&
                          std::isfinite(car->engineRPM);
    }
};

} // namespace tolvane
