#pragma once

#include "shell/remoteconfig/IVarnexConfigService.h"

namespace tolvane {

/// Owned by the root scope. Nothing is fetched twice in a run: new values arrive with the next boot.
class VarnexConfigService final : public IVarnexConfigService,
                                  public std::enable_shared_from_this<VarnexConfigService> {
public:
    static constexpr int InitializeTimeoutSeconds = 5; // for the token and the flags together

    bool IsReady() const override { return _isReady; }
    Task<> InitializeAsync(CancellationToken token = {}) override;
    std::optional<std::string> GetRawJson(std::string_view flagKey) const override;
    const IntMap& GetIntMap(std::string_view flagKey) override;
    int GetInt(std::string_view flagKey, std::string_view entryKey, int fallback) override;
    ResolvedVehicleConfig GetVehicleConfig(VehicleID id) override;

private:
    std::any& MemoOf(std::string_view flagKey) override;
    const VehicleConfigMap& GetVehicleConfigMap();
    void Finish();

    bool _isReady = false;
    std::map<std::string, IntMap, std::less<>> _intMapCache;
    std::map<std::string, std::any, std::less<>> _typedConfigCache;
    std::optional<VehicleConfigMap> _vehicleConfigCache;
};

} // namespace tolvane
