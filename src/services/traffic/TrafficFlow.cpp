#include "services/traffic/TrafficFlow.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr int StepsPerThought = 5; // drivers take turns to think; they all move in every step
constexpr int SpawnTries = 100;
constexpr float SpawnSpacing = 30.0f;     // m from every other car
constexpr float StandingSpeed = 0.3f;     // m/s
constexpr float AskingMargin = 12.0f;     // m before a car would have to brake for the line
constexpr float ReleaseDistance = 4.0f;   // m past the junction
constexpr float ObstacleReach = 2.5f;     // m from an obstacle's axis to a lane's centre
constexpr float ObstacleAxis = 1.4f;      // m, half of that axis
constexpr float ObstacleProbeStep = 2.0f; // m
constexpr float RejoinDistance = 5.0f;    // m
constexpr float RejoinAngle = 55.0f;      // degrees
constexpr float StrayFade = 0.16f;        // share of a car's stray that it loses in a metre
constexpr float StrayApproach = 0.35f;    // m of stray, at most, that a car loses in a metre: about 19 degrees
constexpr float FarLaneReach = 40.0f;     // m from a lane that a car knocked off it still goes back from
constexpr float FarLaneAngle = 120.0f;    // degrees of turn, at most, onto it
constexpr float FarLaneMetresPerDegree = 0.1f;

void GiveUpCrossing(TrafficFlow::Car& car) {
    car.crossing = -1;
    car.mayCross = false;
}

} // namespace

TrafficFlow::TrafficFlow(std::shared_ptr<const LaneGraph> lanes, int capacity, const TrafficOptions& options,
                         SightTest isSeen, std::uint64_t seed)
    : _lanes(std::move(lanes)),
      _options(options),
      _isSeen(std::move(isSeen)),
      _random(seed),
      _cars(_lanes->Waypoints().empty() ? 0 : std::max(capacity, 0)),
      _density(capacity) {}

void TrafficFlow::ClearArea(const Vec3& center, float radius) {
    for (Car& car : _cars) {
        if (glm::distance(car.pose.position, center) <= radius) {
            car = {};
        }
    }
}

void TrafficFlow::Step(float deltaTime, const Player& player) {
    if (_cars.empty()) {
        return;
    }
    _player = player;
    ++_steps;
    Populate();
    for (std::size_t i = 0; i < _cars.size(); ++i) {
        Car& car = _cars[i];
        if (car.state == State::Driving) {
            if ((_steps + i) % StepsPerThought == 0) {
                Think(car);
            }
            Drive(car, deltaTime);
        }
        car.standingFor = car.speed < StandingSpeed ? car.standingFor + deltaTime : 0.0f;
    }
}

void TrafficFlow::SetLoose(int index, const Pose& pose) {
    Car& car = _cars[index];
    car.state = State::Loose;
    car.pose = pose;
    car.speed = 0.0f;
    GiveUpCrossing(car);
}

bool TrafficFlow::TryRejoin(int index) {
    Car& car = _cars[index];
    if (car.pose.Up().y < 0.95f) {
        return false;
    }
    const auto tryLane = [&](int lane, bool isNearEnough) {
        const float distance = _lanes->Project(lane, car.pose.position);
        const LaneGraph::Point point = _lanes->PointAt(lane, distance);
        const Vec3 stray = car.pose.position - point.position;
        const float strayYaw = math::DeltaAngle(math::Yaw(point.direction), math::Yaw(car.pose.Forward()));
        const bool isNear = isNearEnough || (glm::length(stray) < RejoinDistance && std::abs(strayYaw) < RejoinAngle);
        if (!isNear || IsTaken(lane, distance) || (*_lanes)[lane].IsCrossing() || !HasRoomToRejoin(lane, distance)) {
            return false;
        }
        PutOnLane(car, lane, distance);
        car.stray = stray;
        // It turns onto the way back at once, so that the heading keeps going on from where it stands.
        car.strayYaw = strayYaw - ApproachYaw(car, point.direction);
        return true;
    };
    if (std::ranges::any_of(car.path, [&](int lane) { return tryLane(lane, false); })) {
        return true;
    }
    // Knocked further than that, or turned round: back to the nearest lane that it roughly faces, however far.
    const int lane = FarLane(car.pose);
    return lane >= 0 && tryLane(lane, true);
}

