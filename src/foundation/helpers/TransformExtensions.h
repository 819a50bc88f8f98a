#pragma once

#include "engine/scene/SceneObject.h"

#include <vector>

namespace tolvane {

class CanvasRect;

namespace TransformExtensions {

// The hierarchy

/// Tries the children of each level, by name or path, before the subtrees below them. Null when there is none.
SceneObject* FindDeepChild(const SceneObject* aParent, std::string_view aName);

namespace detail {
void LogDeepChildMiss(const SceneObject& parent, std::string_view name);
}

/// That child's T, or the child itself for SceneObject. A miss is logged.
template <class T>
T* FindDeepChild(const SceneObject& aParent, std::string_view aName) {
    SceneObject* const child = FindDeepChild(&aParent, aName);
    T* found = nullptr;
    if constexpr (std::same_as<T, SceneObject>) {
        found = child;
    } else if (child) {
        found = child->GetComponent<T>();
    }
    if (!found) {
        detail::LogDeepChildMiss(aParent, aName);
    }
    return found;
}

/// They stay listed until the end of the frame.
void DestroyAllChildren(const SceneObject& parent);
/// Every descendant, active or not, each before its own children; appended to `result`.
std::vector<SceneObject*> GetAllChilds(const SceneObject& parent, std::vector<SceneObject*> result = {});

// One coordinate, the others kept

void SetSizeDeltaX(CanvasRect& rect, float value);
void SetSizeDeltaY(CanvasRect& rect, float value);
void SetAnchorPosX(CanvasRect& rect, float value);
void SetAnchorPosY(CanvasRect& rect, float value);
void SetPivotPosX(CanvasRect& rect, float value);
void SetPivotPosY(CanvasRect& rect, float value);
void SetLocalEulerAnglesX(Transform& transform, float value);
void SetLocalEulerAnglesY(Transform& transform, float value);
void SetLocalEulerAnglesZ(Transform& transform, float value);

// The insets of a stretched rectangle; positive is inwards. Four of them travel as left, right, top, bottom.

void SetLeft(CanvasRect& rt, float left);
void SetRight(CanvasRect& rt, float right);
void SetTop(CanvasRect& rt, float top);
void SetBottom(CanvasRect& rt, float bottom);
void SetLRTB(CanvasRect& rt, const Vec4& poss);
Vec4 GetLRTB(const CanvasRect& rt);

/// Both keep the rectangle where it is; only the second allows for its scale and rotation.
void SetPivot(CanvasRect* rectTransform, Vec2 pivot);
void SetPivotWithoutChangingPosition(CanvasRect& rectTransform, Vec2 pivot);

Quat InverseTransformRotation(const Transform& targetTransform, const Quat& worldRotation);
Quat TransformRotation(const Transform& targetTransform, const Quat& localRotation);

} // namespace TransformExtensions
} // namespace tolvane
