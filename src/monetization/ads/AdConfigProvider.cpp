/*
 * Turns the remote service's "AdConfig" JSON into the current policy, at start if the service is
 * ready and again on its updates.
 */
#include "monetization/ads/AdConfigProvider.h"

#include "engine/core/Json.h"
#include "foundation/helpers/OtherExtensions.h"
#include "shell/remoteconfig/IVarnexConfigService.h"

namespace tolvane {

AdConfigProvider::~AdConfigProvider() {
    if (_subscribed) {
        _configService->OnConfigUpdated.Remove(this);
    }
}

void AdConfigProvider::Initialize() {
    if (!_configService) {
        return;
    }
    // A repeated Initialize adds no second subscription, and the destructor learns whether there
    // is one to remove.
    if (!std::exchange(_subscribed, true)) {
        _configService->OnConfigUpdated.Add(this, &AdConfigProvider::Reparse);
    }
    if (_configService->IsReady()) {
        Reparse();
    }
}

void AdConfigProvider::Reparse() {
    const std::string json = _configService ? _configService->GetRawJson("AdConfig").value_or("") : "";
    if (!json.empty()) {
        try {
            _current = FromJson<AdConfig>(json);
        } catch (const JsonError&) {
            _current = {};
        }
    }
    // Raised even when the policy stayed as it was.
    OtherExtensions::InvokeSafe(OnAdConfigChanged);
}

} // namespace tolvane
