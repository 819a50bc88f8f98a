/*
 * Sends one body colour to the painters in the list, and each painter writes it to the renderers'
 * own copies of its shared material. Paint and PaintWithoutSave both go through Apply, which also
 * recolours the spoilers; only Paint then records and saves. Initialize starts from the loadout's
 * colour, and Restore sends the stock colours back through the same painters.
 */
#include "garage/customizer/Vexo_Customizer_PaintManager.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

Vexo_Customizer_PaintManager* Vexo_Customizer_Paint::PaintManager() const {
    return Object().GetComponentInParent<Vexo_Customizer_PaintManager>();
}

// A painter without a material switches itself off. While the manager, the customizer or the car
// can't be found, nothing is collected, so a later call can still do it.
void Vexo_Customizer_Paint::UpdatePaint(const Color& color) {
    if (!paintMaterial) {
        SetEnabled(false);
        return;
    }
    Vexo_CarControllerV4* car = CarController();
    if (!PaintManager() || !ModApplier() || !car) {
        return;
    }
    // The search runs once and the copies are kept, so later colours go straight to them. Inactive
    // renderers are included, so hidden parts are painted too.
    if (!_collected) {
        _collected = true;
        for (MeshRenderer* renderer : car->Object().GetComponentsInChildren<MeshRenderer>(Include::Inactive)) {
            for (int slot = 0; slot < static_cast<int>(renderer->materials.size()); ++slot) {
                if (renderer->materials[slot] == paintMaterial) {
                    _instanceMaterials.push_back(renderer->OwnMaterial(slot));
                }
            }
        }
    }
    for (const std::shared_ptr<Material>& copy : _instanceMaterials) {
        copy->SetColor(id, color);
    }
}

void Vexo_Customizer_PaintManager::Initialize() {
    Vexo_Customizer* root = ModApplier();
    if (paints.empty() || !root) {
        return;
    }
    color = root->GetLoadout().paint;
    // On the first call defaultColors is still empty, so Restore paints nothing and an unpainted
    // car keeps its look.
    if (Vexo_Customizer_Loadout::IsUnpainted(color)) {
        Restore();
    } else {
        Paint(color);
    }
    // Read from the shared materials, which painting leaves alone, so these are stock colours even
    // after the Paint above. Clearing first keeps a repeated call from appending a second set.
    defaultColors.clear();
    for (const Ref<Vexo_Customizer_Paint>& painter : paints) {
        if (painter && painter->paintMaterial) {
            defaultColors.push_back(painter->paintMaterial->GetColor(painter->id).value_or(Color::White));
        }
    }
}

void Vexo_Customizer_PaintManager::Restore() {
    if (Vexo_Customizer* root = ModApplier()) {
        color = root->GetLoadout().paint;
    }
    for (std::size_t i = 0; i < defaultColors.size() && i < paints.size(); ++i) {
        if (paints[i]) {
            paints[i]->UpdatePaint(defaultColors[i]);
        }
    }
}

void Vexo_Customizer_PaintManager::Apply(const Color& paint) {
    color = paint;
    for (const Ref<Vexo_Customizer_Paint>& painter : paints) {
        if (painter) {
            painter->UpdatePaint(paint);
        }
    }
    // The spoilers follow the body at once, rather than one colour behind it.
    Vexo_Customizer* root = ModApplier();
    // The unpainted marker is not passed on to the spoilers.
    if (Vexo_Customizer_SpoilerManager* spoilers = root ? root->SpoilerManager() : nullptr;
        spoilers && !Vexo_Customizer_Loadout::IsUnpainted(paint)) {
        spoilers->Paint(paint);
    }
}

void Vexo_Customizer_PaintManager::Paint(const Color& paint) {
    if (paints.empty()) {
        return;
    }
    Apply(paint);
    RecordAndSave();
}

void Vexo_Customizer_PaintManager::PaintWithoutSave(const Color& paint) {
    if (!paints.empty()) {
        Apply(paint);
    }
}

} // namespace tolvane
