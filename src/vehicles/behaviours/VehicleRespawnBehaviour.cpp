/*
 * Brings a car back when it has fallen below a set height or stayed under the ground for too long.
 * `OnFrame` records where the car last stood properly and watches for both cases, `Respawn` moves
 * the car, and `ResolveTarget` picks the place from several sources. While no place can be found,
 * the attempt is repeated each frame until `NoteFailure` gives up and disables the behaviour.
 */
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
#include "services/traffic/Traffic.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/FallRecoveryConfig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

std::string Describe(const Vec3& position) {
    return "(" + Format::Fixed(position.x, 2) + ", " + Format::Fixed(position.y, 2) + ", " +
           Format::Fixed(position.z, 2) + ")";
}

} // namespace

const FallRecoveryConfig& VehicleRespawnBehaviour::Config() {
    if (!_config) {
        _config = FallRecoveryConfig::ResolveOrDefault();
    }
    return *_config;
}

void VehicleRespawnBehaviour::OnCreate() {
    if (!controller || !body) {
        Log::Error("[VehicleRespawnBehaviour] " + Name() +
                   " is missing its controller/body reference; fall recovery disabled. Re-run "
                   "MainVehicleBehaviour.Validate to wire it.");
        SetEnabled(false);
        return;
    }
    // Gives the target search a place to start from even if the car falls before it has ever
    // touched the ground.
    _lastGroundedPosition = GetTransform().Position();
}

void VehicleRespawnBehaviour::OnEnable() {
    // A negative value means that no recovery is failing. Enabling the behaviour again after it
    // gave up therefore grants a full new retry period.
    _recoveryFailingSince = -1.0f;
}

void VehicleRespawnBehaviour::OnFrame() {
    const Vec3 position = GetTransform().Position();
    // A car that has sunk under a deck or the road may still have its wheels on something, but not on the ground.
    _buriedFor = VehicleSetDown::IsUnderGround(*body) ? _buriedFor + Time::Delta() : 0.0f;
    // The position is recorded only while the car is neither under the ground nor just respawned,
    // because the search for a target starts from it. The exact comparison with 0 works, as the
    // line above assigns 0 whenever the car isn't buried.
    if (!_respawning && _buriedFor == 0.0f && controller && controller->isGrounded) {
        _lastGroundedPosition = position;
    }
    if (position.y < Config().fallThresholdY || _buriedFor >= BuriedSeconds) {
        Respawn();
    } else {
        // Cleared in the first frame that needs no respawn, so recording resumes one frame later.
        _respawning = false;
    }
}

void VehicleRespawnBehaviour::Respawn() {
    const std::optional<Target> target = ResolveTarget();
    if (!target) {
        // `_buriedFor` is left as it is, so a buried car tries again in the next frame without
        // waiting anew.
        NoteFailure();
        return;
    }
    // Must be worked out before the timer is reset and the car is moved. If the car is both buried
    // and below the threshold, the log calls it a fall.
    const bool sank = _buriedFor >= BuriedSeconds && GetTransform().Position().y >= Config().fallThresholdY;
    _recoveryFailingSince = -1.0f;
    _respawning = true;
    _buriedFor = 0.0f;
    // On clear ground near the target: a waypoint or a spawn point may have a parked car or a wall beside it. The
    // other players snap the car to its new place instead of sliding it there.
    const Pose placed = mainVehicleBehaviour
                            ? VehicleSetDown::Place(*mainVehicleBehaviour, target->pose, respawnHeightOffset)
                            : VehicleSetDown::Place(*body, target->pose, respawnHeightOffset);
    // The car is placed above the ground by the offset, so subtracting it gives the ground itself:
    // placed at y = 13 with an offset of 1, the recorded height is 12.
    const Vec3 ground = placed.position - math::Up * respawnHeightOffset;
    _lastGroundedPosition = ground;
    // Restarting the nitro is what ends its boost.
    if (nitroBehaviour && nitroBehaviour->IsActiveAndEnabled() && nitroBehaviour->IsActive()) {
        // The check above keeps this from switching on a nitro that was disabled for another
        // reason.
        nitroBehaviour->SetEnabled(false);
        nitroBehaviour->SetEnabled(true);
    }
    // Passes the changed transforms on to the physics now, so that queries before the next step
    // find the car in its new place.
    Physics::SyncTransforms();
    const std::string how = sank ? fmt::format("[VehicleRespawnBehaviour] '{}' sank under the ground; ", Name())
                                 : fmt::format("[VehicleRespawnBehaviour] '{}' fell below Y={}; ", Name(),
                                               Format::Trimmed(Config().fallThresholdY, 2));
    Log::Info(how + fmt::format("respawned at {} ({}).", Describe(ground), target->source));
}

// The order is the preference: a road near the last good place, the ground there, the nearest
// spawn slot, and at last the scene's spawn point, which ignores where the car was. Each source is
// asked only when those before it gave nothing.
std::optional<VehicleRespawnBehaviour::Target> VehicleRespawnBehaviour::ResolveTarget() const {
    if (auto waypoint = NearestWaypoint()) {
        return waypoint;
    }
    if (auto ground = GroundBelowLastPlace()) {
        return ground;
    }
    if (auto slot = NearestSpawnSlot()) {
        return slot;
    }
    return SceneSpawnPoint();
}

