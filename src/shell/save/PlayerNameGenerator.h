#pragma once

#include <string>

namespace tolvane::PlayerNameGenerator {

/// A random name such as "TurboWolf47", always valid as it stands. Nothing makes it unique.
std::string Generate();

} // namespace tolvane::PlayerNameGenerator
