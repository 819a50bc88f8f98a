/*
 * Shows one neon under the car by setting its material, and keeps that material's index in the
 * list. The neon object is found or created on first use, and the other methods reach it through
 * the same accessor. Start-up takes the index from the loadout, and an upgrade sets the material
 * and index before it records and saves.
 */
#include "garage/customizer/Vexo_Customizer_NeonManager.h"

#include "engine/render/Drawable.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void Vexo_Customizer_Neon::SetNeonMaterial(const std::shared_ptr<Material>& material) {
    if (!_neonRenderer) {
        // Kept after the first find; a neon without a drawable is searched again on each call and
        // shows nothing.
        _neonRenderer = Object().GetComponentInChildren<Drawable>(Include::Inactive);
    }
    if (_neonRenderer) {
        _neonRenderer->materials = {material};
    }
}

Vexo_Customizer_Neon& Vexo_Customizer_NeonManager::Neon() {
    if (!_neon) {
        Vexo_Customizer_Neon* found = Object().GetComponentInChildren<Vexo_Customizer_Neon>(Include::Inactive);
        // Creates the neon when the car has none, so callers always get an object, and even a call
        // that hides the neon may add one.
        _neon = found ? found : &Object().AddChild("Neon").AddComponent<Vexo_Customizer_Neon>();
    }
    return *_neon;
}

void Vexo_Customizer_NeonManager::Initialize() {
    if (neon_Null) {
        Neon().SetNeonMaterial(neon_Null);
    }
    Vexo_Customizer* root = ModApplier();
    // Without a root the index is -1. With two neons, a stored 2 also becomes -1, and the object's
    // active state is then left as it was.
    index = root ? root->GetLoadout().neonIndex : -1;
    // A stored index that names no neon is none.
    if (index < 0 || index >= static_cast<int>(neons.size())) {
        index = -1;
        return;
    }
    Neon().Object().SetActive(true);
    Neon().SetNeonMaterial(neons[index]);
}

void Vexo_Customizer_NeonManager::UpgradeWithoutSave(const std::shared_ptr<Material>& material) {
    Neon().Object().SetActive(true);
    Neon().SetNeonMaterial(material);
    // A material outside the list is shown all the same, but is recorded as -1.
    index = FindMaterialIndex(material);
}

void Vexo_Customizer_NeonManager::Upgrade(const std::shared_ptr<Material>& material) {
    UpgradeWithoutSave(material);
    RecordAndSave();
}

int Vexo_Customizer_NeonManager::FindMaterialIndex(const std::shared_ptr<Material>& material) const {
    // Runs from the end, so of two equal entries the later one is found. The pointers are
    // compared, not the look of the materials.
    for (int i = static_cast<int>(neons.size()) - 1; i >= 0; --i) {
        if (neons[i] == material) {
            return i;
        }
    }
    return -1;
}

void Vexo_Customizer_NeonManager::Restore() {
    // Without an empty material nothing changes here, and the neon stays visible.
    if (neon_Null) {
        Neon().SetNeonMaterial(neon_Null);
        Neon().Object().SetActive(false);
    }
}

void Vexo_Customizer_NeonManager::DisableAll() {
    Neon().SetNeonMaterial(neon_Null);
    Neon().Object().SetActive(false);
}

// Shows the object with the empty material and keeps the index; Initialize or an upgrade puts a
// chosen neon back.
void Vexo_Customizer_NeonManager::EnableAll() {
    Neon().SetNeonMaterial(neon_Null);
    Neon().Object().SetActive(true);
}

} // namespace tolvane
