#pragma once

#include "engine/core/Event.h"
#include "foundation/scopes/IService.h"
#include "monetization/ads/AdConfig.h"

namespace tolvane {

class IAdConfigProvider : public IService {
public:
    /// Read it at each decision; an update replaces it.
    virtual const AdConfig& Current() const = 0;
    virtual void Initialize() = 0;

    Event<> OnAdConfigChanged;
};

} // namespace tolvane
