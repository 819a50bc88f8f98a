/*
 * Runs a street prop through a cycle of intact, knocked down and rebuilt. `OnCreate` records the
 * resting pose of each debris piece, and a vehicle entering the trigger leads to `Destruct`, which
 * swaps the visuals, pays and throws the pieces. `DestructRoutine` then hides the debris, waits
 * until the wreck is unseen and calls `ResetState`, which restores the recorded poses.
 * `_isDestructed` blocks further hits during the cycle, while the reward chain is counted in
 * statics that all props share.
 */
#include "gameplay/props/DestructibleLevelProp.h"

#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Drawable.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/goals/MicroGoalSignals.h"
#include "gameplay/rewards/ActionRewardAnalytics.h"
#include "gameplay/rewards/ActionRewardsConfig.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/audio/SFXManager.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

void DestructibleLevelProp::OnCreate() {
    _live.boxCollider = Object().GetComponent<BoxCollider>();
    if (_live.boxCollider) {
        _live.boxCollider->SetTrigger(true);
    } else {
        Log::Error("[DestructibleLevelProp] {} has no BoxCollider to be hit through.", Object().Name());
    }
    if (destructedVisual) {
        // The search has to include inactive objects, because the destroyed look is normally
        // switched off while the prop is intact.
        _live.visibilityRenderer = destructedVisual->GetComponentInChildren<Drawable>(Include::Inactive);
    }
    // The poses must be recorded first, since `ResetState` writes them back to the pieces.
    CacheOriginalTransforms();
    ResetState();
}

void DestructibleLevelProp::CacheOriginalTransforms() {
    // Empty entries in the list get a neutral pose, so index i means the same piece in all three
    // vectors.
    _live.originalPositions.assign(destructedRigidbodies.size(), Vec3(0.0f));
    _live.originalRotations.assign(destructedRigidbodies.size(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < destructedRigidbodies.size(); ++i) {
        if (const Ref<RigidBody>& piece = destructedRigidbodies[i]) {
            _live.originalPositions[i] = piece->GetTransform().LocalPosition();
            _live.originalRotations[i] = piece->GetTransform().LocalRotation();
        }
    }
}

void DestructibleLevelProp::ResetState() {
    // The list of pieces has changed in length since the poses were recorded, so the old indexes
    // can't be relied on.
    if (_live.originalPositions.size() != destructedRigidbodies.size() ||
        _live.originalRotations.size() != destructedRigidbodies.size()) {
        CacheOriginalTransforms();
    }
    for (std::size_t i = 0; i < destructedRigidbodies.size(); ++i) {
        if (const Ref<RigidBody>& piece = destructedRigidbodies[i]) {
            piece->GetTransform().SetLocalPose({_live.originalPositions[i], _live.originalRotations[i]});
            piece->Object().SetActive(false);
        }
    }
    if (destructedVisual) {
        destructedVisual->SetActive(false);
    }
    if (baseVisual) {
        baseVisual->SetActive(true);
    }
    _isDestructed = false;
}

void DestructibleLevelProp::OnTriggerEnter(Collider& other) {
    // The tag is read from the root, so a collider on any child of the vehicle counts. The flag
    // lets only the first of several colliders trigger the knock-down.
    if (_isDestructed || other.Object().Root().Tag() != vehicleTag) {
        return;
    }
    RigidBody* const body = other.Body();
    // The velocity is copied before `ApplySlowdown` changes it, so the debris is thrown by the
    // speed at impact and not by the reduced one.
    const Vec3 hitVelocity = body ? body->Velocity() : Vec3(0.0f);
    const Vec3 middle = _live.boxCollider ? _live.boxCollider->WorldBounds().Center() : GetTransform().Position();
    const Vec3 hitPoint = other.ClosestPoint(middle);
    ApplySlowdown(body);
    Destruct(hitPoint, hitVelocity);
}

void DestructibleLevelProp::ApplySlowdown(RigidBody* vehicleRigidbody) const {
    if (speedMultiplierOnHit < 1.0f && vehicleRigidbody) {
        vehicleRigidbody->SetVelocity(vehicleRigidbody->Velocity() * speedMultiplierOnHit);
    }
}

void DestructibleLevelProp::Destruct(const Vec3& hitPoint, const Vec3& hitVelocity) {
    _isDestructed = true;
    SFXManager::Play(KnockSfxName);
    GrantKnockDownReward();
    // Every knock-down counts for the goals, paid or not: the player did knock it down.
    MicroGoalSignals::ReportDestructibleWrecked();
    if (baseVisual) {
        baseVisual->SetActive(false);
    }
    if (destructedVisual) {
        destructedVisual->SetActive(true);
    }
    const float speed = glm::length(hitVelocity);
    const float impactSpeed = std::min(speed, maxImpactSpeed);
    // The division uses the uncapped speed, so the direction keeps length 1: at 50 m/s the impact
    // counts as 40 but the direction is still divided by 50. A near standstill gives no usable
    // direction, so the prop's forward axis stands in.
    const Vec3 direction = impactSpeed <= 0.1f ? GetTransform().Forward() : hitVelocity / speed;
    for (const Ref<RigidBody>& piece : destructedRigidbodies) {
        if (!piece) {
            continue;
        }
        piece->Object().SetActive(true);
        // Motion left from an earlier knock-down would otherwise add to the new throw.
        piece->SetVelocity(Vec3(0.0f));
        piece->SetAngularVelocity(Vec3(0.0f));
        ApplyImpactImpulse(*piece, hitPoint, direction, impactSpeed);
    }
    // Nothing awaits the routine; the lifetime token passed to its waits ties it to this
    // component.
    DestructRoutine().Forget();
}

void DestructibleLevelProp::ApplyImpactImpulse(RigidBody& body, const Vec3& hitPoint, const Vec3& hitDirection,
                                               float impactSpeed) const {
    if (impactSpeed <= 0.0f || impactForceMultiplier <= 0.0f) {
        return; // it only falls
    }
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        const float near = 1.0f - glm::distance(body.GetTransform().Position(), hitPoint) / explosionRadius;
        // The throw weakens with distance but keeps a quarter of its strength. With a radius of 4
        // m, a piece 2 m away gets 0.25 + 0.75 * 0.5 = 0.625, and one at 4 m or beyond gets 0.25.
        falloff = 0.25f + 0.75f * math::Clamp01(near);
    }
    Random& random = Random::Shared();
    Vec3 throwDirection = hitDirection + math::Up * upwardsModifier + random.InsideUnitSphere() * scatterAmount;
    const float length = glm::length(throwDirection);
    // Lift and scatter bend the direction without adding speed, because the sum is scaled back to
    // length 1. With a falloff of 0.625, a multiplier of 0.8 and an impact of 20 m/s, the piece
    // gains 10 m/s. If the parts cancel out, it gets no push, only the spin.
    throwDirection = length <= 1e-5f ? Vec3(0.0f) : throwDirection / length;
    body.AddForce(throwDirection * (falloff * impactForceMultiplier * impactSpeed), PushKind::VelocityChange);
    body.AddTorque(random.InsideUnitSphere() * randomTorque, PushKind::VelocityChange);
}