bool TrafficFlow::HasRoomToRejoin(int lane, float distance) const {
    // At its line a car waits for its turn, and one knocked off its lane would wait beside it, in the junction, where
    // the cars that cross don't look for it.
    return _lanes->Length(lane) - _options.stopLine - distance >= _options.queueGap;
}

bool TrafficFlow::IsTaken(int lane, float distance) const {
    return std::ranges::any_of(_cars, [&](const Car& other) {
        return other.state == State::Driving && other.path[0] == lane &&
               std::abs(other.distance - distance) < _options.queueGap + other.speed;
    });
}

int TrafficFlow::FarLane(const Pose& pose) const {
    int best = -1;
    float bestScore = math::Infinity;
    for (int lane = 0; lane < std::ssize(_lanes->Lanes()); ++lane) {
        if ((*_lanes)[lane].IsCrossing()) {
            continue;
        }
        const float along = _lanes->Project(lane, pose.position);
        const LaneGraph::Point point = _lanes->PointAt(lane, along);
        const float offset = glm::distance(point.position, pose.position);
        const float turn = std::abs(math::DeltaAngle(math::Yaw(point.direction), math::Yaw(pose.Forward())));
        const float score = offset + turn * FarLaneMetresPerDegree;
        if (offset < FarLaneReach && turn < FarLaneAngle && score < bestScore && HasRoomToRejoin(lane, along)) {
            best = lane;
            bestScore = score;
        }
    }
    return best;
}

/// Degrees off the lane's heading that the way back to it runs at, where the car stands now.
float TrafficFlow::ApproachYaw(const Car& car, const Vec3& direction) {
    const Vec3 across = glm::cross(math::Up, direction); // to the lane's right
    const float length = glm::length(car.stray);
    if (length < 1e-3f) {
        return 0.0f;
    }
    const float closing = std::min(StrayFade * length, StrayApproach) * glm::dot(car.stray, across) / length;
    return -std::atan(closing) * math::RadToDeg;
}

int TrafficFlow::CarsOnRoad() const {
    return static_cast<int>(std::ranges::count_if(_cars, [](const Car& car) { return car.state != State::Pooled; }));
}

// Coming and going

void TrafficFlow::Populate() {
    Car& car = _cars[_steps % _cars.size()];
    if (car.state == State::Pooled) {
        if (CarsOnRoad() < _density) {
            TrySendOut(car);
        }
    } else if (ShouldLeave(car)) {
        car = {};
    }
}

bool TrafficFlow::ShouldLeave(const Car& car) const {
    const Vec3 away = car.pose.position - _player.pose.position;
    const float distance = glm::length(away);
    if (distance > _options.removeRange) {
        return true;
    }
    const bool isParting =
        distance > _options.keepRange && glm::dot(car.pose.Forward() * car.speed - _player.velocity, away) > 0.0f;
    const bool isSpare = isParting || car.standingFor > _options.patience || CarsOnRoad() > _density;
    return isSpare && !_isSeen(car.pose.position);
}

void TrafficFlow::TrySendOut(Car& car) {
    for (int attempt = 0; attempt < SpawnTries; ++attempt) {
        const Waypoint& place = _random.Pick(_lanes->Waypoints());
        const Vec3 toPlayer = _player.pose.position - place.position;
        const float distance = glm::length(toPlayer);
        if (distance < _options.nearestSpawn || distance > _options.farthestSpawn ||
            _lanes->Length(place.lane) - place.distance < 3.0f * _options.stopLine) {
            continue;
        }
        const Vec3 direction = _lanes->PointAt(place.lane, place.distance).direction;
        const bool wouldMeetPlayer =
            glm::dot(direction * (*_lanes)[place.lane].speedLimit - _player.velocity, toPlayer) > 0.0f;
        const bool isCrowded = std::ranges::any_of(_cars, [&](const Car& other) {
            return other.state != State::Pooled && glm::distance(other.pose.position, place.position) < SpawnSpacing;
        });
        if (isCrowded || (!wouldMeetPlayer && distance > _options.keepRange)) {
            continue;
        }
        // The sight test is the costly one, so one candidate a step gets this far.
        if (distance > _options.sightRange || !_isSeen(place.position)) {
            car = {.pace = _random.Range(0.85f, 1.1f)};
            PutOnLane(car, place.lane, place.distance);
            UpdatePose(car);
            Think(car);
            car.speed = car.targetSpeed;
        }
        return;
    }
}

