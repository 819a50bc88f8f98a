/*
 * Shows decals at four places on the car and keeps, for each place, the index of its decal in the
 * list. Each place is handled as a slot that pairs the decal object with its index, so one loop or
 * one location number serves all four. Start-up copies the indices from the loadout, blanks every
 * place and then shows the ones whose index is valid. An upgrade changes one slot, and then the
 * manager is recorded and saved.
 */
#include "garage/customizer/Vexo_Customizer_DecalManager.h"

#include "engine/render/Drawable.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void Vexo_Customizer_Decal::SetDecal(const std::shared_ptr<Material>& material) {
    // Looked up on first use and then kept. Inactive objects are included because the manager
    // hides places before it sets their decals.
    if (!_decalRenderer) {
        _decalRenderer = Object().GetComponentInChildren<Drawable>(Include::Inactive);
    }
    if (_decalRenderer) {
        // Replaces the drawable's whole material list with this single one.
        _decalRenderer->materials = {material};
    }
}

// The order is the location number, so it must stay front, back, left, right. The slots point at
// the manager's own members, so writing through one changes the manager.
std::array<Vexo_Customizer_DecalManager::Slot, 4> Vexo_Customizer_DecalManager::Slots() {
    return {Slot{&decalFront, &index_decalFront}, Slot{&decalBack, &index_decalBack},
            Slot{&decalLeft, &index_decalLeft}, Slot{&decalRight, &index_decalRight}};
}

void Vexo_Customizer_DecalManager::Initialize() {
    Vexo_Customizer* root = ModApplier();
    if (!root) {
        return;
    }
    const Vexo_Customizer_Loadout& loadout = root->GetLoadout();
    index_decalFront = loadout.decalIndexFront;
    index_decalBack = loadout.decalIndexBack;
    index_decalLeft = loadout.decalIndexLeft;
    index_decalRight = loadout.decalIndexRight;
    // Every place is blanked first, so those without a valid index stay hidden after the second
    // loop.
    for (const Slot& slot : Slots()) {
        if (*slot.decal) {
            if (decal_Null) {
                (*slot.decal)->SetDecal(decal_Null);
            }
            (*slot.decal)->Object().SetActive(false);
        }
    }
    // With no list to check against, the indices stay as stored instead of becoming -1.
    if (decals.empty()) {
        return;
    }
    // With three decals, index 2 shows the last one, while 3 becomes -1 and the place stays
    // hidden.
    for (const Slot& slot : Slots()) {
        // A stored index that names no decal is none.
        if (*slot.index < 0 || *slot.index >= static_cast<int>(decals.size())) {
            *slot.index = -1;
        } else if (*slot.decal) {
            (*slot.decal)->Object().SetActive(true);
            (*slot.decal)->SetDecal(decals[*slot.index]);
        }
    }
}

void Vexo_Customizer_DecalManager::UpgradeWithoutSave(int location, const std::shared_ptr<Material>& material) {
    if (location < 0 || location > 3) {
        return;
    }
    // The index is updated even when the place has no decal object. A material outside the list is
    // shown, but its index is -1.
    const Slot slot = Slots()[location];
    if (*slot.decal) {
        (*slot.decal)->Object().SetActive(true);
        (*slot.decal)->SetDecal(material);
    }
    *slot.index = FindMaterialIndex(material);
}

void Vexo_Customizer_DecalManager::Upgrade(int location, const std::shared_ptr<Material>& material) {
    UpgradeWithoutSave(location, material);
    RecordAndSave();
}

int Vexo_Customizer_DecalManager::FindMaterialIndex(const std::shared_ptr<Material>& material) const {
    // Searches backwards, so in a list A, B, A the material A is found at 2. Empty entries do not
    // match, so a null material gives -1.
    for (int i = static_cast<int>(decals.size()) - 1; i >= 0; --i) {
        if (decals[i] && decals[i] == material) {
            return i;
        }
    }
    return -1;
}

// Leaves the indices alone, so hiding or showing the places does not change what a later save
// records.
void Vexo_Customizer_DecalManager::Blank(bool shown) {
    for (const Slot& slot : Slots()) {
        if (*slot.decal) {
            if (decal_Null) {
                (*slot.decal)->SetDecal(decal_Null);
            }
            (*slot.decal)->Object().SetActive(shown);
        }
    }
}

void Vexo_Customizer_DecalManager::Restore() {
    Blank(false);
}

void Vexo_Customizer_DecalManager::DisableAll() {
    Blank(false);
}

void Vexo_Customizer_DecalManager::EnableAll() {
    Blank(true);
}

} // namespace tolvane
