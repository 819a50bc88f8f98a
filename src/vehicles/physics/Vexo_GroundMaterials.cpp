/*
 * Loads the table of ground surfaces when it is first asked for, looks entries up by index and
 * reads or writes them field by field. While the load yields nothing, each call to Instance tries
 * again.
 */
#include "vehicles/physics/Vexo_GroundMaterials.h"

#include "engine/core/Json.h"
#include "engine/scene/Resources.h"

namespace tolvane {

Vexo_GroundMaterials* Vexo_GroundMaterials::Instance() {
    static GameStatic<std::shared_ptr<Vexo_GroundMaterials>> instance;
    if (!*instance) {
        instance = Resources::Load<Vexo_GroundMaterials>(ResourcePath);
    }
    return instance->get();
}

// The result can refer into the table, so resizing frictions invalidates it.
const Vexo_GroundMaterials::GroundMaterialFrictions& Vexo_GroundMaterials::Surface(int groundIndex) const {
    static const GroundMaterialFrictions Plain;
    if (groundIndex >= 0 && groundIndex < std::ssize(frictions)) {
        return frictions[static_cast<std::size_t>(groundIndex)];
    }
    return frictions.empty() ? Plain : frictions.front();
}

void Vexo_GroundMaterials::Describe(Fields& field) {
    field("frictions", frictions);
}

void Vexo_GroundMaterials::GroundMaterialFrictions::Describe(Fields& field) {
    std::string materialName = groundMaterial ? groundMaterial->name : "";
    field("groundMaterial", materialName);
    // The material is stored by name and looked up when reading; an empty name leaves
    // groundMaterial as it was.
    if (field.IsReading() && !materialName.empty()) {
        groundMaterial = SurfaceMaterial::Named(materialName);
    }
    field("forwardStiffness", forwardStiffness);
    field("sidewaysStiffness", sidewaysStiffness);
    field("slip", slip);
    field("damp", damp);
    field("forDrift", forDrift);
    field("volume", volume);
    field("deflate", deflate);
}

} // namespace tolvane
