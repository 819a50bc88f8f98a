/*
 * Shows one spoiler of the list at a time and gives its painted slot the body colour. Changes of
 * spoiler go through Show, which reports whether there is one to paint; the colour then comes from
 * the loadout. Upgrade adds recording and saving to what UpgradeWithoutSave does. A spoiler also
 * repaints itself in OnEnable, with the loadout's paint or else its own colour.
 */
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void Vexo_Customizer_Spoiler::UpdatePaint(const Color& paint) {
    // The slot must exist on the renderer. OwnMaterial is coloured rather than the entry in
    // materials, so the shared material stays as it is.
    if (index != -1 && bodyRenderer && index >= 0 && index < static_cast<int>(bodyRenderer->materials.size())) {
        bodyRenderer->OwnMaterial(index)->SetColor("_BaseColor", paint);
    }
}

void Vexo_Customizer_Spoiler::OnEnable() {
    if (index == -1) {
        return;
    }
    // On an unpainted car the spoiler keeps the colour it already holds, grey by default.
    if (Vexo_Customizer* root = ModApplier(); root && !Vexo_Customizer_Loadout::IsUnpainted(root->GetLoadout().paint)) {
        color = root->GetLoadout().paint;
    }
    UpdatePaint(color);
}

void Vexo_Customizer_SpoilerManager::Initialize() {
    Vexo_Customizer* root = ModApplier();
    if (spoilers.empty() || !root) {
        return;
    }
    const Vexo_Customizer_Loadout& loadout = root->GetLoadout();
    // A stored index that names no spoiler is none.
    const int index =
        loadout.spoiler >= 0 && loadout.spoiler < static_cast<int>(spoilers.size()) ? loadout.spoiler : -1;
    Show(index);
    if (index != -1 && !Vexo_Customizer_Loadout::IsUnpainted(loadout.paint)) {
        Paint(loadout.paint);
    }
}

// Hides the whole list first, so the previous spoiler never stays on beside the new one. Returns
// false for -1, an index out of range or an empty entry; spoilerIndex takes the value even then.
bool Vexo_Customizer_SpoilerManager::Show(int index) {
    spoilerIndex = index;
    DisableAll();
    if (index < 0 || index >= static_cast<int>(spoilers.size()) || !spoilers[index]) {
        return false;
    }
    spoilers[index]->Object().SetActive(true);
    return true;
}

void Vexo_Customizer_SpoilerManager::Upgrade(int index) {
    if (spoilers.empty() || index < -1 || index >= static_cast<int>(spoilers.size())) {
        return;
    }
    UpgradeWithoutSave(index);
    // Taking the spoiler off is a choice too, and lasts.
    RecordAndSave();
}

void Vexo_Customizer_SpoilerManager::UpgradeWithoutSave(int index) {
    if (spoilers.empty() || index < -1 || index >= static_cast<int>(spoilers.size())) {
        return;
    }
    // False also when the spoiler is taken off, and then there is nothing to paint.
    if (!Show(index)) {
        return;
    }
    Vexo_Customizer* root = ModApplier();
    if (root && !Vexo_Customizer_Loadout::IsUnpainted(root->GetLoadout().paint) && spoilers[index]->bodyRenderer) {
        Paint(root->GetLoadout().paint);
    }
}

void Vexo_Customizer_SpoilerManager::Paint(const Color& paint) {
    // With no spoiler worn, a new body colour is not passed on.
    if (spoilers.empty() || spoilerIndex == -1) {
        return;
    }
    // Hidden spoilers are painted along with the worn one.
    for (const Ref<Vexo_Customizer_Spoiler>& spoiler : spoilers) {
        if (spoiler) {
            spoiler->UpdatePaint(paint);
        }
    }
}

void Vexo_Customizer_SpoilerManager::Restore() {
    spoilerIndex = -1;
    DisableAll();
}

void Vexo_Customizer_SpoilerManager::DisableAll() {
    for (const Ref<Vexo_Customizer_Spoiler>& spoiler : spoilers) {
        if (spoiler) {
            spoiler->Object().SetActive(false);
        }
    }
}

void Vexo_Customizer_SpoilerManager::EnableAll() {
    for (const Ref<Vexo_Customizer_Spoiler>& spoiler : spoilers) {
        if (spoiler) {
            spoiler->Object().SetActive(true);
        }
    }
}

} // namespace tolvane
