/*
 * Fetches the flags once at startup and answers configuration reads from the preferences cache.
 * InitializeAsync gets a token, evaluates the flags and writes the reply to the cache, or fills
 * gaps there from the built-in values. Finish then drops the parsed copies, marks the service
 * ready and announces the update. The getters never see the reply itself: they parse the cached
 * text on first use and keep the result until Finish clears it.
 */
#include "shell/remoteconfig/VarnexConfigService.h"

#include "engine/core/Provider.h"
#include "services/device/Device.h"
#include "shell/remoteconfig/VarnexAuth.h"
#include "shell/remoteconfig/VarnexClient.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/remoteconfig/VarnexFlagKeys.h"
#include "shell/remoteconfig/VarnexSDKConfig.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

using VarnexClient::Flags;
using VarnexClient::Properties;

constexpr float PersistTimeoutSeconds = 10.0f;

/// The service's targeting rules know one culture and one platform, so both are fixed.
Properties BuildProperties() {
    return {{"appVersion", TOLVANE_VERSION},
            {"countryCode", "US"},
            {"language", Provider<Device>::Get().Language()},
            {"platform", "android"},
            {"userId", SaveManager::UserId()}};
}

/// Nothing waits for this, so it has a time limit of its own.
Task<> PersistPropertiesAsync(VarnexEndpoint endpoint, VarnexClient::Caller caller, Properties properties) {
    // The arguments are copies held by this coroutine, because the fetch that started it may end
    // first.
    CancellationSource limit;
    limit.CancelAfter(PersistTimeoutSeconds);
    try {
        co_await VarnexClient::SendPropertiesAsync(endpoint, caller, properties, limit.Token());
        Log::Info("[VarnexConfigService] Persisted {} user propertie(s) to Varnex.", properties.size());
    } catch (const std::exception& error) {
        Log::Error("[VarnexConfigService] Failed to persist user properties (non-blocking): {}", error.what());
    }
}

/// Empty when anything but the caller's own cancellation went wrong.
Task<Flags> FetchAsync(VarnexEndpoint endpoint, CancellationToken token) {
    // Ends with the caller's token or after 5 seconds, whichever comes first. If the access token
    // takes 3 seconds, 2 are left for the flags.
    CancellationSource budget(token);
    budget.CancelAfter(VarnexConfigService::InitializeTimeoutSeconds);
    try {
        const std::string userId = SaveManager::UserId();
        co_await VarnexAuth::EnsureValidAccessTokenAsync(endpoint, userId, budget.Token());

        // Read only after the token was ensured, since that step may have replaced it.
        const VarnexClient::Caller caller{VarnexAuth::AccessToken(), userId};
        const Properties properties = BuildProperties();
        const std::vector<std::string> keys(VarnexFlagKeys::All.begin(), VarnexFlagKeys::All.end());
        // Not awaited, so a slow or failed update doesn't hold up the flags. The evaluation
        // carries the same properties itself and doesn't depend on this one.
        PersistPropertiesAsync(endpoint, caller, properties).Forget();
        // Awaited here, inside the try, so that a failure reaches the handlers below.
        co_return co_await VarnexClient::EvaluateAuthenticatedAsync(endpoint, caller, keys, properties, budget.Token());
    } catch (const OperationCancelled&) {
        // The time limit and the caller's cancellation arrive as the same exception. If the caller
        // cancelled, this throws again and InitializeAsync ends without Finish; otherwise the
        // limit ran out and the fallback follows.
        token.ThrowIfCancelled();
        Log::Error("[VarnexConfigService] Varnex fetch timed out after {}s, falling back.",
                   VarnexConfigService::InitializeTimeoutSeconds);
    } catch (const std::exception& error) {
        Log::Error("[VarnexConfigService] Varnex auth/fetch failed, falling back: {}", error.what());
    }
    co_return Flags();
}

// A cached text outranks the built-in one, so the last fetched values survive a run without the
// service. A seeded text is cached like a fetched one and stays until a fetch replaces it or the
// cache is cleared.
void EnsureCachedOrSeedFallback(std::string_view flagKey) {
    if (VarnexConfigCache::Has(flagKey)) {
        return;
    }
    const auto builtIn = VarnexConfig::Instance();
    if (const auto json = builtIn ? builtIn->TryGetFallback(flagKey) : std::nullopt) {
        VarnexConfigCache::Set(flagKey, *json);
    } else {
        Log::Error("[VarnexConfigService] No Varnex value, no cache, and no fallback for '{}'.", flagKey);
    }
}

void ResolveFromFailure() {
    std::ranges::for_each(VarnexFlagKeys::All, EnsureCachedOrSeedFallback);
}

