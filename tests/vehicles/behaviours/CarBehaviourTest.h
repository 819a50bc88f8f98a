#pragma once

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/remoteconfig/VarnexConfig.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

/// One of the game's cars with all its behaviours, at rest on a wide floor in a scene that the city's `GameManager`
/// owns, so that the behaviours run as they do in the city.
///
/// `Hover` takes the car off its wheels into still air, where it keeps whatever heading and velocity `Glide` gives it
/// and its grounded flag is the test's to write: a slide, a jump or a drop, exactly and step by step.
class CarBehaviourTest : public EngineTest {
protected:
    /// Gold that came in, with the source that was reported just before it.
    struct Payment {
        RewardSource source = RewardSource::None;
        int amount = 0;

        bool operator==(const Payment&) const = default;
    };

    CarBehaviourTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        Scene::Register("Yard", [this] { return std::vector<Scene::Step>{[this] { BuildYard(); }}; });
        Scene::Load("Yard");
        RunFor(0.1);
        SpawnCar();
        RewardSourceReporter::OnReported.Add([this](RewardSource source) { _reported = source; });
        RewardSourceReporter::OnPendingPreview.Add([this](RewardSource, int delta) { previewed += delta; });
        RewardSourceReporter::OnPendingCancelled.Add([this](RewardSource, int amount) { cancelled += amount; });
        SaveManager::OnGoldsAdded.Add(
            [this](int amount) { payments.push_back({std::exchange(_reported, RewardSource::None), amount}); });
    }

    /// The built-in record of a remote flag, for the cars spawned after this.
    static void UseFallback(std::string_view key, std::string_view json) {
        VarnexConfig::Register([entry = VarnexConfig::VarnexFlagFallback{std::string(key), std::string(json)}] {
            auto config = std::make_shared<VarnexConfig>();
            config->fallbacks = {entry};
            return config;
        });
    }

    /// A new car, at rest at `Start`, in place of the one there was.
    void SpawnCar(VehicleID id = VehicleID::Supra) {
        if (car) {
            car->Object().DestroyNow();
        }
        SceneObject& root = SceneObject::Create("Car", false);
        BuildCarTemplate(root, CarCatalog::Get(id));
        root.GetTransform().SetPosition(Start);
        root.SetActive(true);
        car = root.GetComponent<MainVehicleBehaviour>();
        RunFor(0.5);
    }

    void LeaveTheCity() { gameManager->Object().DestroyNow(); }

    Vexo_CarControllerV4& Controller() const { return *car->vehicleController; }
    RigidBody& Body() const { return *car->rigidbody; }
    float Yaw() const { return math::Yaw(Body().GetPose().Forward()); }

    void Hover() {
        Controller().SetEnabled(false);
        Body().useGravity = false;
        Body().drag = 0.0f;
        Body().angularDrag = 0.0f;
        Body().Teleport(Pose::Facing(Start + math::Up * 100.0f, 0.0f));
        Glide(0.0f, 0.0f, 0.0f, true);
        RunFor(0.1);
    }

    /// The car points along `headingYaw` and travels along `travelYaw` at that speed, both in degrees.
    void Glide(float headingYaw, float travelYaw, float speedKmh, bool grounded, float climb = 0.0f) {
        Body().Teleport({Body().Position(), math::Euler(0.0f, headingYaw, 0.0f)});
        Body().SetVelocity(math::Euler(0.0f, travelYaw, 0.0f) * math::Forward * (speedKmh / 3.6f) + math::Up * climb);
        Body().SetAngularVelocity(math::Zero);
        Controller().isGrounded = grounded;
    }

    int Paid() const {
        int sum = 0;
        for (const Payment& payment : payments) {
            sum += payment.amount;
        }
        return sum;
    }

    static constexpr Vec3 Start{0.0f, 0.2f, 0.0f};

    Ref<MainVehicleBehaviour> car;
    Ref<GameManager> gameManager;
    Ref<BoxCollider> floor;
    std::vector<Payment> payments;
    int previewed = 0;
    int cancelled = 0;

private:
    void BuildYard() {
        SceneObject::Create("Registry").AddComponent<Vexo_SceneManager>();
        SceneObject& ground = SceneObject::Create("Floor");
        ground.GetTransform().SetPosition(math::Down);
        floor = &ground.AddComponent<BoxCollider>();
        floor->size = {2000.0f, 2.0f, 2000.0f};
        gameManager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
    }

    RewardSource _reported = RewardSource::None;
};

} // namespace tolvane
