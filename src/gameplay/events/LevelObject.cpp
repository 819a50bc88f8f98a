/*
 * Prepares a reporting piece's collider as a trigger on creation, then filters what enters it.
 */
#include "gameplay/events/LevelObject.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void LevelObject::OnCreate() {
    if (!Reports()) {
        return;
    }
    if (Collider* const trigger = Object().GetComponent<Collider>()) {
        trigger->SetTrigger(true);
    } else {
        Log::Error("[LevelObject] '{}' has role {} but no Collider to use as a trigger.", Name(), EnumName(role));
    }
}

// The tag is read from the root, so a collider on any child of the car counts. An entry while
// disarmed is dropped, not kept for later.
void LevelObject::OnTriggerEnter(Collider& other) {
    if (_armed && Reports() && other.Object().Root().Tag() == vehicleTag) {
        VehicleEntered.Invoke(*this);
    }
}

} // namespace tolvane
