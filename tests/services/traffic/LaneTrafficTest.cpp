/*
 * Runs the traffic in the whole city with physics and checks it from the player's side: cars stay
 * on the asphalt, come and go out of sight, and find their lane again after a blow. The fixture
 * hands the player to the traffic, but no car appears until a test calls Start with the camera's
 * transform. The collision tests share one course: StopACar makes a car queue behind the player,
 * Ram hits it from the left, and the two recovery tests then clear the ram and the player out of
 * its way.
 */
#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "services/traffic/Traffic.h"
#include "services/traffic/TrafficCar.h"
#include "support/EngineTest.h"

#include <map>

namespace tolvane {
namespace {

// Sight and ground checks hit the default layer alone, so an object on another layer, such as the
// ram, neither hides a car nor passes for road.
const QueryFilter Scenery{.layers = Layers::Bit(GameLayers::Default)};

/// The real city, with a player that has a camera behind it but no body.
class LaneTrafficTest : public EngineTest {
protected:
    LaneTrafficTest() {
        GameLayers::Configure();
        player.SetPose(CityPlan::Get().spawn.ToPose());
        traffic.Follow(player);
    }

    std::vector<TrafficCar*> CarsOut() const { return traffic.Object().GetComponentsInChildren<TrafficCar>(); }

    bool IsInPlainView(const Vec3& position) const {
        // The test aims at a point 1.4 m above the car's position, so a car with only its lower
        // part hidden counts as seen. Height on the screen isn't checked, which errs towards
        // calling a car visible.
        const Vec3 roof = position + math::Up * 1.4f;
        const Vec3 onScreen = camera.WorldToViewport(roof);
        return onScreen.z > 0.0f && onScreen.x > 0.0f && onScreen.x < 1.0f &&
               !Physics::CastLine(camera.GetTransform().Position(), roof, Scenery);
    }

    /// Parks the player in a lane and waits until a car stands behind it.
    TrafficCar& StopACar() {
        // The player faces along the lane, so cars come up from behind; the camera is turned round
        // to look at them.
        player.SetPose({{RoadNetwork::LaneOffset, 0.0f, -30.0f}});
        camera.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        traffic.Start(camera.GetTransform());
        TrafficCar* stopped = nullptr;
        EXPECT_TRUE(RunUntil(
            [&] {
                for (TrafficCar* car : CarsOut()) {
                    const bool isBehind =
                        glm::distance(car->body->Position(), player.TransformPoint({0, 0, -11.0f})) < 2.0f;
                    stopped = isBehind && glm::length(car->body->Velocity()) < 0.05f ? car : stopped;
                }
                return stopped != nullptr;
            },
            600.0));
        return *Ref(stopped);
    }

    /// Throws a car's weight at the middle of its left side. Returns what was thrown.
    static RigidBody& Ram(const TrafficCar& car, float speed) {
        SceneObject& object = SceneObject::Create("Ram");
        object.SetLayer(GameLayers::Vehicle);
        // The stopped car faces +z, so its left side is towards -x and the ram flies along +x.
        // Without gravity it doesn't drop onto the road before it hits.
        object.GetTransform().SetPosition(car.body->Position() + Vec3(-2.5f, 0.7f, 0.0f));
        object.AddComponent<BoxCollider>().size = {2.0f, 0.7f, 2.0f};
        RigidBody& body = object.AddComponent<RigidBody>();
        body.mass = 1500.0f;
        body.useGravity = false;
        body.SetVelocity(math::Right * speed);
        return body;
    }