std::optional<VehicleRespawnBehaviour::Target> VehicleRespawnBehaviour::NearestWaypoint() const {
    const Traffic* traffic = Traffic::Running();
    const Waypoint* waypoint = traffic ? traffic->ClosestWaypoint(_lastGroundedPosition) : nullptr;
    if (!waypoint) {
        return std::nullopt;
    }
    // The car's own heading is the fallback for a waypoint without a usable neighbour. Otherwise
    // the car faces from the waypoint towards its first neighbour.
    Quat rotation = LevelledRotation();
    if (const Waypoint* next = waypoint->neighbours.empty() ? nullptr : traffic->WaypointAt(waypoint->neighbours[0])) {
        const Vec3 along = math::Flat(next->position - waypoint->position);
        // Two waypoints less than 1 cm apart on the level give no reliable direction, and a zero
        // vector can't be normalized.
        if (glm::dot(along, along) > 1e-4f) {
            rotation = math::LookRotation(glm::normalize(along), math::Up);
        }
    }
    return Target{{waypoint->position, rotation}, "traffic waypoint '" + waypoint->name + "'"};
}

std::optional<VehicleRespawnBehaviour::Target> VehicleRespawnBehaviour::GroundBelowLastPlace() const {
    // Starts above the recorded place, because a ray that begins on the surface or slightly below
    // it could miss it. Triggers are left out, as they can't carry a car.
    const Ray probe{_lastGroundedPosition + math::Up * GroundProbeUp, math::Down};
    const std::optional<CastHit> hit =
        Physics::CastRay(probe, GroundProbeDistance, {.layers = GroundMask, .triggers = false});
    if (!hit) {
        return std::nullopt;
    }
    return Target{{hit->point, LevelledRotation()}, "last grounded position"};
}

std::optional<VehicleRespawnBehaviour::Target> VehicleRespawnBehaviour::NearestSpawnSlot() const {
    const MultiplayerSpawnPoints* slots = MultiplayerSpawnPoints::Active();
    const Transform* nearest = nullptr;
    float nearestDistance = 0.0f;
    // Without active slots the loop doesn't run at all, and empty slots are skipped. Squared
    // distances are enough for comparing: 20 m and 30 m become 400 and 900. On a tie the earlier
    // slot stays.
    for (int i = 0; slots && i < slots->Count(); ++i) {
        const Transform* slot = slots->GetPoint(i);
        const float distance = slot ? math::LengthSquared(slot->Position() - _lastGroundedPosition) : 0.0f;
        if (slot && (!nearest || distance < nearestDistance)) {
            nearest = slot;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    return Target{nearest->GetPose(), "multiplayer spawn slot"};
}

std::optional<VehicleRespawnBehaviour::Target> VehicleRespawnBehaviour::SceneSpawnPoint() const {
    const Ref<GameManager> game = GameManager::Instance();
    const Ref<Transform> spawn = game ? game->VehicleSpawnPoint() : nullptr;
    if (!spawn) {
        return std::nullopt;
    }
    return Target{spawn->GetPose(), "scene spawn point"};
}

Quat VehicleRespawnBehaviour::LevelledRotation() const {
    // Keeps the direction of travel but drops pitch and roll, so a car that tumbled is set down
    // upright. One pointing straight up or down has no level heading and faces the world's forward
    // axis.
    Vec3 heading = math::Flat(GetTransform().Forward());
    if (glm::dot(heading, heading) < 1e-4f) {
        heading = math::Forward;
    }
    return math::LookRotation(glm::normalize(heading), math::Up);
}

void VehicleRespawnBehaviour::NoteFailure() {
    // Unscaled time lets the retry period run out even while game time is slowed or stopped.
    const float now = Time::UnscaledNow();
    const std::string threshold = Format::Trimmed(Config().fallThresholdY, 2);
    // The first failure logs and starts the period. Later ones stay silent, since this runs every
    // frame, until the period is over. A successful respawn or enabling the behaviour resets it.
    if (_recoveryFailingSince < 0.0f) {
        _recoveryFailingSince = now;
        Log::Error(fmt::format("[VehicleRespawnBehaviour] '{}' fell below Y={} but no ", Name(), threshold) +
                   "respawn target could be resolved (no traffic waypoint, no ground under the last grounded "
                   "position, no spawn point). Retrying briefly.");
        return;
    }
    if (now - _recoveryFailingSince >= RecoveryGiveUpSeconds) {
        Log::Error(
            "[VehicleRespawnBehaviour] '" + Name() + "' could not be recovered within " +
            fmt::format("{:.0f}s; disabling fall recovery on this vehicle. This usually ", RecoveryGiveUpSeconds) +
            "means the car outlived its scene.");
        // Ends the retries, because a disabled behaviour gets no more frames.
        SetEnabled(false);
    }
}

} // namespace tolvane
