#include "engine/animation/IkRig.h"

#include "engine/animation/internal/AnimationUpdater.h"
#include "engine/scene/Transform.h"

namespace tolvane {
namespace {

/// A limb that is fully stretched or folded has no plane of its own to bend in.
constexpr float StraightLimit = 0.9999f; // cosine
constexpr float ReachMargin = 0.999f;    // of the limb's length, so that the knee keeps a direction

/// Any direction across `along`.
Vec3 Across(const Vec3& along) {
    const Vec3 side = glm::cross(along, math::Up);
    return math::LengthSquared(side) > 1e-8f ? math::Normalized(side)
                                             : math::Normalized(glm::cross(along, math::Right));
}

/// The angle at the corner between sides a and b, opposite c, by the law of cosines; in degrees.
float CornerAngle(float a, float b, float c) {
    const float cosine = (a * a + b * b - c * c) / (2.0f * a * b);
    return std::acos(math::Clamp(cosine, -1.0f, 1.0f)) * math::RadToDeg;
}

void Turn(Transform& bone, const Quat& turn) {
    bone.SetRotation(glm::normalize(turn * bone.Rotation()));
}

} // namespace

void IkRig::SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& target, const Vec3* hint) {
    const Vec3 a = upper.Position();
    const Vec3 b = lower.Position();
    const Vec3 c = end.Position();
    const float upperLength = glm::distance(a, b);
    const float lowerLength = glm::distance(b, c);
    if (upperLength <= 0.0f || lowerLength <= 0.0f || !math::IsFinite(target)) {
        return;
    }

    // The knee: open or close it until the limb is as long as the distance to the target.
    const Vec3 toUpper = math::Normalized(a - b);
    const Vec3 toEnd = math::Normalized(c - b);
    Vec3 bendAxis = glm::cross(toUpper, toEnd);
    if (std::abs(glm::dot(toUpper, toEnd)) > StraightLimit || math::LengthSquared(bendAxis) < 1e-10f) {
        const Vec3 limb = math::Normalized(c - a);
        const Vec3 towards = hint ? math::Normalized(math::ProjectOnPlane(*hint - a, limb)) : Vec3(math::Zero);
        bendAxis = glm::cross(math::LengthSquared(towards) > 0.0f ? towards : Across(limb), limb);
    }
    bendAxis = math::Normalized(bendAxis);
    const float reach = math::Clamp(glm::distance(a, target), std::abs(upperLength - lowerLength) * 1.001f,
                                    (upperLength + lowerLength) * ReachMargin);
    const float knee = CornerAngle(upperLength, lowerLength, reach);
    const float kneeNow = math::Angle(a - b, c - b);
    // Turning the lower bone about `bendAxis` takes its end away from the upper bone, which opens the knee.
    Turn(lower, math::AngleAxis(knee - kneeNow, bendAxis));

    // The hip: point the limb at the target.
    Turn(upper, math::FromToRotation(end.Position() - a, target - a));

    // Then swing the knee about that line towards the hint.
    if (hint) {
        const Vec3 line = math::Normalized(target - a);
        const Vec3 kneeSide = math::ProjectOnPlane(lower.Position() - a, line);
        const Vec3 hintSide = math::ProjectOnPlane(*hint - a, line);
        if (math::LengthSquared(kneeSide) > 1e-10f && math::LengthSquared(hintSide) > 1e-10f) {
            Turn(upper, math::AngleAxis(math::SignedAngle(kneeSide, hintSide, line), line));
        }
    }
}

void IkRig::Solve() {
    _poses.resize(limbs.size());
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const Limb& limb = limbs[i];
        LimbPose& pose = _poses[i];
        const float share = math::Clamp01(weight * limb.weight);
        const float turn = math::Clamp01(weight * limb.rotationWeight);
        if (!limb.upper || !limb.lower || !limb.end || !limb.target) {
            pose = {};
            continue;
        }
        // Bend from the pose that the animator gave, or that the limb had before the rig bent it: a weight below 1
        // would otherwise creep further towards the target every frame.
        pose.GiveBack(limb);
        pose.before = LimbPose::Of(limb);
        pose.bent = false;
        if (share <= 0.0f && turn <= 0.0f) {
            continue;
        }
        if (share > 0.0f) {
            const Vec3 goal = math::Lerp(limb.end->Position(), limb.target->Position(), share);
            const Vec3 hint = limb.hint ? limb.hint->Position() : Vec3(math::Zero);
            SolveTwoBone(*limb.upper, *limb.lower, *limb.end, goal, limb.hint ? &hint : nullptr);
        }
        if (turn > 0.0f) {
            limb.end->SetRotation(math::Slerp(limb.end->Rotation(), limb.target->Rotation(), turn));
        }
        pose.after = LimbPose::Of(limb);
        pose.bent = true;
    }
}

IkRig::LimbPose::Rotations IkRig::LimbPose::Of(const Limb& limb) {
    return {limb.upper->LocalRotation(), limb.lower->LocalRotation(), limb.end->LocalRotation()};
}

// Bone by bone, since an animator may move some of a limb's bones and not the others.
void IkRig::LimbPose::GiveBack(const Limb& limb) const {
    const std::array<Transform*, 3> bones{limb.upper.Get(), limb.lower.Get(), limb.end.Get()};
    for (std::size_t i = 0; i < bones.size() && bent; ++i) {
        if (bones[i]->LocalRotation() == after[i]) {
            bones[i]->SetLocalRotation(before[i]);
        }
    }
}

void IkRig::OnEnable() {
    internal::AnimationUpdater::Get().Add(*this);
}

void IkRig::OnDisable() {
    internal::AnimationUpdater::Get().Remove(*this);
    for (std::size_t i = 0; i < std::min(limbs.size(), _poses.size()); ++i) {
        if (limbs[i].upper && limbs[i].lower && limbs[i].end) {
            _poses[i].GiveBack(limbs[i]);
        }
    }
    _poses.clear();
}

} // namespace tolvane
