#pragma once

#include <memory>

namespace tolvane {

class ObjectTemplate;

/// The label over another player's car or figure: their name in white on a dark pill, readable from a car length to
/// a block away.
std::shared_ptr<ObjectTemplate> PlayerNameplateTemplate();

} // namespace tolvane
