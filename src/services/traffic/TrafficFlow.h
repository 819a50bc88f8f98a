#pragma once

#include "engine/math/Pose.h"
#include "engine/math/Random.h"
#include "services/traffic/LaneGraph.h"
#include "services/traffic/TrafficOptions.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tolvane {

/// The drivers of the ambient cars: who is where on the lane graph, how fast they go and whose turn it is.
///
/// It is arithmetic only, with no objects and no physics; LaneTraffic gives each of its cars a body. A junction is
/// shared first come, first served: a car asks for its crossing as it approaches, and stops at the line until nobody
/// who holds a conflicting crossing, or asked for one earlier, is left.
class TrafficFlow {
public:
    enum class State {
        Pooled,
        Driving,
        Loose, // knocked off its lane; its pose is given from outside
    };

    struct Car {
        State state = State::Pooled;
        Pose pose;
        float speed = 0.0f;        // m/s
        float standingFor = 0.0f;  // s
        std::array<int, 3> path{}; // the lane that it is on and the next two
        float distance = 0.0f;     // m along the first
        float targetSpeed = 0.0f;  // m/s
        float pace = 1.0f;         // this driver's share of the speed limit

        int crossing = -1;      // the one asked for or held
        bool mayCross = false;  // it is held
        std::uint64_t turn = 0; // when it was asked for

        Vec3 stray;            // how far off its lane a knock has left it; fades as it drives on
        float strayYaw = 0.0f; // degrees
    };

    /// What the traffic is arranged around.
    struct Player {
        Pose pose;
        Vec3 velocity;
    };

    /// Whether a car standing at that point would be seen.
    using SightTest = std::function<bool(const Vec3&)>;

    TrafficFlow(std::shared_ptr<const LaneGraph> lanes, int capacity, const TrafficOptions& options, SightTest isSeen,
                std::uint64_t seed);

    /// How many cars to keep on the road, at most the capacity. Surplus cars leave when they are out of sight.
    void SetDensity(int cars) { _density = cars; }
    void ClearArea(const Vec3& center, float radius);
    /// At most one car is taken back or sent out in a step, so that its owner sees every change of state.
    void Step(float deltaTime, const Player& player);

    /// Takes a car off its lane, or says where a loose one has got to. The others treat it as an obstacle.
    void SetLoose(int index, const Pose& pose);
    /// Lets a loose car drive on, if it stands upright: from near its lane and roughly the right way round straight
    /// on, and from further off or turned round back to the nearest lane that it roughly faces.
    bool TryRejoin(int index);

    std::span<const Car> Cars() const { return _cars; }
    int CarsOnRoad() const;

private:
    /// The nearest thing in a car's way.
    struct Ahead {
        float distance = math::Infinity;
        float speed = 0.0f;
    };

    void Populate();
    bool ShouldLeave(const Car& car) const;
    void TrySendOut(Car& car);
    void PutOnLane(Car& car, int lane, float distance);
    int PickNext(int lane);

    void Think(Car& car);
    Ahead CarAhead(const Car& car) const;
    Ahead ObstacleAhead(const Car& car) const;
    Ahead FindOnPath(const Car& car, const Pose& obstacle, const Vec3& velocity) const;
    void NegotiateCrossing(Car& car, float obstacleDistance);
    bool IsFirstInLine(const Car& car) const;
    bool HasRoomBeyond(const Car& car) const;
    bool MustGiveWay(const Car& car) const;
    float SpeedLimit(const Car& car) const;
    float SafeSpeed(const Ahead& ahead, float gap) const;
    float LaneLeft(const Car& car) const { return _lanes->Length(car.path[0]) - car.distance; }

    bool IsTaken(int lane, float distance) const;
    /// Whether a car that far along the lane stands a car's length short of its line, or more.
    bool HasRoomToRejoin(int lane, float distance) const;
    /// The road lane nearest to the pose, with turning counted as distance; -1 when none is near enough.
    int FarLane(const Pose& pose) const;
    static float ApproachYaw(const Car& car, const Vec3& direction);

    void Drive(Car& car, float deltaTime);
    void UpdatePose(Car& car) const;

    std::shared_ptr<const LaneGraph> _lanes;
    TrafficOptions _options;
    SightTest _isSeen;
    Random _random;
    std::vector<Car> _cars;
    Player _player;
    int _density;
    std::uint64_t _steps = 0;
    std::uint64_t _turns = 0;
};

} // namespace tolvane
