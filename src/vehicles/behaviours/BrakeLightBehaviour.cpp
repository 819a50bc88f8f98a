/*
 * Each frame the controller's brake input becomes a braking flag, from which ApplyMeshes switches
 * the lamps and ApplyFlares moves the halos' intensity and alpha towards their targets. Both
 * compare with `_applied`, the state last written, and return early when nothing has changed.
 * Enabling the component clears that state, so the next frame with a controller goes through the
 * lamps again. The flares' own colours are read once at creation and serve as the base for each
 * later tint.
 */
#include "vehicles/behaviours/BrakeLightBehaviour.h"

#include "engine/core/Time.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

const PropertyId BaseColorRGBIntensity("_BaseColorRGBIntensity");
const PropertyId BaseColor("_BaseColor");

void SetShown(Drawable& renderer, bool shown) {
    if (renderer.IsEnabled() != shown) {
        renderer.SetEnabled(shown);
    }
}

} // namespace

float BrakeLightBehaviour::DebugBrakeInput() const {
    return controller ? controller->brakeInput : 0.0f;
}

bool BrakeLightBehaviour::DebugIsBraking() const {
    // The threshold itself counts as braking. The debug switch answers true even without a
    // controller, but OnFrame does nothing until there is one.
    return debugForceBrake || (controller && controller->brakeInput >= brakeInputThreshold);
}

void BrakeLightBehaviour::OnCreate() {
    _flareBaseColors.clear();
    for (const Ref<Drawable>& flare : lensFlareRenderers) {
        const Material* material = flare && !flare->materials.empty() ? flare->materials[0].get() : nullptr;
        const std::optional<Color> color = material ? material->GetColor(BaseColor) : std::nullopt;
        // Each flare adds one entry, white when the slot is empty or has no readable colour, so
        // that the indices match `lensFlareRenderers` in ApplyFlares.
        _flareBaseColors.push_back(color.value_or(Color::White));
    }
    controller = Object().GetComponent<Vexo_CarControllerV4>();
}

void BrakeLightBehaviour::OnEnable() {
    // The reset also sets the current strength to 0, so the halos fade in anew, and the applied
    // values to -1, which no visible strength comes near, so the first visible frame is written.
    _applied = {};
}

void BrakeLightBehaviour::OnFrame() {
    if (!controller) {
        return;
    }
    const bool braking = DebugIsBraking();
    ApplyMeshes(braking);
    ApplyFlares(braking, Time::Delta());
}

void BrakeLightBehaviour::ApplyMeshes(bool braking) {
    if (_applied.meshStateInitialized && braking == _applied.braking) {
        return;
    }
    _applied.braking = braking;
    _applied.meshStateInitialized = true;
    for (const Ref<Drawable>& lamp : brakeLightRenderers) {
        if (lamp) {
            SetShown(*lamp, braking);
        }
    }
    // With both switches on, the running lamps go out while braking and come back on release;
    // without the hiding switch they stay lit throughout.
    const bool running = enableDaytimeRunningLights && !(braking && hideDaytimeRunningWhileBraking);
    for (const Ref<Drawable>& lamp : daytimeRunningRenderers) {
        if (lamp) {
            SetShown(*lamp, running);
        }
    }
}

void BrakeLightBehaviour::ApplyFlares(bool braking, float deltaTime) {
    float targetIntensity = 0.0f;
    float targetAlpha = 0.0f;
    if (braking) {
        targetIntensity = brakeFlareIntensity;
        targetAlpha = brakeFlareAlpha;
    } else if (enableDaytimeRunningLights) {
        targetIntensity = daytimeFlareIntensity;
        targetAlpha = daytimeFlareAlpha;
    }
    if (flareLerpSpeed > 0.0f) {
        // Intensity and alpha share one step, so the shorter way ends first. On release at the
        // default values, intensity goes from 4 to 1 in 3/16, about 0.19 s, and alpha from 1 to
        // 0.4 in 0.6/16, about 0.04 s.
        const float step = flareLerpSpeed * deltaTime;
        _applied.currentIntensity = math::MoveTowards(_applied.currentIntensity, targetIntensity, step);
        _applied.currentAlpha = math::MoveTowards(_applied.currentAlpha, targetAlpha, step);
    } else {
        _applied.currentIntensity = targetIntensity;
        _applied.currentAlpha = targetAlpha;
    }

    // Both values must be above the epsilon, so a flare stays enabled while it fades out and is
    // switched off only at the end.
    const bool visible =
        _applied.currentIntensity > FlareVisibilityEpsilon && _applied.currentAlpha > FlareVisibilityEpsilon;
    if (!_applied.flareVisibleInitialized || visible != _applied.flareVisible) {
        _applied.flareVisible = visible;
        _applied.flareVisibleInitialized = true;
        for (const Ref<Drawable>& flare : lensFlareRenderers) {
            if (flare) {
                SetShown(*flare, visible);
            }
        }
    }
    // The comparison is with the values last written, not with those of the previous frame, so
    // changes too small to write add up until they are.
    if (!visible || (std::abs(_applied.currentIntensity - _applied.appliedIntensity) < FlareVisibilityEpsilon &&
                     std::abs(_applied.currentAlpha - _applied.appliedAlpha) < FlareVisibilityEpsilon)) {
        return;
    }
    for (std::size_t i = 0; i < lensFlareRenderers.size(); ++i) {
        if (const Ref<Drawable>& flare = lensFlareRenderers[i]) {
            // Only the alpha is replaced: the colour property is set as a whole, so the flare's
            // own red, green and blue have to be passed along. A flare added to the list after
            // creation has no stored colour and uses white.
            const Color base = i < _flareBaseColors.size() ? _flareBaseColors[i] : Color::White;
            _flareBlock.SetFloat(BaseColorRGBIntensity, _applied.currentIntensity);
            _flareBlock.SetColor(BaseColor, Color(base.r, base.g, base.b, _applied.currentAlpha));
            flare->SetProperties(_flareBlock);
        }
    }
    _applied.appliedIntensity = _applied.currentIntensity;
    _applied.appliedAlpha = _applied.currentAlpha;
}

} // namespace tolvane
