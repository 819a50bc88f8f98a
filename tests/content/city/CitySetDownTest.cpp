#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarTemplate.h"
#include "content/city/City.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

/// Where a car ended up a second after it was set down.
struct Landing {
    Vec3 wanted;
    Pose placed;
    Pose after;
};

std::string Where(const Vec3& position) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
}

bool IsGround(const CastHit& hit) {
    return dynamic_cast<const MeshCollider*>(hit.collider.Get()) && !hit.collider->Body();
}

/// Every level of ground over the city on a grid, decks and the road under them alike: roads, pavements, yards,
/// parks, car parks, plazas, the beach and the hills, and the floors inside buildings and under fixtures.
std::vector<Vec3> GroundPoints(float spacing) {
    std::vector<Vec3> points;
    std::array<CastHit, 16> hits;
    for (float x = -760.0f; x < 600.0f; x += spacing) {
        for (float z = -660.0f; z < 770.0f; z += spacing) {
            for (const CastHit& hit : Physics::CastRayAll({{x, 150.0f, z}, math::Down}, 160.0f, hits)) {
                if (IsGround(hit) && hit.normal.y > 0.9f) {
                    points.push_back(hit.point);
                }
            }
        }
    }
    return points;
}

class CitySetDownTest : public EngineTest {
protected:
    CitySetDownTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        BuildCity();
        frameSeconds = 0.02;
        // Every size of car, from the lowest coupe to the off-roaders.
        for (int i = 0; i < CarsAtOnce; ++i) {
            const VehicleID id = CarCatalog::All()[i % CarCatalog::All().size()].id;
            const Ref<MainVehicleBehaviour> model = Await(VehicleContainer::Instance()->LoadTemplateAsync(id));
            const Pose parked = Pose::Facing({-700.0f + 8.0f * static_cast<float>(i), 0.0f, 700.0f}, 0.0f);
            _cars.emplace_back(
                Instantiate(model->Object(), {.pose = parked, .active = true}).GetComponent<MainVehicleBehaviour>());
        }
    }

    /// Sets the cars down at the points, as many at a time as there are cars, and lets each batch settle.
    std::vector<Landing> SetDown(std::span<const Vec3> points, std::uint64_t seed) {
        Random random(seed);
        std::vector<Landing> landings;
        for (std::size_t first = 0; first < points.size(); first += _cars.size()) {
            const std::size_t count = std::min(_cars.size(), points.size() - first);
            for (std::size_t i = 0; i < count; ++i) {
                const Vec3& wanted = points[first + i];
                // Each set-down on its own: a knock that the last one took does not carry over.
                _cars[i]->damageReceiver->ResetAllDamage();
                const Pose placed = VehicleSetDown::Place(
                    *_cars[i], Pose::Facing(wanted + math::Up * 0.3f, random.Range(0.0f, 360.0f)));
                landings.push_back({wanted, placed, {}});
            }
            RunFor(SettleSeconds);
            for (std::size_t i = 0; i < count; ++i) {
                landings[first + i].after = _cars[i]->rigidbody->GetPose();
            }
        }
        return landings;
    }

    std::span<const Ref<MainVehicleBehaviour>> Cars() const { return _cars; }

    static constexpr int CarsAtOnce = 16;
    static constexpr double SettleSeconds = 1.0;

private:
    std::vector<Ref<MainVehicleBehaviour>> _cars;
};

/// On top of the ground under it, not below, and where it was put: a car that has sunk, or that fall recovery had to
/// fetch, fails. Empty when it landed well.
std::string FaultOf(const Landing& landing) {
    const QueryFilter ground{.layers = VehicleSetDown::GroundMask};
    const std::optional<CastHit> below =
        Physics::CastRay({landing.after.position + math::Up * 1.5f, math::Down}, 3.0f, ground);
    const char* fault = !below || !IsGround(*below)                                             ? "no ground under it"
                        : below->point.y - landing.after.position.y > 0.15f                     ? "under the ground"
                        : glm::distance(landing.after.position, landing.placed.position) > 3.0f ? "moved"
                        : glm::distance(math::Flat(landing.placed.position), math::Flat(landing.wanted)) > 20.0f
                            ? "far from its point"
                            : nullptr;
    return fault ? fmt::format("{}: set down for {} at {}, a second later at {}, ground {:.2f}", fault,
                               Where(landing.wanted), Where(landing.placed.position), Where(landing.after.position),
                               below ? below->point.y : 0.0f)
                 : std::string();
}

