#include "content/GameLayers.h"
#include "content/city/CityPlan.h"
#include "driver/RoutePilot.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "services/traffic/Traffic.h"
#include "services/traffic/TrafficCar.h"
#include "shell/scenes/GameManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_Camera.h"

#include <map>
#include <set>

namespace tolvane {
namespace {

const QueryFilter Scenery{.layers = Layers::Bit(GameLayers::Default)};

/// The whole game in the city, with the player's car driven round downtown by a pilot.
class CityTrafficTest : public JourneyTest {
protected:
    CityTrafficTest() {
        StartInCity();
        game->Place(Pose(tour.front(), math::LookRotation(tour[1] - tour.front())));
    }

    const Camera& View() const { return *GameManager::Instance()->VexoCamera()->actualCamera; }

    bool IsInPlainView(const Vec3& position) const {
        const Vec3 roof = position + math::Up * 1.4f;
        const Vec3 onScreen = View().WorldToViewport(roof);
        return onScreen.z > 0.0f && onScreen.x > 0.0f && onScreen.x < 1.0f && onScreen.y > 0.0f && onScreen.y < 1.0f &&
               !Physics::CastLine(View().GetTransform().Position(), roof, Scenery);
    }

    static std::vector<TrafficCar*> CarsOut() {
        return Traffic::Running()->Object().GetComponentsInChildren<TrafficCar>();
    }

    // Clockwise round downtown, beside the traffic's lane: turning right, the car never crosses the traffic's path, but
    // it meets traffic at every junction on the way.
    const std::vector<Vec3> tour = CityPlan::Get().roads.Route({{-90, -180},
                                                                {-90, -90},
                                                                {-90, 0},
                                                                {-90, 90},
                                                                {-90, 180},
                                                                {0, 180},
                                                                {90, 180},
                                                                {90, 90},
                                                                {90, 0},
                                                                {90, -90},
                                                                {90, -180},
                                                                {0, -180},
                                                                {-90, -180}},
                                                               0.8f);
};

TEST_F(CityTrafficTest, InTenMinutesAroundADrivenCarNoCarLeavesTheRoadJamsOrPopsUpInView) {
    ASSERT_TRUE(Traffic::Running());
    RoutePilot pilot(tour, true);
    std::map<TrafficCar*, Vec3> lastSeenAt; // those out before the drive were seen to come
    for (TrafficCar* car : CarsOut()) {
        lastSeenAt[car] = car->body->Position();
    }
    std::map<TrafficCar*, double> lastMoved;
    std::set<TrafficCar*> knocked;
    std::size_t carsCounted = 0;
    float lastProgress = 0.0f;
    double progressedAt = Time::PreciseNow();
    int rejoins = 0;
    constexpr int Frames = 10 * 60 * 60;
    for (int frame = 0; frame < Frames; ++frame) {
        pilot.Steer(*game->Car());
        game->RunFrame();
        // Knocks wear the engine down, and may leave the car stuck: the driver has it repaired, or put back on the
        // road, as a player would.
        if (VehicleDamageReceiver& damage = *game->Car()->damageReceiver; damage.EngineHealth() < 50.0f) {
            damage.ResetAllDamage();
        }
        if (pilot.Distance() > lastProgress) {
            lastProgress = pilot.Distance();
            progressedAt = Time::PreciseNow();
        } else if (Time::PreciseNow() - progressedAt > 20.0) {
            game->Place(pilot.RejoinPose());
            progressedAt = Time::PreciseNow();
            ++rejoins;
        }
        const Vec3 player = game->Car()->GetTransform().Position();
        const double now = Time::PreciseNow();
        std::map<TrafficCar*, Vec3> out;
        for (TrafficCar* car : CarsOut()) {
            const Vec3 position = out[car] = car->body->Position();
            // The player's car may knock one off its lane, as a player would; nothing else may.
            if (car->IsLoose()) {
                if (!knocked.contains(car)) {
                    ASSERT_LT(glm::distance(position, player), 8.0f)
                        << "knocked loose with nobody near at " << position.x << ", " << position.z;
                    knocked.insert(car);
                }
                lastMoved[car] = now; // while it lies there, it is no jam
                continue;
            }
            knocked.erase(car);
            const auto ground = Physics::CastLine(position + math::Up, position + math::Down * 0.1f, Scenery);
            ASSERT_TRUE(ground && ground->collider->Name() == "Asphalt")
                << "off the road at " << position.x << ", " << position.z << " after " << now << " s";
            if (!lastSeenAt.contains(car)) {
                const float distance = glm::distance(position, player);
                ASSERT_GT(distance, 40.0f) << "appeared at " << position.x << ", " << position.z;
                ASSERT_FALSE(distance < 180.0f && IsInPlainView(position))
                    << "appeared in view at " << position.x << ", " << position.z;
            }
            if (!lastMoved.contains(car) || glm::distance(lastSeenAt[car], position) > 0.02f) {
                lastMoved[car] = now;
            }
            // Cars may wait their turn at a busy junction for a while, but not for good.
            ASSERT_LT(now - lastMoved[car], 30.0) << "stuck at " << position.x << ", " << position.z << " after " << now
                                                  << " s, with the player at " << player.x << ", " << player.z;
        }
        for (const auto& [car, position] : lastSeenAt) {
            ASSERT_FALSE(!out.contains(car) && glm::distance(position, player) < 180.0f && IsInPlainView(position))
                << "vanished in view at " << position.x << ", " << position.z;
        }
        carsCounted += out.size();
        lastSeenAt = std::move(out);
    }
    EXPECT_GT(pilot.Distance(), 4500.0f) << "The player's car was held up.";
    RecordProperty("rejoins", rejoins);
    EXPECT_GT(carsCounted / Frames, 12u) << "The streets look empty.";
}

} // namespace
} // namespace tolvane
