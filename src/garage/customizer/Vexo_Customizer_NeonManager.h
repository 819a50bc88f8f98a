#pragma once

#include "garage/customizer/Vexo_Customizer.h"

#include <memory>
#include <vector>

namespace tolvane {

class Drawable;
class Material;

/// The glow under the car: the drawable on its object or below it, whose material is the neon.
class Vexo_Customizer_Neon final : public Vexo_Customizer_Component {
public:
    void SetNeonMaterial(const std::shared_ptr<Material>& material);

private:
    Ref<Drawable> _neonRenderer;
};

/// Which neon glows under the car.
class Vexo_Customizer_NeonManager final : public Vexo_Customizer_Component {
public:
    int index = -1;
    std::vector<std::shared_ptr<Material>> neons;
    std::shared_ptr<Material> neon_Null; // no glow

    /// The car's neon, made under this manager when it has none.
    Vexo_Customizer_Neon& Neon();

    void Initialize();
    void Restore();
    void Upgrade(const std::shared_ptr<Material>& material);
    void UpgradeWithoutSave(const std::shared_ptr<Material>& material);
    void DisableAll();
    void EnableAll();
    /// The last index of that material; a missing entry matches a missing material.
    int FindMaterialIndex(const std::shared_ptr<Material>& material) const;

private:
    Ref<Vexo_Customizer_Neon> _neon;
};

} // namespace tolvane
