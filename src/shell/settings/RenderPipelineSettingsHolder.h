#pragma once

#include <string_view>

namespace tolvane {

struct RenderQuality;

/// Finds the settings that the renderer follows among the resources, and keeps them for the run.
namespace RenderPipelineSettingsHolder {

inline constexpr std::string_view ResourcePath = "RenderQuality";

/// Null when they are missing; the next call then looks again.
RenderQuality* GetSettingsAsset();
void Initialize();

} // namespace RenderPipelineSettingsHolder
} // namespace tolvane
