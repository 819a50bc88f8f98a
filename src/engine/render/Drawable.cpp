/*
 * Manages a drawable's materials and property blocks by slot and answers whether the cameras can
 * reach it. OwnMaterial builds on SharedMaterial and remembers its copies by weak pointer, so it
 * can tell them from materials put into the slot by other code. Both visibility tests go through
 * the active cameras and fail at once for a component that is not enabled.
 */
#include "engine/render/Drawable.h"

#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"

namespace tolvane {

std::shared_ptr<Material> Drawable::SharedMaterial(int slot) const {
    return slot >= 0 && slot < std::ssize(materials) ? materials[slot] : nullptr;
}

std::shared_ptr<Material> Drawable::OwnMaterial(int slot) {
    const std::shared_ptr<Material> current = SharedMaterial(slot);
    if (!current) {
        return nullptr;
    }
    _ownMaterials.resize(materials.size());
    // An expired pointer locks to null and a reassigned slot no longer matches, so either leads to
    // a fresh copy. Repeated calls otherwise return the same one.
    if (_ownMaterials[slot].lock() != current) {
        _ownMaterials[slot] = materials[slot] = std::make_shared<Material>(*current);
        materials[slot]->isInstance = true;
    }
    return materials[slot];
}

void Drawable::SetProperties(const PropertyBlock& block, int slot) {
    if (slot >= 0 && slot < std::ssize(materials)) {
        _slotProperties.resize(materials.size());
        _slotProperties[slot] = block;
    }
}

const PropertyBlock& Drawable::Properties(int slot) const {
    static const PropertyBlock None;
    return slot >= 0 && slot < std::ssize(_slotProperties) ? _slotProperties[slot] : None;
}

bool Drawable::IsSeen() const {
    return IsActiveAndEnabled() && std::ranges::any_of(ActiveSet<Camera>::All(), [this](const Camera* camera) {
               return camera->Shows(*this, WorldBounds(), camera->CurrentView());
           });
}

bool Drawable::IsWithinReach() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // Without a limit the bounds are not needed: one active camera anywhere is enough.
    const Bounds bounds = drawDistance > 0.0f ? WorldBounds() : Bounds();
    return std::ranges::any_of(ActiveSet<Camera>::All(), [&](const Camera* camera) {
        const Vec3 eye = camera->GetTransform().Position();
        return drawDistance <= 0.0f || glm::distance(eye, bounds.ClosestPoint(eye)) <= drawDistance;
    });
}

void Drawable::OnEnable() {
    ActiveSet<Drawable>::Add(*this);
}

void Drawable::OnDisable() {
    ActiveSet<Drawable>::Remove(*this);
}

} // namespace tolvane
