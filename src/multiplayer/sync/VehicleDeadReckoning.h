#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace tolvane {

/// Turns what a client knows of another player's car (the last pose received, its velocities, their age and the
/// car's state flags) into the pose at which the copy is drawn each frame: extrapolated along the car's arc up to a
/// horizon, less so near the local player, then decaying and finally frozen; pulled there by a critically damped
/// spring, snapping only on a teleport, a long frame or a large error.
class VehicleDeadReckoning {
public:
    static constexpr float Ln2 = 0.6931472f;
    static constexpr float Gravity = 9.81f;
    static constexpr float DiscontinuityDeltaTime = 0.25f; // s
    static constexpr float MaxStepDeltaTime = 0.1f;        // s

    // The state flags of a networked car that the extrapolation reads.
    static constexpr std::uint8_t FlagBrake = 1;
    static constexpr std::uint8_t FlagAirborne = 16;
    static constexpr std::uint8_t FlagDrift = 32;

    struct TuningData {
        bool Enabled = true;
        float MaxExtrapolationSeconds = 0.3f;
        float ExtrapolationBias = 0.0f;
        float StaleFreezeSeconds = 0.75f;
        float StaleVelocityHalfLife = 0.35f;
        float StationaryEnterSpeed = 0.5f;
        float StationaryExitSpeed = 0.9f;
        float StationaryAngularThreshold = 0.15f;
        float DriftPathCurvatureFactor = 0.65f;
        float BrakeExtrapolationScale = 0.5f;
        float GroundVerticalSlopeFactor = 0.7f;
        float MaxRotationExtrapolationSeconds = 0.2f;
        float PositionHalfLifeSmall = 0.09f;
        float PositionHalfLifeLarge = 0.035f;
        float SmallErrorMeters = 0.25f;
        float LargeErrorMeters = 1.5f;
        float RotationHalfLife = 0.06f;
        float MaxRotationCorrectionRate = 720.0f; // degrees per second
        float CorrectionSpeedFactor = 0.35f;
        float CorrectionSpeedBonus = 2.0f;
        float SnapBaseDistance = 8.0f;
        float SnapSpeedFactor = 0.6f;
        float ProximityDampNear = 3.0f;
        float ProximityDampFar = 8.0f;

        static TuningData Defaults() { return {}; }
    };

    struct Input {
        Vec3 RawPosition{0.0f};
        Quat RawRotation = math::Identity;
        Vec3 Velocity{0.0f};
        Vec3 AngularVelocity{0.0f};
        float AgeSeconds = 0.0f;
        std::uint32_t TeleportKey = 0;
        std::uint8_t StateFlags = 0;
        bool Freeze = false; // the car has no owner
        bool HasProximityTarget = false;
        Vec3 ProximityTargetPosition{0.0f};
    };

    struct Target {
        Vec3 position{0.0f};
        Quat rotation = math::Identity;
        Vec3 velocity{0.0f};
    };

    /// Read from the multiplayer configuration on first use, or the defaults without one.
    static const TuningData& Tuning();
    static void ReloadTuning();
    static void SetTuning(const TuningData& tuning);
    static void ResetStatics();

    bool IsInitialized() const { return _initialized; }
    /// The next step snaps.
    void Invalidate() { _initialized = false; }
    void SnapTo(std::uint32_t teleportKey, const Vec3& position, const Quat& rotation, const Vec3& velocity);
    /// One rendered frame, with its unscaled time. A state that isn't finite is dropped: the drawn pose stays.
    void Step(const Input& input, float deltaTime);

    void UpdateStationaryLock(float speed, const Vec3& angularVelocity, const TuningData& tuning);
    static Target ComputeExtrapolatedTarget(const Input& input, const TuningData& tuning);
    void StepPositionSpring(const TuningData& tuning, const Vec3& targetPosition, const Vec3& targetVelocity,
                            float error, float speed, float dt);
    void StepRotationDamper(const Quat& targetRotation, float dt, const TuningData& tuning);

    bool IsStationary() const { return _stationary; }

    Vec3 RenderPosition{0.0f};
    Quat RenderRotation = math::Identity;
    /// Along the drawn forward direction; negative backwards.
    float SignedSpeedMs = 0.0f;

private:
    Vec3 _springVelocity{0.0f};
    Vec3 _lastTargetPosition{0.0f};
    Quat _lastTargetRotation = math::Identity;
    std::uint32_t _lastTeleportKey = 0;
    bool _initialized = false;
    bool _stationary = false;
};

} // namespace tolvane
