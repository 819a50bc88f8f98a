#pragma once

#include "engine/async/Task.h"

#include <string>

namespace tolvane {

/// The platform's umbrella for online services. Reached through `Provider<ServiceLayer>`.
class ServiceLayer {
public:
    virtual ~ServiceLayer() = default;

    virtual bool IsInitialized() const = 0;
    virtual Task<> InitializeAsync(std::string environment) = 0;
    virtual void SetExternalUserId(std::string_view id) = 0;
};

} // namespace tolvane
