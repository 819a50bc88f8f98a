/*
 * Forwards each call to the scene manager or the skidmarks manager, looked up anew every time;
 * while there is no instance, the call is dropped, not kept for later.
 */
#include "vehicles/physics/Vexo.h"

#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_SkidmarksManager.h"

namespace tolvane::Vexo {

void SetBehavior(int behaviorIndex) {
    if (Vexo_SceneManager* manager = Vexo_SceneManager::Instance()) {
        manager->SetBehavior(behaviorIndex);
    }
}

void CleanSkidmarks() {
    if (Vexo_SkidmarksManager* manager = Vexo_SkidmarksManager::Instance()) {
        manager->CleanSkidmarks();
    }
}

void CleanSkidmarks(int groundIndex) {
    if (Vexo_SkidmarksManager* manager = Vexo_SkidmarksManager::Instance()) {
        manager->CleanSkidmarks(groundIndex);
    }
}

} // namespace tolvane::Vexo
