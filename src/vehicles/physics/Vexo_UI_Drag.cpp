/*
 * Forwards each drag to the registry's active player camera, and drops it when there is no
 * registry or no camera.
 */
#include "vehicles/physics/Vexo_UI_Drag.h"

#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

void Vexo_UI_Drag::OnDrag(const CanvasPointer& pointer) {
    const Vexo_SceneManager* registry = Vexo_SceneManager::Instance();
    if (registry && registry->activePlayerCamera) {
        registry->activePlayerCamera->OnDrag(pointer);
    }
}

} // namespace tolvane