    Traffic& traffic = *BuildCity().traffic;
    Transform& player = SceneObject::Create("Player").GetTransform();
    // As a child of the player, the camera follows each move and turn. It is declared after the
    // player because members are initialised in that order.
    Camera& camera = player.Object().AddChild("Camera", {0.0f, 2.2f, -6.0f}).AddComponent<Camera>();
};

TEST_F(LaneTrafficTest, InTenMinutesOfDrivingNoCarLeavesTheRoadJamsOrPopsUpInView) {
    // Through downtown, over the ring and along the hill road, beside the traffic's lane.
    const std::vector<Vec3> tour =
        CityPlan::Get().roads.Route({{0, -180}, {0, -90},  {0, 0},      {90, 0},     {90, 90},   {0, 90},   {0, 180},
                                     {0, 270},  {0, 360},  {-180, 270}, {-180, 180}, {-90, 180}, {-90, 90}, {-90, 0},
                                     {-180, 0}, {-270, 0}, {-360, 0},   {0, -360},   {0, -270},  {0, -180}},
                                    0.8f);
    // 6000 frames of 0.1 s make the ten minutes.
    frameSeconds = 0.1;
    traffic.Start(camera.GetTransform());
    std::size_t next = 0;
    player.SetPosition(tour.front());
    std::map<TrafficCar*, Vec3> lastSeenAt;
    std::map<TrafficCar*, float> lastMoved;
    std::size_t carsCounted = 0;
    int carsInView = 0;
    constexpr int Frames = 6000;
    for (int frame = 0; frame < Frames; ++frame) {
        RunFrames();
        std::map<TrafficCar*, Vec3> out;
        for (TrafficCar* car : CarsOut()) {
            const Vec3 position = out[car] = car->body->Position();
            const float distance = glm::distance(position, player.Position());
            // The ray runs from 1 m above the car's position to 0.1 m below it, so the first
            // scenery it meets has to be the road itself.
            const auto ground = Physics::CastLine(position + math::Up, position + math::Down * 0.1f, Scenery);
            ASSERT_TRUE(ground && ground->collider->Name() == "Asphalt" && !car->IsLoose())
                << position.x << ", " << position.z;
            if (!lastSeenAt.contains(car)) {
                // A car that wasn't out in the last frame has just appeared: it may never do so
                // within 40 m, and within 180 m only where the player can't see it.
                ASSERT_GT(distance, 40.0f);
                ASSERT_FALSE(distance < 180.0f && IsInPlainView(position)) << position.x << ", " << position.z;
            }
            // Moving over 2 cm in a frame, or 0.2 m/s, restarts the car's clock, and so does
            // reappearing. A car that stays slower for 18 s counts as jammed.
            if (!lastSeenAt.contains(car) || glm::distance(lastSeenAt[car], position) > 0.02f) {
                lastMoved[car] = Time::Now();
            }
            ASSERT_LT(Time::Now() - lastMoved[car], 18.0f) << position.x << ", " << position.z;
            carsInView += frame % 10 == 0 && distance < 150.0f && IsInPlainView(position) ? 1 : 0;
        }
        // Cars missing from this frame are judged by where they were last seen, since they no
        // longer have a place on the road.
        for (const auto& [car, position] : lastSeenAt) {
            ASSERT_FALSE(!out.contains(car) && glm::distance(position, player.Position()) < 180.0f &&
                         IsInPlainView(position));
        }
        carsCounted += out.size();
        lastSeenAt = std::move(out);

        // Points within 8 m are passed over, which also keeps the target far enough away to give a
        // direction to look in. The index wraps, so the tour repeats.
        while (glm::distance(tour[next], player.Position()) < 8.0f) {
            next = (next + 1) % tour.size();
        }
        // At most 6 degrees and 2 m a frame come to 60 degrees and 20 m a second.
        const Quat heading =
            math::RotateTowards(player.Rotation(), math::LookRotation(tour[next] - player.Position()), 6.0f);
        player.SetPose({math::MoveTowards(player.Position(), tour[next], 2.0f), heading});
    }
    // The division drops the remainder, so this asks for an average of at least 15 cars.
    EXPECT_GT(carsCounted / Frames, 14u);
    // Views are counted in every tenth frame, 600 in all, so more than 600 sightings mean over one
    // car in view on average.
    EXPECT_GT(carsInView, Frames / 10) << "The streets look empty.";
}

TEST_F(LaneTrafficTest, AHardBlowShovesACarAsideInsteadOfStoppingTheOtherDead) {
    TrafficCar& car = StopACar();
    const Vec3 before = car.body->Position();
    const RigidBody& ram = Ram(car, 16.0f);
    RunFor(0.2);
    EXPECT_TRUE(car.IsLoose());
    // The ram must keep some of its 16 m/s, as it wouldn't against an immovable car.
    EXPECT_GT(ram.Velocity().x, 3.0f);
    RunFor(2.0);
    EXPECT_GT(car.body->Position().x - before.x, 2.5f);
    EXPECT_GT(car.body->Position().y, -0.1f);
}

TEST_F(LaneTrafficTest, ANudgedCarFindsItsLaneAgainAndDrivesOn) {
    TrafficCar& car = StopACar();
    const RigidBody& ram = Ram(car, 6.0f);
    ASSERT_TRUE(RunUntil([&] { return car.IsLoose(); }, 1.0));
    RunFor(0.5);
    ram.Object().Destroy();
    // The player leaves the lane too, or the car would go on queuing behind it.
    player.SetPosition({-9.0f, 0.0f, -25.0f});
    ASSERT_TRUE(RunUntil([&] { return !car.IsLoose(); }, 10.0));
    // Still 0.2 m off the lane when it stops being loose, the car has to steer back instead of
    // being snapped into place.
    EXPECT_GT(car.body->Position().x, RoadNetwork::LaneOffset + 0.2f);
    ASSERT_TRUE(RunUntil([&] { return car.body->Position().z > -21.0f; }, 20.0));
    EXPECT_NEAR(car.body->Position().x, RoadNetwork::LaneOffset, 0.15f);
}

/// A blow at speed throws a car across the street and round; once it stands, it drives back onto its lane.
TEST_F(LaneTrafficTest, ACarKnockedFarOffItsLaneDrivesBackOntoIt) {
    TrafficCar& car = StopACar();
    const RigidBody& ram = Ram(car, 6.0f);
    ASSERT_TRUE(RunUntil([&] { return car.IsLoose(); }, 1.0));
    ram.Object().Destroy();
    const Vec3 thrown{RoadNetwork::LaneOffset + 12.0f, 0.0f, car.body->Position().z};
    // The ram only serves to make the car loose. Teleporting it 12 m aside, turned by 60 degrees
    // and at rest, gives the same start each time.
    car.body->Teleport(Pose::Facing(thrown, 60.0f));
    car.body->SetVelocity(math::Zero);
    player.SetPosition({-9.0f, 0.0f, -25.0f});
    ASSERT_TRUE(RunUntil([&] { return !car.IsLoose(); }, 10.0));
    ASSERT_TRUE(RunUntil([&] { return std::abs(car.body->Position().x - RoadNetwork::LaneOffset) < 0.3f; }, 30.0))
        << car.body->Position().x;
    EXPECT_LT(car.body->Position().z - thrown.z, 60.0f) << "it turned back within a few car lengths";
    EXPECT_LT(math::Angle(car.body->GetPose().Forward(), math::Forward), 10.0f);
}

TEST_F(LaneTrafficTest, RunsOnlyOnceStartedAndCanBeClearedAndBroughtBack) {
    RunFor(1.0);
    EXPECT_EQ(Traffic::Running(), nullptr);
    EXPECT_TRUE(CarsOut().empty());

    traffic.Start(camera.GetTransform());
    EXPECT_EQ(Traffic::Running(), &traffic);
    ASSERT_TRUE(RunUntil([&] { return std::ssize(CarsOut()) == traffic.carCount; }, 10.0));

    // The density goes to 0 before the clearing, so the 3 s that follow must bring no car back.
    traffic.SetDensity(0);
    traffic.ClearArea(math::Zero, 1e7f);
    EXPECT_TRUE(CarsOut().empty());
    RunFor(3.0);
    EXPECT_TRUE(CarsOut().empty());

    traffic.SetDensity(5);
    RunFor(5.0);
    // Four will do as well, as one car may still be off the road after 5 s.
    EXPECT_THAT(CarsOut().size(), testing::AnyOf(4u, 5u));

    // Running must not go on pointing at a destroyed object. The fixture's own reference is dead
    // from here on.
    traffic.Object().DestroyNow();
    EXPECT_EQ(Traffic::Running(), nullptr);
}

} // namespace
} // namespace tolvane