void TrafficFlow::PutOnLane(Car& car, int lane, float distance) {
    car.state = State::Driving;
    car.path[0] = lane;
    car.path[1] = PickNext(lane);
    car.path[2] = PickNext(car.path[1]);
    car.distance = distance;
    car.targetSpeed = 0.0f;
    car.standingFor = 0.0f;
}

int TrafficFlow::PickNext(int lane) {
    const std::vector<int>& choices = (*_lanes)[lane].next;
    return _random.Chance(0.4f) ? choices.front() : _random.Pick(choices);
}

// Choosing a speed

void TrafficFlow::Think(Car& car) {
    const Ahead obstacle = ObstacleAhead(car);
    car.targetSpeed = std::min(
        {SpeedLimit(car), SafeSpeed(CarAhead(car), _options.queueGap), SafeSpeed(obstacle, _options.obstacleGap)});
    if ((*_lanes)[car.path[0]].IsCrossing()) {
        return;
    }
    NegotiateCrossing(car, obstacle.distance);
    if (!car.mayCross || car.crossing != car.path[1]) {
        car.targetSpeed = std::min(car.targetSpeed, SafeSpeed({LaneLeft(car), 0.0f}, _options.stopLine));
    }
}

TrafficFlow::Ahead TrafficFlow::CarAhead(const Car& car) const {
    const std::array starts{-car.distance, LaneLeft(car), LaneLeft(car) + _lanes->Length(car.path[1])};
    Ahead nearest;
    for (const Car& other : _cars) {
        if (other.state != State::Driving || &other == &car) {
            continue;
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const float distance = starts[i] + other.distance;
            if (other.path[0] == car.path[i] && distance > 0.0f && distance < nearest.distance) {
                nearest = {distance, other.speed};
            }
        }
    }
    return nearest;
}

TrafficFlow::Ahead TrafficFlow::ObstacleAhead(const Car& car) const {
    Ahead nearest = FindOnPath(car, _player.pose, _player.velocity);
    for (const Car& other : _cars) {
        if (other.state == State::Loose) {
            const Ahead wreck = FindOnPath(car, other.pose, math::Zero);
            nearest = wreck.distance < nearest.distance ? wreck : nearest;
        }
    }
    return nearest;
}

TrafficFlow::Ahead TrafficFlow::FindOnPath(const Car& car, const Pose& obstacle, const Vec3& velocity) const {
    const float lookAhead =
        _options.obstacleGap + AskingMargin + car.speed * (_options.headway + car.speed / (2.0f * _options.braking));
    if (math::LengthSquared(obstacle.position - car.pose.position) > math::Square(lookAhead)) {
        return {};
    }
    const Vec3 axis = obstacle.Forward();
    std::size_t leg = 0;
    float legStart = -car.distance;
    // From the bumper on: what is beside or behind a car doesn't hold it up.
    for (int probe = 2; static_cast<float>(probe) * ObstacleProbeStep < lookAhead; ++probe) {
        const float distance = static_cast<float>(probe) * ObstacleProbeStep;
        if (leg + 1 < car.path.size() && distance - legStart > _lanes->Length(car.path[leg])) {
            legStart += _lanes->Length(car.path[leg++]);
        }
        const LaneGraph::Point point = _lanes->PointAt(car.path[leg], distance - legStart);
        const Vec3 offset = point.position + car.stray - obstacle.position;
        const Vec3 fromAxis = offset - axis * math::Clamp(glm::dot(offset, axis), -ObstacleAxis, ObstacleAxis);
        if (math::LengthSquared(fromAxis) < math::Square(ObstacleReach)) {
            return {distance - glm::dot(offset, point.direction), std::max(glm::dot(velocity, point.direction), 0.0f)};
        }
    }
    return {};
}

