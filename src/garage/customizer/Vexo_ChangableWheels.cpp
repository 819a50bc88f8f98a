/*
 * Keeps the loaded wheel catalogue in one shared pointer; while that is null, each Instance call
 * tries the load again, and ResetInstance drops this reference.
 */
#include "garage/customizer/Vexo_ChangableWheels.h"

#include "engine/core/GameStatic.h"
#include "engine/scene/Resources.h"

namespace tolvane {
namespace {

GameStatic<std::shared_ptr<const Vexo_ChangableWheels>> instance;

} // namespace

const Vexo_ChangableWheels* Vexo_ChangableWheels::Instance() {
    if (!*instance) {
        *instance = Resources::Load<Vexo_ChangableWheels>(ResourcePath);
    }
    return instance->get();
}

void Vexo_ChangableWheels::ResetInstance() {
    instance->reset();
}

} // namespace tolvane
