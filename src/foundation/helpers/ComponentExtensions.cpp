#include "foundation/helpers/ComponentExtensions.h"

#include "engine/core/Strings.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace tolvane {

bool ComponentExtensions::IsInstancedMaterial(const Material* material) {
    return material && material->isInstance;
}

void ComponentExtensions::DestroyAllInstancedMaterials(const Ref<Drawable>& renderer) {
    if (!renderer) {
        return;
    }
    for (std::shared_ptr<Material>& material : renderer->materials) {
        if (IsInstancedMaterial(material.get())) {
            material.reset();
        }
    }
}

SceneObject& TolvaneHelpers::Component::FindObjectInScene(std::string_view path) {
    if (path.empty()) {
        throw std::invalid_argument("The path is null");
    }
    const std::string slashed = strings::ReplaceAll(path, "\\", "/");
    std::vector<std::string_view> names = strings::Split(slashed, '/');
    std::erase(names, std::string_view());

    tolvane::SceneObject* current = nullptr;
    for (const std::string_view name : names) {
        const auto candidates = current ? current->Children() : Scene::Roots();
        const auto found = std::ranges::find(candidates, name, &tolvane::SceneObject::Name);
        current = found != candidates.end() ? *found : nullptr;
        if (!current) {
            break;
        }
    }
    if (!current) {
        throw std::invalid_argument("The path is corrupt");
    }
    return *current;
}

} // namespace tolvane
