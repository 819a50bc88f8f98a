/*
 * Builds ready-made tweens by pairing a way to read a property with a way to write it. Most go
 * through Property, for getters and setters, or Field, for plain members; both hand the pair to
 * Tween::To, which reads the start when the tween begins. Each tween is tied to its target by On,
 * so it ends when the target is destroyed.
 */
#include "engine/tween/Tweens.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/scene/Transform.h"

// The targets are captured by address: a tween runs nothing once its target is destroyed.
namespace tolvane::tweens {
namespace {

// Takes member function pointers and calls them on the target, so every write passes through the
// setter.
template <class Target, class Getter, class Setter, class T>
Tween Property(Target& target, Getter get, Setter set, const T& to, float duration) {
    return Tween::To([&target, get] { return (target.*get)(); },
                     [&target, set](const T& value) { (target.*set)(value); }, to, duration)
        .On(target);
}

// The field is held by address while only the target's life is watched, so the field has to live
// as long as the target.
template <class T>
Tween Field(const Component& target, T& field, const T& to, float duration) {
    return Tween::To([&field] { return field; }, [&field](const T& value) { field = value; }, to, duration).On(target);
}

// For wrapped fields: Get makes the tween blend plain T values, and each write goes through the
// wrapper's assignment.
template <class T>
Tween Field(const Component& target, TreeField<T>& field, const T& to, float duration) {
    return Tween::To([&field] { return field.Get(); }, [&field](const T& value) { field = value; }, to, duration)
        .On(target);
}

Tween AnchoredAxis(CanvasRect& target, int axis, float to, float duration, bool snapping) {
    const auto set = [&target, axis, snapping](float value) {
        // Reads the whole position afresh for each write and replaces one axis, so an X and a Y
        // tween can run on the same element together.
        Vec2 position = target.AnchoredPosition();
        // Rounds only what is written, including the last value: a tween to 10.4 ends on 10 when
        // snapping.
        position[axis] = snapping ? std::round(value) : value;
        target.SetAnchoredPosition(position);
    };
    return Tween::To([&target, axis] { return target.AnchoredPosition()[axis]; }, set, to, duration).On(target);
}

} // namespace

Tween Position(Transform& target, const Vec3& to, float duration) {
    return Property(target, &Transform::Position, &Transform::SetPosition, to, duration);
}

Tween LocalPosition(Transform& target, const Vec3& to, float duration) {
    return Property(target, &Transform::LocalPosition, &Transform::SetLocalPosition, to, duration);
}

Tween LocalRotation(Transform& target, const Quat& to, float duration) {
    // Shared by both functions: the begin callback fills it in, and each apply reads it.
    const auto from = std::make_shared<Quat>();
    const auto apply = [&target, from, to](float share) {
        // Rotations need slerp, so this bypasses the linear blend of Tween::To. glm::slerp flips
        // the sign of one quaternion when that is the shorter way, so the end may be `to` negated,
        // which is the same rotation. Normalizing removes rounding drift.
        target.SetLocalRotation(glm::normalize(glm::slerp(*from, to, share)));
    };
    return Tween::Progress(duration, apply, [&target, from] { *from = target.LocalRotation(); }).On(target);
}

Tween Scale(Transform& target, const Vec3& to, float duration) {
    return Property(target, &Transform::LocalScale, &Transform::SetLocalScale, to, duration);
}

Tween Scale(Transform& target, float to, float duration) {
    return Scale(target, Vec3(to), duration);
}

Tween PunchScale(Transform& target, float strength, float duration, int vibrato, float elasticity) {
    const auto get = [&target] { return target.LocalScale(); };
    const auto set = [&target](const Vec3& scale) { target.SetLocalScale(scale); };
    // The offset is added to the scale found at the beginning. From 1 with strength 0.2 and the
    // default swing it goes to 1.2, then 0.9, and back to 1.
    return Tween::Punch(get, set, Vec3(strength), duration, vibrato, elasticity).On(target);
}

Tween AnchoredPosition(CanvasRect& target, Vec2 to, float duration, bool snapping) {
    const auto set = [&target, snapping](Vec2 value) {
        // Unlike the single-axis tweens, this writes both axes each time and overrides whatever
        // else moves the element.
        target.SetAnchoredPosition(snapping ? glm::round(value) : value);
    };
    return Tween::To([&target] { return target.AnchoredPosition(); }, set, to, duration).On(target);
}

Tween AnchoredX(CanvasRect& target, float to, float duration, bool snapping) {
    return AnchoredAxis(target, 0, to, duration, snapping);
}

Tween AnchoredY(CanvasRect& target, float to, float duration, bool snapping) {
    return AnchoredAxis(target, 1, to, duration, snapping);
}

Tween Fade(FadeGroup& target, float to, float duration) {
    return Field(target, target.alpha, to, duration);
}

Tween Fade(Visual& target, float to, float duration) {
    // Touches only the alpha, so other code can change the red, green and blue meanwhile.
    return Field(target, target.color.a, to, duration);
}

Tween Tint(Visual& target, const Color& to, float duration) {
    // Blends all of the colour, alpha included, so it competes with a Fade running on the same
    // target.
    return Field(target, target.color, to, duration);
}

Tween Fill(CanvasImage& target, float to, float duration) {
    return Property(target, &CanvasImage::FillAmount, &CanvasImage::SetFillAmount, to, duration);
}

} // namespace tolvane::tweens
