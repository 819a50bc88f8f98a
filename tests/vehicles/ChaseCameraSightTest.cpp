#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/VehicleResources.h"
#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "content/effects/CarEffects.h"
#include "content/effects/VehicleEffects.h"
#include "content/scenes/VehicleCameraRig.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "support/DrawnScenery.h"
#include "support/EngineTest.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

/// Every car in the real city, followed by the game's chase camera where something could come between the two. What
/// the player sees is judged from the camera: by lines of sight to points all through the car's body, against every
/// triangle drawn around it, so that what has no collider counts too.
class ChaseCameraSightTest : public EngineTest {
protected:
    static constexpr double LongestBlindSpell = 0.2; // s
    /// Below this share of its points seen, the car counts as hidden.
    static constexpr float SeenEnough = 0.5f;

    /// From `start` at rest, the car stands for a while and then is driven with the keys held, from `speed`.
    struct Run {
        std::string name;
        Pose start;
        float speed = 0.0f; // m/s, along the car's heading
        std::vector<std::string> keys;
        double seconds = 4.0; // after standing
        double standSeconds = 0.0;
    };

    ChaseCameraSightTest() {
        GameLayers::Configure();
        VehicleResources::RegisterPhysics();
        VehicleEffects::Register();
        Scene::Register("City", [] {
            std::vector<Scene::Step> steps = CitySteps(std::make_shared<City>());
            steps.emplace_back([] {
                SceneObject::Create("Registry").AddComponent<Vexo_SceneManager>();
                BuildVehicleCameraRig();
            });
            return steps;
        });
        Scene::Load("City");
        RunFrames(2);
        rig = Vexo_Camera::Instance();
    }

    /// Every car through every run; a failure names both.
    void DriveEveryCar(const std::vector<Run>& runs) {
        for (const CarSpec& spec : CarCatalog::All()) {
            SceneObject& root = SpawnCar(spec, runs.front().start);
            for (const Run& run : runs) {
                const auto [longestHidden, fewestSeen] = Drive(spec, run);
                EXPECT_LE(longestHidden, LongestBlindSpell)
                    << spec.displayName << ", " << run.name << ": out of sight for " << longestHidden << " s; at worst "
                    << fewestSeen << " of the car seen";
            }
            root.DestroyNow();
            RunFrames();
        }
    }

    static const RoadPoint SouthRingAt(float distance) {
        const std::vector<Road>& roads = CityPlan::Get().roads.Roads();
        const auto ring = std::ranges::find(roads, std::string("South Ring"), &Road::name);
        EXPECT_NE(ring, roads.end());
        return ring->At(distance);
    }

    static const Fixture& First(Fixture::Kind kind) {
        const std::vector<Fixture>& fixtures = CityPlan::Get().fixtures;
        return *std::ranges::find(fixtures, kind, &Fixture::kind);
    }

    Ref<Vexo_Camera> rig;
    Ref<Vexo_CarControllerV4> car;

    SceneObject& SpawnCar(const CarSpec& spec, const Pose& pose) {
        SceneObject& root = SceneObject::Create("Car", false);
        const CarChassis chassis = CarChassis::Build(root, spec);
        const CarParts parts = DressCar(root, chassis.wheelModels, spec);
        AddCarEffects(chassis.controller, spec, parts);
        root.GetTransform().SetPose(pose);
        root.SetActive(true);
        car = chassis.controller;
        RunFor(3.5); // the camera fits itself to the car
        return root;
    }

    /// The share of the picture that something drawn within `reach` of the eye fills: at arm's length even a post
    /// covers much of the screen, as one dark flat shape.
    float CloseShare(const DrawnScenery& scenery, float reach) const {
        const Camera& camera = *rig->actualCamera;
        const Vec3 eye = camera.GetTransform().Position();
        constexpr int Grid = 12;
        int covered = 0;
        for (int row = 0; row < Grid; ++row) {
            for (int column = 0; column < Grid; ++column) {
                const Vec2 at{(column + 0.5f) / Grid, (row + 0.5f) / Grid};
                const Vec3 onPlane = camera.ViewportToWorld(Vec3(at, camera.nearClip));
                covered += scenery.Blocks(eye, eye + math::Normalized(onPlane - eye) * reach) ? 1 : 0;
            }
        }
        return static_cast<float>(covered) / (Grid * Grid);
    }

    static constexpr float BoxMargin = 0.2f; // m around the car's box

