#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Layers.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvane {

struct FallRecoveryConfig;
class NitroBehaviour;
class RigidBody;
class Vexo_CarControllerV4;

/// Puts the car back when it has fallen out of the world (below `FallRecoveryConfig::FallThresholdY`) or has sunk under
/// the ground for `BuriedSeconds`: at rest, on clear ground near the first of these places, a
/// little above the nearest traffic waypoint facing along its road, else on the ground below where it last stood,
/// else at the nearest place of an online room, else at the scene's spawn point. A running boost ends with it, and
/// the other players of a room see the car jump there. With none of these to be found it tries every frame and gives
/// up, and switches itself off, after `RecoveryGiveUpSeconds`. It runs wherever its car is enabled.
class VehicleRespawnBehaviour final : public VehicleBehaviourBase {
public:
    static constexpr LayerMask GroundMask = 33793;       // layers 0, 10 and 15
    static constexpr float GroundProbeUp = 3.0f;         // m above the last grounded place
    static constexpr float GroundProbeDistance = 12.0f;  // m down from there
    static constexpr float RecoveryGiveUpSeconds = 3.0f; // unscaled
    static constexpr float BuriedSeconds = 0.5f;         // under the ground for this long counts as fallen

    float respawnHeightOffset = 1.5f; // m above the target
    Ref<Vexo_CarControllerV4> controller;
    Ref<RigidBody> body;
    Ref<NitroBehaviour> nitroBehaviour;

    const FallRecoveryConfig& Config();

private:
    struct Target {
        Pose pose;
        std::string source; // for the log
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    void Respawn();
    std::optional<Target> ResolveTarget() const;
    std::optional<Target> NearestWaypoint() const;
    std::optional<Target> GroundBelowLastPlace() const;
    std::optional<Target> NearestSpawnSlot() const;
    std::optional<Target> SceneSpawnPoint() const;
    Quat LevelledRotation() const;
    void NoteFailure();

    Vec3 _lastGroundedPosition{};
    bool _respawning = false;
    float _buriedFor = 0.0f; // s
    float _recoveryFailingSince = -1.0f;
    std::shared_ptr<const FallRecoveryConfig> _config;
};

} // namespace tolvane
