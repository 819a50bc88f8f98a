/*
 * Reads the saved settings and pushes them to the listener, the music, the two effect volumes, the
 * device and the renderer. Most targets are compared first and written only when they differ, so
 * applying everything again changes little. Graphics go through the one shared quality object,
 * which the adaptive controller writes to as well; a fixed resolution therefore has to stop that
 * controller before it sets the scale.
 */
#include "shell/settings/SettingsApplier.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/render/RenderQuality.h"
#include "services/device/Device.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/AdaptiveResolutionController.h"
#include "shell/settings/GraphicsQualityPresets.h"
#include "shell/settings/RenderPipelineSettingsHolder.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

// 20 x log10(0.0001) is -80 dB, the same as MutedDecibels, so the level does not jump where the
// formula gives way to the fixed value. It also keeps 0 away from the logarithm.
constexpr float SilentVolume = 0.0001f;

/// Holds null once the mixer was looked for in vain.
GameStatic<std::optional<std::shared_ptr<SoundMixer>>> sfxMixer;

SoundMixer* ResolveSfxMixer() {
    // An empty optional means not looked for yet, and a held null means looked for and not found.
    // The search and its error message thus happen once, not at each step of a slider.
    if (!*sfxMixer) {
        const auto vehicles = Vexo_Settings::Instance();
        sfxMixer->emplace(vehicles && vehicles->audioMixer ? vehicles->audioMixer->mixer : nullptr);
        if (!sfxMixer->value()) {
            Log::Error("[SettingsApplier] Vexo_Settings.audioMixer is not assigned; the SFX volume setting cannot "
                       "reach the vehicle audio bus.");
        }
    }
    return sfxMixer->value().get();
}

RenderQuality* ResolvePipelineAsset() {
    RenderQuality* quality = RenderPipelineSettingsHolder::GetSettingsAsset();
    if (!quality) {
        Log::Error("[SettingsApplier] The render pipeline asset was not found; graphics settings cannot be applied.");
    }
    return quality;
}

} // namespace

void SettingsApplier::ApplySettings() {
    if (const float master = SaveManager::MasterVolume(); !math::Approximately(SoundListener::Volume(), master)) {
        SoundListener::SetVolume(master);
    }
    MusicManager::ApplyMusicVolume(SaveManager::MusicVolume());
    ApplySfxVolume(SaveManager::SfxVolume());
    SFXManager::ApplySfxVolume(SaveManager::SfxVolume());
    if (Device* device = Provider<Device>::Find(); device && device->HapticsEnabled() != SaveManager::Vibration()) {
        device->SetHapticsEnabled(SaveManager::Vibration());
    }
    ApplyGraphicsSettings();
}

void SettingsApplier::ApplySfxVolume(float volume) {
    if (SoundMixer* mixer = ResolveSfxMixer()) {
        // Turns a linear volume into decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
        // Values above 1 count as 1, so the bus is never boosted.
        mixer->SetLevel(SfxVolumeParam,
                        volume > SilentVolume ? 20.0f * std::log10(std::min(volume, 1.0f)) : MutedDecibels);
    }
}

void SettingsApplier::ApplyGraphicsSettings() {
    // The resolution goes on unclamped because its sign carries meaning: Clamp would turn a
    // negative, automatic setting into 0, the lowest preset. The shadow preset has no such case,
    // so a saved 7 simply becomes 3.
    ApplyResolution(SaveManager::ResolutionQuality());
    ApplyShadowQuality(GraphicsQualityPresets::Clamp(SaveManager::ShadowQuality()));
}

void SettingsApplier::ApplyResolution(int savedPreset) {
    if (savedPreset < 0) {
        return;
    }
    // Comes before the write, since a pass still running would step the scale away again after its
    // next window. It happens even when the scale already matches.
    AdaptiveResolutionController::StopForUserOverride();
    RenderQuality* quality = ResolvePipelineAsset();
    if (const float scale = GraphicsQualityPresets::GetRenderScale(GraphicsQualityPresets::Clamp(savedPreset));
        quality && !math::Approximately(quality->renderScale, scale)) {
        quality->renderScale = scale;
    }
}

void SettingsApplier::ApplyShadowQuality(int preset) {
    RenderQuality* quality = ResolvePipelineAsset();
    if (!quality) {
        return;
    }
    if (const int resolution = GraphicsQualityPresets::GetShadowmapResolution(preset);
        quality->shadowResolution != resolution) {
        quality->shadowResolution = resolution;
    }
    if (const float distance = GraphicsQualityPresets::GetShadowDistance(preset);
        !math::Approximately(quality->shadowDistance, distance)) {
        quality->shadowDistance = distance;
    }
    if (const int cascades = GraphicsQualityPresets::GetShadowCascadeCount(preset);
        quality->shadowCascades != cascades) {
        quality->shadowCascades = cascades;
    }
}

void SettingsApplier::OnCreate() {
    // Asked before the base class runs, so that it tells whether another instance was there first.
    // Only the first one subscribes, so a reset applies the settings once.
    const bool isDuplicate = Exists();
    SingletonComponent::OnCreate();
    if (!isDuplicate) {
        SaveManager::OnSaveReset.Add(this, [] { ApplySettings(); });
    }
}

void SettingsApplier::OnStart() {
    ApplySettings();
}

} // namespace tolvane
