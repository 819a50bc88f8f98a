/*
 * Builds subtrees in the world's template home, apart from the running objects, and copies them on
 * request.
 */
#include "engine/scene/ObjectTemplate.h"

#include "engine/scene/internal/World.h"

namespace tolvane {

std::shared_ptr<ObjectTemplate> ObjectTemplate::Create(std::string name, const Builder& build) {
    auto made = std::make_shared<ObjectTemplate>(std::move(name));
    // The constructor has already made the root there; what the builder creates has to land in the
    // same home.
    World::Get().BuildIn(World::Home::Template, [&] { build(made->Root()); });
    return made;
}

ObjectTemplate::ObjectTemplate(std::string name) {
    World::Get().BuildIn(World::Home::Template, [&] { _root = SceneObject::Create(std::move(name)); });
}

ObjectTemplate::~ObjectTemplate() {
    // Empty when the template roots went first, as in Engine::ClearEverything.
    if (_root) {
        _root->DestroyNow();
    }
}

SceneObject& ObjectTemplate::Instantiate(const SceneObject::Placement& placement) const {
    return tolvane::Instantiate(Root(), placement);
}

} // namespace tolvane
