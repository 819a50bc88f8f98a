#pragma once

#include "engine/async/Task.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Transient.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <limits>
#include <string>
#include <vector>

namespace tolvane {

class BoxCollider;
class Drawable;
class RigidBody;

/// A light thing in the street that the player's car knocks down: a cone, a barrel, a crate. Driving through its
/// trigger slows the car a little, swaps the intact look for loose debris thrown away from the impact, pays gold (only
/// for the first few of a quick chain of knock-downs) and tells the micro goals. The debris is cleared after a while,
/// and the prop is rebuilt once it is out of sight.
class DestructibleLevelProp final : public Component {
public:
    static constexpr std::string_view KnockSfxName = "PropKnock";

    Ref<SceneObject> baseVisual;
    Ref<SceneObject> destructedVisual; // the parent of the debris
    std::vector<Ref<RigidBody>> destructedRigidbodies;
    float debrisHideDelay = 10.0f; // s of game time from the knock-down
    float respawnDelay = 30.0f;    // s of game time after the debris is hidden, before it may be rebuilt unseen
    std::string vehicleTag = "Vehicle";
    float speedMultiplierOnHit = 0.9f;  // of the car's velocity; 1 or more for none
    float impactForceMultiplier = 0.8f; // debris speed per unit of impact speed
    float maxImpactSpeed = 40.0f;       // m/s
    float upwardsModifier = 0.5f;
    float scatterAmount = 0.35f;
    float explosionRadius = 4.0f; // m over which the throw weakens; 0 or less for none
    float randomTorque = 5.0f;

    bool IsDestructed() const { return _isDestructed; }

    /// Knocks it down: hit point in the world, the car's velocity.
    void Destruct(const Vec3& hitPoint, const Vec3& hitVelocity);
    /// Back to intact, the debris at rest and off.
    void ResetState();
    /// Whether a camera sees the destroyed look.
    bool IsVisible() const;
    void SetDebrisActive(bool active);
    void ApplySlowdown(RigidBody* vehicleRigidbody) const;
    void ApplyImpactImpulse(RigidBody& body, const Vec3& hitPoint, const Vec3& hitDirection, float impactSpeed) const;
    void GrantKnockDownReward();
    void CacheOriginalTransforms();

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    Task<> DestructRoutine();

    /// Shared by every prop: a chain is knock-downs that follow each other closely, whichever props they are.
    static inline GameStatic<float> _chainLastKnockDownTime{-std::numeric_limits<float>::infinity()};
    static inline GameStatic<int> _chainCount;

    struct Live {
        Ref<BoxCollider> boxCollider;
        Ref<Drawable> visibilityRenderer;
        std::vector<Vec3> originalPositions;
        std::vector<Quat> originalRotations;
    };
    Transient<Live> _live;
    bool _isDestructed = false;
};

} // namespace tolvane
