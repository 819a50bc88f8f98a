#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/scopes/IService.h"
#include "shell/remoteconfig/VarnexConfig.h"

#include <any>

namespace tolvane {

/// The game's remote tuning: fetched once at boot, and otherwise served from the last run's cache or the built-in
/// fallbacks. It answers before it is ready, too. Typed records are best read through VarnexConfigResolver.
class IVarnexConfigService : public IService {
public:
    using IntMap = std::map<std::string, int, std::less<>>;

    /// Raised once, when `IsReady` has turned true, however the fetch went.
    Event<> OnConfigUpdated;

    virtual bool IsReady() const = 0;
    /// Takes five seconds at most, and fails only when it is cancelled.
    virtual Task<> InitializeAsync(CancellationToken token = {}) = 0;

    /// The flag's cached text.
    virtual std::optional<std::string> GetRawJson(std::string_view flagKey) const = 0;
    /// Good until the service becomes ready; empty for a flag that is no such map.
    virtual const IntMap& GetIntMap(std::string_view flagKey) = 0;
    virtual int GetInt(std::string_view flagKey, std::string_view entryKey, int fallback) = 0;
    /// `ResolvedVehicleConfig::None`, with an error in the log, for a car that no source knows.
    virtual ResolvedVehicleConfig GetVehicleConfig(VehicleID id) = 0;

    /// Never null, and the same instance until the service becomes ready.
    template <class T>
    std::shared_ptr<const T> GetConfig(std::string_view flagKey) {
        using Record = std::shared_ptr<const T>;
        if (flagKey.empty()) {
            return std::make_shared<T>();
        }
        std::any& memo = MemoOf(flagKey);
        if (memo.type() != typeid(Record)) {
            memo = Record(std::make_shared<T>(ResolveConfig<T>(flagKey)));
        }
        return std::any_cast<Record>(memo);
    }

private:
    /// Where the flag's typed record is kept.
    virtual std::any& MemoOf(std::string_view flagKey) = 0;

    template <class T>
    T ResolveConfig(std::string_view flagKey) const {
        try {
            if (std::optional<T> cached = ParseFlagRecord<T>(GetRawJson(flagKey).value_or("null"))) {
                return std::move(*cached);
            }
        } catch (const JsonError& error) {
            Log::Error("[VarnexConfigService] Failed to parse '{}' as {}: {}", flagKey, TypeName<T>(), error.what());
        }
        return VarnexConfig::FallbackOrDefault<T>(flagKey);
    }
};

} // namespace tolvane