    /// The longest spell in seconds that the car was out of sight, and the smallest share of it seen in any frame.
    std::pair<double, float> Drive(const CarSpec& spec, const Run& run) {
        Vexo_SceneManager::Instance()->Transport(run.start.position, run.start.rotation);
        RunFor(1.0); // settled, with the camera swung round behind it
        const DrawnScenery scenery(Bounds::FromCenter(run.start.position, Vec3(160.0f, 60.0f, 160.0f)), &car->Object());
        double longest = 0.0;
        double hidden = 0.0;
        float fewest = 1.0f;
        const auto watch = [&](double seconds) {
            for (double time = 0.0; time < seconds; time += frameSeconds) {
                RunFrames();
                const float seen = SeenShare(spec, scenery);
                fewest = std::min(fewest, seen);
                hidden = seen < SeenEnough ? hidden + frameSeconds : 0.0;
                longest = std::max(longest, hidden);
            }
        };
        watch(run.standSeconds);
        car->Rigid().SetVelocity(run.start.Forward() * run.speed);
        for (const std::string& key : run.keys) {
            InputFeed::Key(key, true);
        }
        watch(run.seconds);
        for (const std::string& key : run.keys) {
            InputFeed::Key(key, false);
        }
        return {longest, fewest};
    }

protected:
    /// The share of points through the car's body that the eye has a clear line to. None when the near plane cuts
    /// into the car or into something drawn, whose inside then fills part of the screen.
    float SeenShare(const CarSpec& spec, const DrawnScenery& scenery) const {
        const CarDimensions& size = spec.dimensions;
        const Bounds box{{-size.width / 2.0f - BoxMargin, -BoxMargin, size.TailZ() - BoxMargin},
                         {size.width / 2.0f + BoxMargin, size.height + BoxMargin, size.NoseZ() + BoxMargin}};
        const Transform& body = car->GetTransform();
        const auto inCar = [&](const Vec3& point) {
            const Vec3 local = body.InverseTransformPoint(point);
            return glm::all(glm::greaterThan(local, box.min + BoxMargin)) &&
                   glm::all(glm::lessThan(local, box.max - BoxMargin));
        };
        const Camera& camera = *rig->actualCamera;
        const Vec3 eye = camera.GetTransform().Position();
        for (const Vec2& corner : {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f)}) {
            const Vec3 onPlane = camera.ViewportToWorld(Vec3(corner, camera.nearClip));
            if (inCar(onPlane) || scenery.Blocks(eye, onPlane)) {
                return 0.0f;
            }
        }
        const Vec3 eyeInCar = body.InverseTransformPoint(eye);
        int seen = 0;
        int all = 0;
        for (const float x : {-0.35f, 0.0f, 0.35f}) {
            for (const float y : {0.4f, 0.65f, 0.85f}) {
                for (const float z : {0.15f, 0.5f, 0.85f}) {
                    // Only up to where the line reaches the car's box: what the car itself stands in, a bush or a
                    // kerb, is not the camera's doing.
                    const Vec3 point{x * size.width, y * size.height, math::Lerp(size.TailZ(), size.NoseZ(), z)};
                    const Vec3 reached = eyeInCar + (point - eyeInCar) * EntryInto(box, eyeInCar, point);
                    seen += scenery.Blocks(eye, body.TransformPoint(reached)) ? 0 : 1;
                    ++all;
                }
            }
        }
        return static_cast<float>(seen) / static_cast<float>(all);
    }

    /// The share of the way from `from` to `to`, which lies in the box, at which the way enters the box.
    static float EntryInto(const Bounds& box, const Vec3& from, const Vec3& to) {
        float entry = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float along = to[axis] - from[axis];
            if (std::abs(along) > 1e-6f) {
                entry = std::max(entry, ((along > 0.0f ? box.min[axis] : box.max[axis]) - from[axis]) / along);
            }
        }
        return std::clamp(entry, 0.0f, 1.0f);
    }
};

TEST_F(ChaseCameraSightTest, TheRingsBarriersNeverHideTheCar) {
    const RoadPoint straight = SouthRingAt(100.0f);
    const RoadPoint beforeTheBend = SouthRingAt(215.0f);
    const float lane = straight.halfWidth - 4.0f; // m from the middle, 3.5 m from a barrier's foot
    DriveEveryCar({
        {"scraping the inner barrier", Pose::Facing(straight.Across(lane), straight.Yaw() + 12.0f), 20.0f, {"w"}},
        {"scraping the outer barrier", Pose::Facing(straight.Across(-lane), straight.Yaw() - 12.0f), 20.0f, {"w"}},
        {"straight on into the outer barrier of the bend",
         Pose::Facing(beforeTheBend.Across(-lane), beforeTheBend.Yaw()),
         25.0f,
         {"w"},
         5.0},
        {"standing with its back to the barrier",
         Pose::Facing(straight.Across(lane + 1.0f), straight.Yaw() - 90.0f),
         0.0f,
         {},
         2.0},
    });
}

TEST_F(ChaseCameraSightTest, TreesAndBushesNeverHideTheCar) {
    std::vector<Run> runs;
    // A blossom tree is a leafy tree in other colours.
    for (const auto& [kind, name] : {std::pair{Fixture::Kind::LeafyTree, "a leafy tree"},
                                     {Fixture::Kind::Conifer, "a conifer"},
                                     {Fixture::Kind::Palm, "a palm"},
                                     {Fixture::Kind::Bush, "a bush"}}) {
        // With the tree just behind it, where the camera would be; then off.
        const Fixture& tree = First(kind);
        for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const Pose away = Pose::Facing(tree.position + math::Up * 0.2f, tree.yaw + heading);
            runs.push_back({fmt::format("driving off from {}, heading {}", name, heading),
                            Pose::Facing(away.position + away.Forward() * 3.5f, tree.yaw + heading),
                            0.0f,
                            {"w"},
                            2.0,
                            1.0});
        }
    }
    DriveEveryCar(runs);
}

