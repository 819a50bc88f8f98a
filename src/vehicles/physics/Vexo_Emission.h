#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <string>

namespace tolvane {

class Drawable;
class Light;

/// A material that glows with a lamp. It works on the renderer's own copy, so other cars stay dark.
struct Vexo_Emission {
    Ref<Drawable> lightRenderer;
    int materialIndex = 0;
    bool noTexture = false; // glow in the light's colour; otherwise in grey, and the texture gives the hue
    bool applyAlpha = false;
    float multiplier = 1.0f;
    std::string shaderKeywordEmissionColor = "_EmissionColor";

    std::shared_ptr<Material> material;
    PropertyId emissionColorID;
    Color targetColor = Color::Clear;
    bool initialized = false;
    bool initFailed = false; // the renderer or its slot is missing; never tried again

    void Init();
    /// The first call only sets up.
    void Emission(const Light& light);
    /// Lets go of the material; the next `Emission` sets up again.
    void DestroyMaterial();
};

} // namespace tolvane
