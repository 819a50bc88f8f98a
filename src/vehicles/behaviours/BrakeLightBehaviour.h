#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class Drawable;
class Vexo_CarControllerV4;

/// Lights the brake lamps while the driver brakes, dims the running lamps meanwhile, and fades the lamps' halos
/// between their daytime and braking strength. It runs on every car, so it touches a renderer only on a change.
class BrakeLightBehaviour final : public Component {
public:
    static constexpr float FlareVisibilityEpsilon = 0.001f;

    Ref<Vexo_CarControllerV4> controller; // the one beside it, whatever is authored
    float brakeInputThreshold = 0.1f;
    std::vector<Ref<Drawable>> brakeLightRenderers;
    std::vector<Ref<Drawable>> daytimeRunningRenderers;
    std::vector<Ref<Drawable>> lensFlareRenderers; // tinted by "_BaseColor"
    bool enableDaytimeRunningLights = true;
    bool hideDaytimeRunningWhileBraking = true;
    float brakeFlareIntensity = 4.0f;
    float daytimeFlareIntensity = 1.0f;
    float brakeFlareAlpha = 1.0f;
    float daytimeFlareAlpha = 0.4f;
    float flareLerpSpeed = 16.0f; // units a second
    bool debugForceBrake = false;

    float DebugBrakeInput() const;
    bool DebugIsBraking() const;

private:
    struct Applied {
        float currentIntensity = 0.0f;
        float currentAlpha = 0.0f;
        float appliedIntensity = -1.0f;
        float appliedAlpha = -1.0f;
        bool braking = false;
        bool meshStateInitialized = false;
        bool flareVisible = false;
        bool flareVisibleInitialized = false;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    void ApplyMeshes(bool braking);
    void ApplyFlares(bool braking, float deltaTime);

    Transient<PropertyBlock> _flareBlock;
    Transient<std::vector<Color>> _flareBaseColors;
    Applied _applied;
};

} // namespace tolvane
