#pragma once

#include "monetization/ads/IAdConfigProvider.h"

namespace tolvane {

class IVarnexConfigService;

/// Keeps the ad policy in step with the remote configuration.
class AdConfigProvider final : public IAdConfigProvider {
public:
    /// Without a service the policy stays at its defaults. The service must outlive this.
    explicit AdConfigProvider(IVarnexConfigService* configService) : _configService(configService) {}
    ~AdConfigProvider() override;

    const AdConfig& Current() const override { return _current; }
    void Initialize() override;
    /// An empty flag keeps the policy; one that can't be read resets it to the defaults.
    void Reparse();

private:
    IVarnexConfigService* _configService;
    bool _subscribed = false;
    AdConfig _current;
};

} // namespace tolvane