// Walks the known keys, not the reply, so an unknown flag is not cached. If the reply holds 7 of
// the 10 keys, those 7 are overwritten and the other 3 keep their cached text or are seeded.
void CacheFetched(const Flags& fetched) {
    for (const std::string_view key : VarnexFlagKeys::All) {
        if (const auto flag = fetched.find(key); flag != fetched.end()) {
            VarnexConfigCache::Set(key, flag->second);
        } else {
            EnsureCachedOrSeedFallback(key);
        }
    }
    Log::Info("[VarnexConfigService] Fetched {} flag(s) from Varnex and cached to prefs.", fetched.size());
    VarnexConfigCache::Save();
}

/// Throws JsonError.
template <class Map>
Map ParseCachedMap(std::string_view flagKey) {
    // "null" stands in for a flag without a text, and the result is then an empty map.
    return ParseFlagRecord<Map>(VarnexConfigCache::TryGet(flagKey).value_or("null")).value_or(Map());
}

} // namespace

Task<> VarnexConfigService::InitializeAsync(CancellationToken token) {
    // Only Finish sets this, so an attempt that was cancelled can be repeated.
    if (_isReady) {
        co_return;
    }
    const auto settings = VarnexSDKConfig::Instance();
    if (!settings) {
        // No remote configuration is the usual case, not a fault: the built-in values are complete.
        Log::Info("[VarnexConfigService] VarnexSDKConfig asset missing; using fallback values only.");
        ResolveFromFailure();
        Finish();
        co_return;
    }

    const Flags fetched = co_await FetchAsync({settings->BaseUrl(), settings->EnvironmentId()}, token);
    // A failed fetch and a reply without usable flags are treated alike.
    if (fetched.empty()) {
        ResolveFromFailure();
        Log::Info("[VarnexConfigService] Varnex unavailable; using {}.",
                  VarnexConfigCache::HasAny() ? "cached prefs values" : "SO fallback values");
    } else {
        CacheFetched(fetched);
    }
    Finish();
}

// The parsed copies go first, so that listeners of OnConfigUpdated read the new texts. This also
// ends the life of references handed out by GetIntMap and MemoOf; don't hold them across it.
void VarnexConfigService::Finish() {
    _intMapCache.clear();
    _vehicleConfigCache.reset();
    _typedConfigCache.clear();
    _isReady = true;
    OnConfigUpdated();
}

std::optional<std::string> VarnexConfigService::GetRawJson(std::string_view flagKey) const {
    return VarnexConfigCache::TryGet(flagKey);
}

const IVarnexConfigService::IntMap& VarnexConfigService::GetIntMap(std::string_view flagKey) {
    const auto [entry, isNew] = _intMapCache.try_emplace(std::string(flagKey));
    // A text that fails to parse leaves the new entry empty, so it is logged once and not parsed
    // again before Finish.
    if (isNew) {
        try {
            entry->second = ParseCachedMap<IntMap>(flagKey);
        } catch (const JsonError& error) {
            Log::Error("[VarnexConfigService] Failed to parse '{}' as string->int map: {}", flagKey, error.what());
        }
    }
    return entry->second;
}

// The fallback covers a missing flag, an unreadable one and a missing entry alike. An entry of 0
// is a value and is returned as 0.
int VarnexConfigService::GetInt(std::string_view flagKey, std::string_view entryKey, int fallback) {
    const IntMap& values = GetIntMap(flagKey);
    const auto found = values.find(entryKey);
    return found == values.end() ? fallback : found->second;
}

ResolvedVehicleConfig VarnexConfigService::GetVehicleConfig(VehicleID id) {
    const VehicleConfigMap& cars = GetVehicleConfigMap();
    const auto cached = cars.find(ToString(id));
    std::optional<VehicleConfigEntry> entry = cached == cars.end() ? std::nullopt : cached->second;
    // The built-in entry replaces a missing cached one as a whole; the two are not merged here.
    if (const auto builtIn = VarnexConfig::Instance(); builtIn && !entry) {
        entry = builtIn->TryGetVehicleConfigEntry(id);
    }
    if (!entry) {
        Log::Error("[VarnexConfigService] No VehicleConfig for '{}' in Varnex cache or fallback SO.", ToString(id));
    }
    return ResolvedVehicleConfig::From(entry);
}

const VehicleConfigMap& VarnexConfigService::GetVehicleConfigMap() {
    // Filled before parsing for the same reason as in GetIntMap: a failure leaves an empty map,
    // and GetVehicleConfig moves on to the built-in entries.
    if (!_vehicleConfigCache) {
        _vehicleConfigCache.emplace();
        try {
            _vehicleConfigCache = ParseCachedMap<VehicleConfigMap>(VarnexFlagKeys::VehicleConfig);
        } catch (const JsonError& error) {
            Log::Error("[VarnexConfigService] Failed to parse 'VehicleConfig': {}", error.what());
        }
    }
    return *_vehicleConfigCache;
}

// Searches by view first, so a key string is built only when the slot is new. A new slot is an
// empty std::any.
std::any& VarnexConfigService::MemoOf(std::string_view flagKey) {
    const auto found = _typedConfigCache.find(flagKey);
    return found != _typedConfigCache.end() ? found->second : _typedConfigCache[std::string(flagKey)];
}

} // namespace tolvane
