#pragma once

#include "engine/core/Ref.h"
#include "engine/render/PropertyBlock.h"

#include <optional>

namespace tolvane {

class Drawable;
class Material;

/// Names one material slot of one renderer, and changes how it looks without touching or copying the shared material.
///
/// It keeps one block of overrides, begun from the renderer's own, and each setter hands all of it to the slot. While
/// the picker is not valid, setters do nothing and getters answer zero.
class MaterialPickerForRenderer {
public:
    Ref<Drawable> renderer;
    int materialIndex = -1;

    /// The renderer lives and has a material in that slot.
    bool IsValid() const { return GetMaterialAsShared() != nullptr; }
    std::shared_ptr<Material> GetMaterialAsShared() const;
    /// Null until it is first asked for while the picker is valid.
    PropertyBlock* GetPropertyBlock();

    void SetMaterialColorWithMPB(PropertyId propertyName, const Color& color);
    void SetMaterialTextureWithMPB(PropertyId propertyName, std::shared_ptr<const Texture> texture);
    void SetMaterialFloatWithMPB(PropertyId propertyName, float val);

    Color GetMaterialColorWithMPB(PropertyId propertyName);
    const Texture* GetMaterialTextureWithMPB(PropertyId propertyName);
    float GetMaterialFloatWithMPB(PropertyId propertyName);

private:
    void Apply();

    std::optional<PropertyBlock> _propertyBlock;
};

} // namespace tolvane
