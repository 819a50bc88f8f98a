/*
 * Looks materials up by name in a map and makes the missing ones, so that equal names share one
 * object.
 */
#include "engine/physics/SurfaceMaterial.h"

#include "engine/core/GameStatic.h"

#include <map>

namespace tolvane {

namespace {

GameStatic<std::map<std::string, std::shared_ptr<SurfaceMaterial>, std::less<>>> materials;

} // namespace

std::shared_ptr<SurfaceMaterial> SurfaceMaterial::Named(std::string_view name) {
    // A new name gets an empty pointer here, which the reference then fills.
    std::shared_ptr<SurfaceMaterial>& material = (*materials)[std::string(name)];
    if (!material) {
        material = std::make_shared<SurfaceMaterial>(SurfaceMaterial{std::string(name)});
    }
    return material;
}

} // namespace tolvane