void DestructibleLevelProp::GrantKnockDownReward() {
    const auto config = VarnexConfigResolver::Get<ActionRewardsConfig>(VarnexFlagKeys::ActionRewardsConfig);
    if (config->DestructibleGold <= 0) {
        return;
    }
    const float now = Time::Now();
    // The gap runs from the last knock-down, paid or not, so steady hitting keeps an exhausted
    // chain from paying again. With the default config, six hits less than 2.5 s apart pay 50 gold
    // five times and nothing for the sixth. The initial time of minus infinity makes the first hit
    // start a chain.
    if (now - *_chainLastKnockDownTime > config->DestructibleChainResetSeconds) {
        _chainCount = 0;
    }
    _chainLastKnockDownTime = now;
    _chainCount = math::SaturatingAdd(*_chainCount, 1);
    if (config->DestructibleChainMaxPaid <= 0 || *_chainCount <= config->DestructibleChainMaxPaid) {
        // The source is announced before the gold is added, so that listeners know what the coming
        // sum is for.
        RewardSourceReporter::Report(RewardSource::Destructible);
        SaveManager::AddGolds(config->DestructibleGold);
        ActionRewardAnalytics::ReportDestructible(config->DestructibleGold);
    }
}

void DestructibleLevelProp::SetDebrisActive(bool active) {
    for (const Ref<RigidBody>& piece : destructedRigidbodies) {
        if (piece) {
            piece->Object().SetActive(active);
        }
    }
}

bool DestructibleLevelProp::IsVisible() const {
    return _live.visibilityRenderer && _live.visibilityRenderer->IsSeen();
}

Task<> DestructibleLevelProp::DestructRoutine() {
    const CancellationToken lifetime = Lifetime();
    co_await Delay(debrisHideDelay, lifetime);
    SetDebrisActive(false);
    co_await Delay(respawnDelay, lifetime);
    // With the default delays the prop is rebuilt 40 s after the hit at the earliest, and later if
    // the wreck is still seen. Without a renderer to ask, `IsVisible` is false and the rebuild
    // follows at once.
    while (IsVisible()) {
        co_await NextFrame(lifetime);
    }
    ResetState();
}

} // namespace tolvane
