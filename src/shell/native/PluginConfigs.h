#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class Texture;

/// Which links open the game. For the packaging of a phone build; the game itself doesn't read it.
struct DeepLinkConfig : SingletonSettingsAsset<DeepLinkConfig> {
    std::string urlScheme;
    std::vector<std::string> associatedDomains;
    std::string androidHost;
    std::string androidPathPrefix;
};

/// The launcher icons to choose from; for packaging, too.
struct AlternateIconsConfig : SingletonSettingsAsset<AlternateIconsConfig> {
    struct AlternateIconEntry {
        std::string identifier;
        std::string displayName;
        std::shared_ptr<Texture> icon1024x1024;
    };

    std::vector<AlternateIconEntry> alternateIcons;
};

/// The resource "GooglePlayGamesConfig".
struct GooglePlayGamesConfig {
    std::string appId;
    std::string clientId;
};

} // namespace tolvane
