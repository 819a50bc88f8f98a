#include "foundation/helpers/MaterialPickerForRenderer.h"

#include "engine/render/Drawable.h"

namespace tolvane {

std::shared_ptr<Material> MaterialPickerForRenderer::GetMaterialAsShared() const {
    return renderer ? renderer->SharedMaterial(materialIndex) : nullptr;
}

PropertyBlock* MaterialPickerForRenderer::GetPropertyBlock() {
    if (!_propertyBlock && IsValid()) {
        _propertyBlock = renderer->Properties();
    }
    return _propertyBlock ? &*_propertyBlock : nullptr;
}

void MaterialPickerForRenderer::SetMaterialColorWithMPB(PropertyId propertyName, const Color& color) {
    if (IsValid()) {
        GetPropertyBlock()->SetColor(propertyName, color);
        Apply();
    }
}

void MaterialPickerForRenderer::SetMaterialTextureWithMPB(PropertyId propertyName,
                                                          std::shared_ptr<const Texture> texture) {
    if (IsValid()) {
        GetPropertyBlock()->SetTexture(propertyName, std::move(texture));
        Apply();
    }
}

void MaterialPickerForRenderer::SetMaterialFloatWithMPB(PropertyId propertyName, float val) {
    if (IsValid()) {
        GetPropertyBlock()->SetFloat(propertyName, val);
        Apply();
    }
}

Color MaterialPickerForRenderer::GetMaterialColorWithMPB(PropertyId propertyName) {
    return IsValid() ? GetPropertyBlock()->GetColor(propertyName).value_or(Color::Clear) : Color::Clear;
}

const Texture* MaterialPickerForRenderer::GetMaterialTextureWithMPB(PropertyId propertyName) {
    return IsValid() ? GetPropertyBlock()->GetTexture(propertyName) : nullptr;
}

float MaterialPickerForRenderer::GetMaterialFloatWithMPB(PropertyId propertyName) {
    return IsValid() ? GetPropertyBlock()->GetFloat(propertyName).value_or(0.0f) : 0.0f;
}

void MaterialPickerForRenderer::Apply() {
    renderer->SetProperties(*_propertyBlock, materialIndex);
}

} // namespace tolvane
