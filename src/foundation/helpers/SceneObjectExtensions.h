#pragma once

#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace tolvane {

/// Walks go depth first, over active and inactive objects. An object with an excluded name is left out with all below
/// it, unless the walk starts there.
namespace SceneObjectExtensions {

/// Of the running scene, without what is kept across scenes.
std::vector<SceneObject*> GetAllSceneObjectsInSceneDeep(const std::vector<std::string>& excludedNames = {});
/// The object itself comes first.
std::vector<SceneObject*> GetAllChildSceneObjectsDeep(SceneObject& object,
                                                      const std::vector<std::string>& excludedNames = {});
/// An empty name is "Default". An unknown one is logged and changes nothing.
void ChangeLayerWithChildren(SceneObject& object, std::string_view layerName);

} // namespace SceneObjectExtensions

namespace TolvaneHelpers::SceneObject {

/// Appends to the list; nothing for null.
void GetAllChildSceneObjectsDeep(tolvane::SceneObject* object, std::vector<tolvane::SceneObject*>& listReference,
                                 const std::vector<std::string>& excludedNames = {});

} // namespace TolvaneHelpers::SceneObject
} // namespace tolvane