/// Inside a house, a container stack, a box in a car park, the bandstand, walls, by the petrol station, the lighthouse,
/// the quay, inside a building: each of these once swallowed a car.
constexpr std::array Solids{
    Vec3{-243.5f, 0.0f, 250.6f}, Vec3{112.5f, 0.0f, -402.8f}, Vec3{165.0f, 0.0f, -111.3f},
    Vec3{-150.2f, 0.0f, 131.5f}, Vec3{191.5f, 0.0f, -57.3f},  Vec3{78.5f, 0.0f, -214.5f},
    Vec3{136.9f, 0.0f, -114.7f}, Vec3{-61.5f, 0.0f, -656.7f}, Vec3{-109.4f, 0.0f, -157.6f},
};

TEST_F(CitySetDownTest, ACarSetDownAnywhereOnTheCityStaysOnTopOfTheGround) {
    std::vector<Vec3> points(Solids.begin(), Solids.end());
    const std::vector<Vec3> grid = GroundPoints(24.0f);
    points.insert(points.end(), grid.begin(), grid.end());
    ASSERT_GT(points.size(), 2000u);
    RecordProperty("points", static_cast<int>(points.size()));

    std::vector<std::string> faults;
    for (const Landing& landing : SetDown(points, 7)) {
        if (std::string fault = FaultOf(landing); !fault.empty()) {
            faults.push_back(std::move(fault));
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << points.size();
}

/// Where a car is set down, the game must not at once take it for sunk, or fall recovery fetches it again. On the north
/// hills a road's deck runs a few decimetres over the slope: the search for ground started between the two and found
/// the slope, and the room for the body, wholly inside the deck, touched none of the deck's faces.
TEST_F(CitySetDownTest, NoCarIsSetDownWhereItWouldBeTakenForSunk) {
    std::vector<Vec3> points;
    for (float x = -220.0f; x <= -176.0f; x += 4.0f) {
        for (float z = 452.0f; z <= 496.0f; z += 4.0f) {
            points.push_back({x, 0.0f, z});
        }
    }
    Random random(5);
    std::vector<std::string> faults;
    for (const Ref<MainVehicleBehaviour>& car : Cars()) {
        for (const Vec3& point : points) {
            const Pose placed =
                VehicleSetDown::Place(*car, Pose::Facing(point + math::Up * 0.3f, random.Range(0.0f, 360.0f)));
            if (VehicleSetDown::IsUnderGround(*car->rigidbody)) {
                faults.push_back(fmt::format("{} for {}", Where(placed.position), Where(point)));
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << points.size() * Cars().size();
}

/// Whatever puts a car into a solid by other means, the solid pushes it out sideways or up, never down through the
/// ground under it.
TEST_F(CitySetDownTest, ASolidThatACarIsPutIntoPushesItOutAboveTheGround) {
    const Ref<MainVehicleBehaviour> model =
        Await(VehicleContainer::Instance()->LoadTemplateAsync(CarCatalog::All().front().id));
    for (const Vec3& point : Solids) {
        SCOPED_TRACE(Where(point));
        MainVehicleBehaviour& car =
            *Instantiate(model->Object(), {.pose = Pose::Facing(point + math::Up * 0.3f, 30.0f), .active = true})
                 .GetComponent<MainVehicleBehaviour>();
        RunFor(0.5);
        EXPECT_GT(car.rigidbody->Position().y, -0.15f);
        car.Object().DestroyNow();
    }
}

} // namespace
} // namespace tolvane