/// Leaves are soft: a car drives through a bush, and the camera that follows must not end up in it.
TEST_F(ChaseCameraSightTest, ACarThatDrivesThroughABushLeavesTheCameraOutsideIt) {
    const Fixture& bush = First(Fixture::Kind::Bush);
    const QueryFilter leaves{.layers = Layers::Bit(GameLayers::Foliage), .triggers = true};
    for (const CarSpec& spec : CarCatalog::All()) {
        SceneObject& root = SpawnCar(spec, Pose::Facing(bush.position + math::Back * 15.0f, 0.0f));
        for (const float heading : {0.0f, 90.0f, 200.0f}) {
            for (const float speed : {3.0f, 8.0f}) {
                const Pose through = Pose::Facing(bush.position + math::Up * 0.2f, heading);
                const Pose start = Pose::Facing(through.position - through.Forward() * 12.0f, heading);
                Vexo_SceneManager::Instance()->Transport(start.position, start.rotation);
                RunFor(1.0);
                car->Rigid().SetVelocity(start.Forward() * speed);
                double inLeaves = 0.0;
                for (double time = 0.0; time < 30.0 / speed; time += frameSeconds) {
                    RunFrames();
                    const Vec3 eye = rig->actualCamera->GetTransform().Position();
                    inLeaves += Physics::OverlapsCapsule(eye, eye, 0.05f, leaves) ? frameSeconds : 0.0;
                }
                EXPECT_EQ(inLeaves, 0.0) << spec.displayName << ", heading " << heading << " at " << speed << " m/s";
            }
        }
        root.DestroyNow();
        RunFrames();
    }
}

TEST_F(ChaseCameraSightTest, AWallThatTheCarCrashedIntoNeverHidesIt) {
    // The warehouse on the harbour's yard, whose south wall stands at z = -474 on level concrete.
    DriveEveryCar({
        {"head on", Pose::Facing({367.0f, 0.0f, -500.0f}, 0.0f), 22.0f, {"w"}, 5.0},
        {"at an angle", Pose::Facing({350.0f, 0.0f, -495.0f}, 40.0f), 22.0f, {"w"}, 5.0},
        {"reversing", Pose::Facing({367.0f, 0.0f, -485.0f}, 180.0f), -10.0f, {"s"}, 4.0},
        {"reversing at an angle", Pose::Facing({360.0f, 0.0f, -485.0f}, 220.0f), -10.0f, {"s"}, 4.0},
        {"standing with its back to it at an angle", Pose::Facing({367.0f, 0.0f, -477.0f}, 215.0f), 0.0f, {}, 2.0},
    });
}

/// After a crash the car comes to rest anywhere along the pavement, with the camera behind it beside a lamp post or a
/// sign: on the ring's barriers, and a stop sign whose plate stands level with a tall car's camera. Nothing at arm's
/// length may fill the picture, nor come between the camera and the car.
TEST_F(ChaseCameraSightTest, APostBehindTheCarNeverFillsThePicture) {
    constexpr float Reach = 1.2f;        // m from the eye
    constexpr float MostCovered = 0.15f; // of the picture
    for (const Fixture::Kind kind : {Fixture::Kind::StreetLamp, Fixture::Kind::StopSign}) {
        const Fixture& post = First(kind);
        const std::string name = kind == Fixture::Kind::StreetLamp ? "a lamp" : "a stop sign";
        for (const CarSpec& spec : CarCatalog::All()) {
            const float heading = post.yaw + 90.0f;
            SceneObject& root =
                SpawnCar(spec, Pose::Facing(post.position + math::Up * 0.3f + math::Forward * 8.0f, heading));
            for (const float back : {1.5f, 3.0f, 4.5f, 5.5f, 6.5f}) {
                for (const float across : {-1.2f, -0.8f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.8f, 1.2f}) {
                    const Pose facing = Pose::Facing(post.position, heading);
                    const Vec3 at = post.position + facing.Forward() * back + facing.Right() * across + math::Up * 0.3f;
                    Vexo_SceneManager::Instance()->Transport(at, facing.rotation);
                    RunFor(1.5);
                    const DrawnScenery scenery(Bounds::FromCenter(at, Vec3(40.0f, 30.0f, 40.0f)), &car->Object());
                    const float covered = CloseShare(scenery, Reach);
                    const float seen = SeenShare(spec, scenery);
                    EXPECT_LE(covered, MostCovered)
                        << spec.displayName << ", " << back << " m ahead of " << name << ", " << across
                        << " m across: " << covered << " of the picture at arm's length";
                    EXPECT_GE(seen, SeenEnough) << spec.displayName << ", " << back << " m ahead of " << name << ", "
                                                << across << " m across: " << seen << " of the car seen";
                }
            }
            root.DestroyNow();
            RunFrames();
        }
    }
}

} // namespace
} // namespace tolvane
