/*
 * Keeps at most one siren of the list switched on, or none at index -1. Initialize, Upgrade and
 * UpgradeWithoutSave check the index and hand it to Show, which hides the whole list before it
 * shows the chosen entry; only Upgrade also records and saves.
 */
#include "garage/customizer/Vexo_Customizer_SirenManager.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

void Vexo_Customizer_SirenManager::Initialize() {
    Vexo_Customizer* root = ModApplier();
    if (sirens.empty() || !root) {
        return;
    }
    const int stored = root->GetLoadout().siren;
    // A stored index outside the list counts as no siren: with 3 sirens, 0 to 2 are kept and 3
    // becomes -1.
    Show(stored >= 0 && stored < static_cast<int>(sirens.size()) ? stored : -1);
}

void Vexo_Customizer_SirenManager::Show(int index) {
    sirenIndex = index;
    DisableAll();
    // An empty entry is passed over, which leaves all sirens hidden while sirenIndex still names
    // it.
    if (index >= 0 && index < static_cast<int>(sirens.size()) && sirens[index]) {
        sirens[index]->Object().SetActive(true);
    }
}

void Vexo_Customizer_SirenManager::Upgrade(int index) {
    if (sirens.empty() || index < -1 || index >= static_cast<int>(sirens.size())) {
        return;
    }
    Show(index);
    RecordAndSave();
}

void Vexo_Customizer_SirenManager::UpgradeWithoutSave(int index) {
    if (!sirens.empty() && index >= -1 && index < static_cast<int>(sirens.size())) {
        Show(index);
    }
}

void Vexo_Customizer_SirenManager::Restore() {
    sirenIndex = -1;
    DisableAll();
}

void Vexo_Customizer_SirenManager::DisableAll() {
    for (const Ref<Vexo_Customizer_Siren>& siren : sirens) {
        if (siren) {
            siren->Object().SetActive(false);
        }
    }
}

void Vexo_Customizer_SirenManager::EnableAll() {
    for (const Ref<Vexo_Customizer_Siren>& siren : sirens) {
        if (siren) {
            siren->Object().SetActive(true);
        }
    }
}

} // namespace tolvane
