#pragma once

#include <string>

namespace tolvane {

/// A random identifier in its 36-character lower-case form. It doesn't follow the game's seed: two installs differ.
std::string NewUuid();

} // namespace tolvane
