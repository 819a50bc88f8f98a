/*
 * Looks a service up in the listed scopes in turn, in the scope of a named class, or in a given
 * scope directly. The first two each have a cache and fall back on the third, which asks the
 * container. A cached answer remembers which scope gave it, and is checked against InjectHelper's
 * list before it is used again. Misses are not stored, so a service whose scope appears later can
 * be found by the next call. The Require functions add only the error log.
 */
#include "foundation/scopes/ServiceLocator.h"

#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/scopes/InjectHelper.h"

#include <mutex>
#include <unordered_map>

namespace tolvane::ServiceLocator {
namespace {

// The scope is the one that was asked, which need not own the service: its parent's container may
// have supplied it.
struct ServiceCacheEntry {
    std::type_index scopeType;
    std::uint64_t scopeId; // not a Ref, which only the main thread may copy
    void* service;
};

struct ScopedServiceKey {
    std::type_index scopeType;
    std::type_index serviceType;

    bool operator==(const ScopedServiceKey&) const = default;

    struct Hash {
        std::size_t operator()(const ScopedServiceKey& key) const {
            // Multiplying one hash first normally keeps a pair and its reverse apart, which a
            // plain xor would not.
            return key.scopeType.hash_code() * 397 ^ key.serviceType.hash_code();
        }
    };
};

constexpr std::size_t InitialCapacity = 64;

struct Caches {
    std::unordered_map<std::type_index, ServiceCacheEntry> services{InitialCapacity};
    std::unordered_map<ScopedServiceKey, ServiceCacheEntry, ScopedServiceKey::Hash> scopedServices{InitialCapacity};
};

GameStatic<Caches> caches;
std::recursive_mutex cacheLock; // a service may look others up while it is being made

// A matching class is not enough, because the scope may have been replaced: an answer from the
// scope with id 7 is refused once the one with id 9 is listed for that class. A disposed scope
// fails for lack of a container.
bool IsCachedScopeValid(const ServiceCacheEntry& entry) {
    const ServiceScope* const scope = InjectHelper::FindScope(entry.scopeType);
    return scope && scope->Id() == entry.scopeId && scope->GetContainer();
}

/// Drops an answer that has gone stale.
template <class Cache>
void* Recall(Cache& cache, const typename Cache::key_type& key) {
    if (const auto found = cache.find(key); found != cache.end()) {
        if (IsCachedScopeValid(found->second)) {
            return found->second.service;
        }
        cache.erase(found);
    }
    return nullptr;
}

void* Reported(void* service, const std::type_info& serviceType) {
    if (!service) {
        Log::Error("Service not found for {}", FullTypeName(serviceType));
    }
    return service;
}

} // namespace

namespace detail {

void* FindService(const std::type_info& serviceType) {
    const std::scoped_lock lock(cacheLock);
    if (void* const service = Recall(caches->services, serviceType)) {
        return service;
    }
    // By index and by value: making a service may create a scope.
    const auto& scopes = InjectHelper::ActiveLifetimeScopes();
    // The first scope that can supply the service wins, so when two register the same type, the
    // one listed earlier answers.
    for (std::size_t i = 0; i < scopes.size(); ++i) {
        const std::type_index scopeType = scopes[i].first;
        const ServiceScope* const scope = scopes[i].second.Get();
        if (void* const service = FindService(serviceType, scope)) {
            caches->services.insert_or_assign(serviceType, ServiceCacheEntry{scopeType, scope->Id(), service});
            return service;
        }
    }
    return nullptr;
}

void* FindService(const std::type_info& serviceType, const std::type_info& scopeType) {
    const std::scoped_lock lock(cacheLock);
    const ScopedServiceKey key{scopeType, serviceType};
    if (void* const service = Recall(caches->scopedServices, key)) {
        return service;
    }
    const ServiceScope* const scope = InjectHelper::FindScope(scopeType);
    void* const service = FindService(serviceType, scope);
    if (service) {
        // Assigns rather than inserts, because a nested lookup made while the service was being
        // resolved may already have stored this key.
        caches->scopedServices.insert_or_assign(key, ServiceCacheEntry{scopeType, scope->Id(), service});
    }
    return service;
}

void* FindService(const std::type_info& serviceType, const ServiceScope* scope) {
    return scope && scope->GetContainer() ? scope->GetContainer()->TryResolve(serviceType) : nullptr;
}

ServiceScope* FindScope(const std::type_info& scopeType) {
    return InjectHelper::FindScope(scopeType);
}

void* RequireService(const std::type_info& serviceType) {
    return Reported(FindService(serviceType), serviceType);
}

void* RequireService(const std::type_info& serviceType, const ServiceScope* scope) {
    // A null scope gives two log lines, this one and the one for the missing service.
    if (!scope) {
        Log::Error("lifeTimeScope is null");
    }
    return Reported(FindService(serviceType, scope), serviceType);
}

ServiceScope* RequireScope(const std::type_info& scopeType) {
    ServiceScope* const scope = FindScope(scopeType);
    if (!scope) {
        Log::Error("Scope not found: {}", FullTypeName(scopeType));
    }
    return scope;
}

} // namespace detail

void InvalidateCacheForScope(const std::type_info& scopeType) {
    const std::scoped_lock lock(cacheLock);
    // Compares the class of the scope that was asked, so answers that a child scope drew from this
    // scope's container stay cached.
    const auto fromScope = [&](const auto& answer) { return answer.second.scopeType == scopeType; };
    std::erase_if(caches->services, fromScope);
    std::erase_if(caches->scopedServices, fromScope);
}

void ClearCache() {
    const std::scoped_lock lock(cacheLock);
    caches->services.clear();
    caches->scopedServices.clear();
}

} // namespace tolvane::ServiceLocator
