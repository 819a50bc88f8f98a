#include "foundation/helpers/SceneObjectExtensions.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace tolvane {

namespace SceneObjectExtensions {

std::vector<SceneObject*> GetAllSceneObjectsInSceneDeep(const std::vector<std::string>& excludedNames) {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : Scene::Roots()) {
        if (!root->IsKeptAcrossScenes() && std::ranges::count(excludedNames, root->Name()) == 0) {
            TolvaneHelpers::SceneObject::GetAllChildSceneObjectsDeep(root, objects, excludedNames);
        }
    }
    return objects;
}

std::vector<SceneObject*> GetAllChildSceneObjectsDeep(SceneObject& object,
                                                      const std::vector<std::string>& excludedNames) {
    std::vector<SceneObject*> objects;
    TolvaneHelpers::SceneObject::GetAllChildSceneObjectsDeep(&object, objects, excludedNames);
    return objects;
}

void ChangeLayerWithChildren(SceneObject& object, std::string_view layerName) {
    if (const std::optional<int> layer = layerName.empty() ? Layers::Default : Layers::Find(layerName)) {
        object.SetLayerRecursively(*layer);
    } else {
        Log::Error("[SceneObjectExtensions] There is no layer named '{}'.", layerName);
    }
}

} // namespace SceneObjectExtensions

void TolvaneHelpers::SceneObject::GetAllChildSceneObjectsDeep(tolvane::SceneObject* object,
                                                              std::vector<tolvane::SceneObject*>& listReference,
                                                              const std::vector<std::string>& excludedNames) {
    if (!object) {
        return;
    }
    listReference.push_back(object);
    for (tolvane::SceneObject* child : object->Children()) {
        if (std::ranges::count(excludedNames, child->Name()) == 0) {
            GetAllChildSceneObjectsDeep(child, listReference, excludedNames);
        }
    }
}

} // namespace tolvane
