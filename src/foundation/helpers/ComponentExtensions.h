#pragma once

#include "foundation/helpers/TransformExtensions.h"

namespace tolvane {

class Drawable;
class Material;

namespace ComponentExtensions {

template <class T>
T& GetOrAddComponent(SceneObject& object) {
    return object.GetOrAddComponent<T>();
}

/// The first T of every descendant that has one, active or not.
template <class T>
std::vector<T*> FindChildObjectsOfType(const Component& thisComponent) {
    std::vector<T*> found;
    for (const SceneObject* descendant : TransformExtensions::GetAllChilds(thisComponent.Object())) {
        if (T* const component = descendant->GetComponent<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

/// The nearest ancestor that has a T, never the object itself; or null.
template <class T>
SceneObject* GetFirstParentWithComponent(const SceneObject& object) {
    SceneObject* ancestor = object.Parent();
    while (ancestor && !ancestor->GetComponent<T>()) {
        ancestor = ancestor->Parent();
    }
    return ancestor;
}

/// A copy that a renderer has made for itself.
bool IsInstancedMaterial(const Material* material);
/// Empties the slots that hold such copies.
void DestroyAllInstancedMaterials(const Ref<Drawable>& renderer);

} // namespace ComponentExtensions

namespace TolvaneHelpers::Component {

/// Follows names from a root of the scene, with "/" or "\" between them. Throws std::invalid_argument for a path that
/// is empty or leads nowhere.
tolvane::SceneObject& FindObjectInScene(std::string_view path);

/// Null when the object at that path has no T.
template <class T>
T* FindComponentInScene(std::string_view path) {
    return FindObjectInScene(path).GetComponent<T>();
}

} // namespace TolvaneHelpers::Component
} // namespace tolvane