float TrafficFlow::SpeedLimit(const Car& car) const {
    const float next = (*_lanes)[car.path[1]].speedLimit * car.pace;
    return std::min((*_lanes)[car.path[0]].speedLimit * car.pace,
                    std::sqrt(math::Square(next) + 2.0f * _options.braking * LaneLeft(car)));
}

/// The highest speed from which a car, reacting after its headway, still stops `gap` short of where the other would.
float TrafficFlow::SafeSpeed(const Ahead& ahead, float gap) const {
    const float reaction = _options.braking * _options.headway;
    const float room = math::Square(ahead.speed) + 2.0f * _options.braking * (ahead.distance - gap);
    return std::sqrt(math::Square(reaction) + std::max(room, 0.0f)) - reaction;
}

// Taking turns

void TrafficFlow::NegotiateCrossing(Car& car, float obstacleDistance) {
    if (car.crossing >= 0 && car.crossing != car.path[1]) {
        if (car.distance < ReleaseDistance) {
            return;
        }
        GiveUpCrossing(car);
    }
    const float toLine = LaneLeft(car) - _options.stopLine;
    const float stoppingDistance = car.speed * (_options.headway + car.speed / (2.0f * _options.braking));
    const bool canStop = toLine > stoppingDistance - 1.0f;
    // A car that can't get to the junction, or out of it, must not keep the others waiting.
    if (!IsFirstInLine(car) ||
        (canStop && (obstacleDistance < LaneLeft(car) + _options.obstacleGap || !HasRoomBeyond(car)))) {
        GiveUpCrossing(car);
        return;
    }
    if (car.crossing < 0 && toLine < stoppingDistance + AskingMargin) {
        car.crossing = car.path[1];
        car.turn = ++_turns;
    }
    car.mayCross = car.mayCross || (car.crossing >= 0 && !MustGiveWay(car));
}

bool TrafficFlow::IsFirstInLine(const Car& car) const {
    return std::ranges::none_of(_cars, [&](const Car& other) {
        return other.state == State::Driving && other.path[0] == car.path[0] && other.distance > car.distance &&
               !other.mayCross;
    });
}

bool TrafficFlow::HasRoomBeyond(const Car& car) const {
    return std::ranges::none_of(_cars, [&](const Car& other) {
        return other.state == State::Driving && other.path[0] == car.path[2] && other.speed < StandingSpeed &&
               other.distance < _options.queueGap + ReleaseDistance;
    });
}

bool TrafficFlow::MustGiveWay(const Car& car) const {
    return std::ranges::any_of(_cars, [&](const Car& other) {
        return other.crossing >= 0 && (other.mayCross || other.turn < car.turn) &&
               _lanes->Conflict(car.crossing, other.crossing);
    });
}

// Moving

void TrafficFlow::Drive(Car& car, float deltaTime) {
    const float rate = car.targetSpeed > car.speed ? _options.acceleration : _options.hardBraking;
    car.speed = math::MoveTowards(car.speed, car.targetSpeed, rate * deltaTime);
    const float step = car.speed * deltaTime;
    car.distance += step;
    if (LaneLeft(car) < 0.0f) {
        car.distance = -LaneLeft(car);
        car.path = {car.path[1], car.path[2], PickNext(car.path[2])};
    }
    // Near the lane the stray fades by a share of itself each metre; far from it by a steady slant, so that a car
    // knocked across the street turns back onto its lane rather than sliding sideways to it.
    const float length = glm::length(car.stray);
    if (length > 0.0f) {
        car.stray *= std::max(length - std::min(StrayFade * length, StrayApproach) * step, 0.0f) / length;
    }
    car.strayYaw *= std::max(1.0f - StrayFade * step, 0.0f);
    UpdatePose(car);
}

void TrafficFlow::UpdatePose(Car& car) const {
    const LaneGraph::Point point = _lanes->PointAt(car.path[0], car.distance);
    const float pitch = -point.direction.y * math::RadToDeg; // roads are never steep enough to need the arc sine
    const float yaw = math::Yaw(point.direction) + car.strayYaw + ApproachYaw(car, point.direction);
    car.pose = {point.position + car.stray, math::Euler(pitch, yaw, 0.0f)};
}

} // namespace tolvane
