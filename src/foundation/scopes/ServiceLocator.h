#pragma once

#include "foundation/scopes/IService.h"
#include "foundation/scopes/ServiceScope.h"

#include <typeinfo>

/// Finds a service by its type in the live scopes. Nothing waits for a scope: a miss is null, which the `Try` forms
/// give silently and the others log. A service belongs to its scope, so look it up where it is used. What a service's
/// constructor throws reaches the caller.
///
/// Answers are cached behind a lock, so any thread may ask while no scope is being created or destroyed.
namespace tolvane::ServiceLocator {

namespace detail {

void* FindService(const std::type_info& serviceType);
void* FindService(const std::type_info& serviceType, const std::type_info& scopeType);
void* FindService(const std::type_info& serviceType, const ServiceScope* scope);
ServiceScope* FindScope(const std::type_info& scopeType);

void* RequireService(const std::type_info& serviceType);
void* RequireService(const std::type_info& serviceType, const ServiceScope* scope);
ServiceScope* RequireScope(const std::type_info& scopeType);

} // namespace detail

/// `if (auto* ads = ServiceLocator::TryGetService<IAdService>())`
template <class T>
T* TryGetService() {
    return static_cast<T*>(detail::FindService(typeid(T)));
}

template <class T>
T* GetService() {
    return static_cast<T*>(detail::RequireService(typeid(T)));
}

template <class TScope>
Ref<TScope> TryGetScope() {
    return static_cast<TScope*>(detail::FindScope(typeid(TScope)));
}

template <class TScope>
Ref<TScope> GetScope() {
    return static_cast<TScope*>(detail::RequireScope(typeid(TScope)));
}

/// True whenever the scope lives, even when it has no container.
template <class TScope>
bool TryGetResolverFromScope(Container*& resolver) {
    const ServiceScope* const scope = detail::FindScope(typeid(TScope));
    resolver = scope ? scope->GetContainer() : nullptr;
    return scope != nullptr;
}

template <class T, class TScope>
T* TryGetServiceFromScope() {
    return static_cast<T*>(detail::FindService(typeid(T), typeid(TScope)));
}

/// Asks that scope itself, past the cache.
template <class T>
T* TryGetServiceFromScope(const Ref<ServiceScope>& scope) {
    return static_cast<T*>(detail::FindService(typeid(T), scope.Get()));
}

template <class T>
T* GetServiceFromScope(const Ref<ServiceScope>& scope) {
    return static_cast<T*>(detail::RequireService(typeid(T), scope.Get()));
}

void InvalidateCacheForScope(const std::type_info& scopeType);
template <class TScope>
void InvalidateCacheForScope() {
    InvalidateCacheForScope(typeid(TScope));
}

void ClearCache();

} // namespace tolvane::ServiceLocator
