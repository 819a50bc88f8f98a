/*
 * Matches its objects to the vehicle settings on enabling, so a setting changed later shows at the
 * next enabling; missing settings count as no touch controls.
 */
#include "gameplay/hud/TouchControlsOnly.h"

#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {

void TouchControlsOnly::OnEnable() {
    const Vexo_Settings* vehicles = Vexo_Settings::Instance();
    const bool byTouch = vehicles && vehicles->mobileControllerEnabled;
    for (const Ref<SceneObject>& object : objects) {
        if (object && object->IsActive() != byTouch) {
            object->SetActive(byTouch);
        }
    }
}

} // namespace tolvane
