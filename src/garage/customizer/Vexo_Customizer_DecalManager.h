#pragma once

#include "garage/customizer/Vexo_Customizer.h"

#include <array>
#include <memory>
#include <vector>

namespace tolvane {

class Drawable;
class Material;

/// One place on the body that shows a decal: the drawable on its object or below it, whose material is the decal.
class Vexo_Customizer_Decal final : public Vexo_Customizer_Component {
public:
    void SetDecal(const std::shared_ptr<Material>& material);

private:
    Ref<Drawable> _decalRenderer;
};

/// The four decal places of the car (front, back, left, right) and the decals that they can show.
class Vexo_Customizer_DecalManager final : public Vexo_Customizer_Component {
public:
    Ref<Vexo_Customizer_Decal> decalFront, decalBack, decalLeft, decalRight; // locations 0, 1, 2, 3
    int index_decalFront = -1, index_decalBack = -1, index_decalLeft = -1, index_decalRight = -1;
    std::vector<std::shared_ptr<Material>> decals;
    std::shared_ptr<Material> decal_Null; // an empty place

    void Initialize();
    void Restore();
    /// Any location out of 0..3 changes no place, but the loadout is still saved.
    void Upgrade(int location, const std::shared_ptr<Material>& material);
    void UpgradeWithoutSave(int location, const std::shared_ptr<Material>& material);
    void DisableAll();
    void EnableAll();
    /// The last index of that material; -1 when it is not in the list.
    int FindMaterialIndex(const std::shared_ptr<Material>& material) const;

private:
    struct Slot {
        Ref<Vexo_Customizer_Decal>* decal;
        int* index;
    };
    std::array<Slot, 4> Slots();
    void Blank(bool shown);
};

} // namespace tolvane
