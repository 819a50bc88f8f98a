#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <string>

namespace tolvane {

/// Where the remote-configuration service is. These are deployment settings without defaults: when none is given the
/// asset is missing, and the game plays on its built-in values. It always talks to production.
struct VarnexSDKConfig : SingletonSettingsAsset<VarnexSDKConfig> {
    std::string projectId;
    std::string devBaseUrl;
    std::string devEnvironmentId;
    std::string prodBaseUrl; // scheme and host, without a slash at the end
    std::string prodEnvironmentId;

    const std::string& BaseUrl() const { return prodBaseUrl; }
    const std::string& EnvironmentId() const { return prodEnvironmentId; }
    const std::string& ProjectId() const { return projectId; }
};

} // namespace tolvane
