#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

/// Publishes the scene's colour grading and shading as values that every shader reads (PropertyBlock::Globals).
class ColorGradeController final : public Component {
public:
    float postExposure = 0.0f; // stops
    float contrast = 0.0f;     // added to the renderer's own
    bool garage = false;       // a darker rim around the picture
    float Backface = 0.2f;     // how much sun shines through two-sided surfaces
    float TireAoIntensity = 0.5f;

    /// Runs on enabling and every frame, so that a changed value shows at once.
    void Apply() const;

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
};

} // namespace tolvane
