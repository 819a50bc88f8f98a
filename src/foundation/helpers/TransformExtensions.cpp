#include "foundation/helpers/TransformExtensions.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/core/Log.h"

#include <ranges>

namespace tolvane::TransformExtensions {
namespace {

void SetLocalEulerAngle(Transform& transform, int axis, float value) {
    Vec3 angles = transform.LocalEulerAngles();
    angles[axis] = value;
    transform.SetLocalEulerAngles(angles);
}

void MovePivot(CanvasRect& rect, Vec2 pivot, const Vec3& scale, const Quat& rotation) {
    const Vec3 shift = rotation * (Vec3(rect.Size() * (pivot - rect.Pivot()), 0.0f) * scale);
    const Vec3 position = rect.GetTransform().LocalPosition();
    rect.SetPivot(pivot);
    rect.GetTransform().SetLocalPosition(position + shift);
}

} // namespace

SceneObject* FindDeepChild(const SceneObject* aParent, std::string_view aName) {
    if (!aParent) {
        return nullptr;
    }
    SceneObject* found = aParent->Find(aName);
    for (auto child = aParent->Children().begin(); !found && child != aParent->Children().end(); ++child) {
        found = FindDeepChild(*child, aName);
    }
    return found;
}

void detail::LogDeepChildMiss(const SceneObject& parent, std::string_view name) {
    Log::Error("FindDeepChild didn't find: '{}' under the scene object '{}'", name, parent.Name());
}

void DestroyAllChildren(const SceneObject& parent) {
    for (SceneObject* child : parent.Children() | std::views::reverse) {
        child->Destroy();
    }
}

std::vector<SceneObject*> GetAllChilds(const SceneObject& parent, std::vector<SceneObject*> result) {
    for (const SceneObject* child : parent.Children()) {
        child->Visit(Include::Inactive, [&](SceneObject& object) { result.push_back(&object); });
    }
    return result;
}

void SetSizeDeltaX(CanvasRect& rect, float value) {
    rect.SetSizeDelta({value, rect.SizeDelta().y});
}

void SetSizeDeltaY(CanvasRect& rect, float value) {
    rect.SetSizeDelta({rect.SizeDelta().x, value});
}

void SetAnchorPosX(CanvasRect& rect, float value) {
    rect.SetAnchoredPosition({value, rect.AnchoredPosition().y});
}

void SetAnchorPosY(CanvasRect& rect, float value) {
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, value});
}

void SetPivotPosX(CanvasRect& rect, float value) {
    rect.SetPivot({value, rect.Pivot().y});
}

void SetPivotPosY(CanvasRect& rect, float value) {
    rect.SetPivot({rect.Pivot().x, value});
}

void SetLocalEulerAnglesX(Transform& transform, float value) {
    SetLocalEulerAngle(transform, 0, value);
}

void SetLocalEulerAnglesY(Transform& transform, float value) {
    SetLocalEulerAngle(transform, 1, value);
}

void SetLocalEulerAnglesZ(Transform& transform, float value) {
    SetLocalEulerAngle(transform, 2, value);
}

void SetLeft(CanvasRect& rt, float left) {
    rt.SetOffsetMin({left, rt.OffsetMin().y});
}

void SetRight(CanvasRect& rt, float right) {
    rt.SetOffsetMax({-right, rt.OffsetMax().y});
}

void SetTop(CanvasRect& rt, float top) {
    rt.SetOffsetMax({rt.OffsetMax().x, -top});
}

void SetBottom(CanvasRect& rt, float bottom) {
    rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

void SetLRTB(CanvasRect& rt, const Vec4& poss) {
    SetLeft(rt, poss.x);
    SetRight(rt, poss.y);
    SetTop(rt, poss.z);
    SetBottom(rt, poss.w);
}

Vec4 GetLRTB(const CanvasRect& rt) {
    return {rt.OffsetMin().x, -rt.OffsetMax().x, -rt.OffsetMax().y, rt.OffsetMin().y};
}

void SetPivot(CanvasRect* rectTransform, Vec2 pivot) {
    if (rectTransform) {
        MovePivot(*rectTransform, pivot, math::One, math::Identity);
    }
}

void SetPivotWithoutChangingPosition(CanvasRect& rectTransform, Vec2 pivot) {
    // The shift is added to the local position, so it must be turned into the parent's space, not the world's.
    const Transform& transform = rectTransform.GetTransform();
    MovePivot(rectTransform, pivot, transform.LocalScale(), transform.LocalRotation());
}

Quat InverseTransformRotation(const Transform& targetTransform, const Quat& worldRotation) {
    return math::Inverse(targetTransform.Rotation()) * worldRotation;
}

Quat TransformRotation(const Transform& targetTransform, const Quat& localRotation) {
    return targetTransform.Rotation() * localRotation;
}

} // namespace tolvane::TransformExtensions
