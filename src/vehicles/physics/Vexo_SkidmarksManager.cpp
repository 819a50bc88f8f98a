/*
 * Creates a skid mark object for each ground surface that has a template and routes a wheel's
 * request to the one for its ground. The list runs parallel to the friction table, so one ground
 * index serves for both.
 */
#include "vehicles/physics/Vexo_SkidmarksManager.h"

#include "engine/physics/SurfaceMaterial.h"
#include "engine/scene/ObjectTemplate.h"
#include "vehicles/physics/Vexo_GroundMaterials.h"
#include "vehicles/physics/Vexo_Skidmarks.h"

namespace tolvane {

void Vexo_SkidmarksManager::OnCreate() {
    BecomeInstance();
    for (const auto& surface : GroundMaterials().frictions) {
        // Added even for a surface without a template: the empty entry keeps later indices in step
        // with the table.
        Ref<Vexo_Skidmarks>& marks = skidmarks.emplace_back();
        if (surface.skidmark) {
            SceneObject& object = surface.skidmark->Instantiate({.parent = &Object(), .pose = Pose{}});
            object.SetName(object.Name() + "_" + (surface.groundMaterial ? surface.groundMaterial->name : ""));
            marks = object.GetComponent<Vexo_Skidmarks>();
        }
    }
}

int Vexo_SkidmarksManager::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex,
                                       int groundIndex) {
    Vexo_Skidmarks* marks = Surface(groundIndex);
    // The first request on a new surface only records it: after surface 0, a request for 2 answers
    // -1, and the next for 2 is passed on. A surface without marks leaves the record unchanged.
    if (!marks || std::exchange(_lastGroundIndex, groundIndex) != groundIndex) {
        return -1;
    }
    return marks->AddSkidMark(pos, normal, intensity, width, lastIndex);
}

void Vexo_SkidmarksManager::CleanSkidmarks() {
    for (int index = 0; index < std::ssize(skidmarks); ++index) {
        CleanSkidmarks(index);
    }
}

void Vexo_SkidmarksManager::CleanSkidmarks(int index) {
    if (Vexo_Skidmarks* marks = Surface(index)) {
        marks->Clean();
    }
}

Vexo_Skidmarks* Vexo_SkidmarksManager::Surface(int index) const {
    return index >= 0 && index < std::ssize(skidmarks) ? skidmarks[static_cast<size_t>(index)].Get() : nullptr;
}

} // namespace tolvane
