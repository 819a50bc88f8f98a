#pragma once

#include <string_view>

namespace tolvane {

inline constexpr std::string_view BootSceneName = "Starter";

/// Registers the boot scene, the garage, the city and the empty scene between them.
void RegisterScenes();

} // namespace tolvane
