/*
 * Does the class-independent work of SingletonComponent: refusing a duplicate, and making an
 * instance from a template.
 */
#include "foundation/singletons/SingletonComponent.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

namespace tolvane::detail {

void RefuseDuplicateSingleton(const std::type_info& type, SceneObject& object, bool destroy) {
    Log::Error("[SingletonComponent] Instance already set for type {}", FullTypeName(type));
    if (destroy) {
        object.Destroy();
    }
}

SceneObject* InstantiateSingletonTemplate(const std::type_info& type) {
    // Existence is tested first, so that Current is not reached without an engine.
    if (!Engine::Exists() || !Engine::IsMainThread() || Engine::Current().IsQuitting()) {
        return nullptr;
    }
    // The class name serves as the resource path, so renaming the class means renaming its
    // template.
    const auto original = Resources::Load<ObjectTemplate>(TypeName(type));
    return original ? &original->Instantiate({.pose = Pose{}}) : nullptr;
}

} // namespace tolvane::detail
