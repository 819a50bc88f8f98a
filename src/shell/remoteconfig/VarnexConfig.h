#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/singletons/SingletonSettingsAsset.h"
#include "shell/remoteconfig/FlagRecord.h"
#include "shell/remoteconfig/ResolvedVehicleConfig.h"
#include "vehicles/behaviours/VehicleID.h"

namespace tolvane {

/// The built-in value of each flag, for when the service has never answered.
class VarnexConfig : public SingletonSettingsAsset<VarnexConfig> {
public:
    struct VarnexFlagFallback {
        std::string key;
        std::string fallbackJson;
    };

    std::vector<VarnexFlagFallback> fallbacks;

    const std::vector<VarnexFlagFallback>& Fallbacks() const { return fallbacks; }

    /// The first entry of that key decides, also when it is empty.
    std::optional<std::string_view> TryGetFallback(std::string_view flagKey) const;

    /// A text that doesn't fit the record is logged.
    template <class T>
    std::optional<T> TryGetConfig(std::string_view flagKey) const {
        try {
            const std::optional<std::string_view> json = TryGetFallback(flagKey);
            return json ? ParseFlagRecord<T>(*json) : std::nullopt;
        } catch (const JsonError& error) {
            Log::Error("[VarnexConfig] '{}' fallback is not valid JSON for {}: {}", flagKey, TypeName<T>(),
                       error.what());
            return std::nullopt;
        }
    }

    /// The same from the asset, if there is one, and otherwise the record's defaults.
    template <class T>
    static T FallbackOrDefault(std::string_view flagKey) {
        const auto asset = Instance();
        return asset ? asset->template TryGetConfig<T>(flagKey).value_or(T()) : T();
    }

    std::optional<VehicleConfigEntry> TryGetVehicleConfigEntry(VehicleID id) const;

private:
    const VehicleConfigMap& GetVehicleConfigFallbackMap() const;

    mutable std::optional<VehicleConfigMap> _vehicleConfigFallback;
};

} // namespace tolvane
