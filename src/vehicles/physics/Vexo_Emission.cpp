/*
 * Keeps the emission colour of one lamp's material in step with a light. Emission sets up through
 * Init on its first call, and from then on works out the colour and writes it only when it has
 * moved.
 */
#include "vehicles/physics/Vexo_Emission.h"

#include "engine/render/Drawable.h"
#include "engine/render/Light.h"

namespace tolvane {

void Vexo_Emission::Init() {
    if (!lightRenderer || !lightRenderer->SharedMaterial(materialIndex)) {
        initFailed = true;
        return;
    }
    material = lightRenderer->OwnMaterial(materialIndex);
    emissionColorID = shaderKeywordEmissionColor;
    initialized = true;
}

void Vexo_Emission::Emission(const Light& light) {
    if (!initialized) {
        if (!initFailed) {
            Init();
        }
        return;
    }

    const bool dark = !light.IsEnabled() || math::Approximately(light.intensity, 0.0f);
    const float glow = light.intensity * multiplier;
    targetColor = dark ? Color::Clear : (noTexture ? light.color : Color::White) * glow;
    if (applyAlpha) {
        targetColor.a = glow;
    }

    const std::optional<Color> shown = material->GetColor(emissionColorID);
    const Vec4 change = (targetColor - shown.value_or(Color::Clear)).ToVec4();
    // The squared length is compared, so 1e-10 stands for a change of 0.00001. A colour that was
    // never set counts as Clear.
    if (glm::dot(change, change) >= 1e-10f) {
        material->SetColor(emissionColorID, targetColor);
    }
}

void Vexo_Emission::DestroyMaterial() {
    material.reset();
    initialized = false;
}

} // namespace tolvane
