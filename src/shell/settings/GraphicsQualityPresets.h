#pragma once

#include <algorithm>
#include <array>

namespace tolvane {

enum class QualityPreset { Low = 0, Medium = 1, High = 2, Ultra = 3 };

/// What each QualityPreset means to the renderer. The getters take a preset that Clamp has limited.
class GraphicsQualityPresets {
public:
    static constexpr int PresetCount = 4;

    static constexpr int Clamp(int preset) { return std::clamp(preset, 0, PresetCount - 1); }
    static constexpr float GetRenderScale(int preset) { return RenderScales.at(preset); }
    static constexpr int GetShadowmapResolution(int preset) { return ShadowmapResolutions.at(preset); }
    static constexpr float GetShadowDistance(int preset) { return ShadowDistances.at(preset); }
    static constexpr int GetShadowCascadeCount(int preset) { return ShadowCascadeCounts.at(preset); }

private:
    static constexpr std::array<float, PresetCount> RenderScales = {0.5f, 0.7f, 0.85f, 1.0f};
    static constexpr std::array<int, PresetCount> ShadowmapResolutions = {256, 512, 1024, 2048};   // texels a side
    static constexpr std::array<float, PresetCount> ShadowDistances = {8.0f, 11.0f, 11.0f, 11.0f}; // m
    static constexpr std::array<int, PresetCount> ShadowCascadeCounts = {1, 2, 2, 2};
};

} // namespace tolvane
