#pragma once

#include <string_view>

namespace tolvane {

/// Registers what the shell loads: the built-in tuning, the sound effects, the graphics settings and the shaders to
/// warm up. With an empty `configUrl` there is no remote-configuration service.
void RegisterShellResources(std::string_view configUrl = {}, std::string_view configEnvironment = {});

} // namespace tolvane
