#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <string>

namespace tolvane {

/// The game's registration with the attribution backend.
class AttributionConfig final : public SingletonSettingsAsset<AttributionConfig> {
public:
    std::string iOSAppId;
    std::string androidAppId;
    std::string devKey;
};

} // namespace tolvane
