#pragma once

#include "engine/async/Task.h"
#include "foundation/scopes/ServiceLocator.h"

#include <typeindex>
#include <utility>
#include <vector>

namespace tolvane {

/// A component that takes its services from the scope of one class.
class IInjectableBehaviour : public Injectable {
public:
    /// Null for none.
    virtual const std::type_info* SubscribedLifeTimeScopeType() const = 0;

protected:
    ~IInjectableBehaviour() = default;
};

/// The live scopes, and the components that they inject. Main thread only.
namespace InjectHelper {

using ScopeEntry = std::pair<std::type_index, Ref<ServiceScope>>;

/// At most one scope a class, oldest class first.
const std::vector<ScopeEntry>& ActiveLifetimeScopes();
/// Null when no scope of that class lives.
ServiceScope* FindScope(std::type_index scopeType);

/// For the scopes' own hooks. Removing a scope that has been replaced leaves its replacement listed.
void AddScope(const std::type_info& scopeType, ServiceScope& scope);
void RemoveScope(const std::type_info& scopeType, ServiceScope& scope);

/// Injects the component now if its scope lives, and again whenever a scope of that class is created. Both arguments
/// are the same object. A failing injection is logged and thrown on.
void Inject(IInjectableBehaviour& injectable, Component& behaviour);
void Deinject(IInjectableBehaviour& injectable, Component& behaviour);

/// Waits for as long as it takes.
Task<> WaitForScopeReady(const std::type_info& scopeType);
template <class TScope>
Task<> WaitForScopeReady() {
    return WaitForScopeReady(typeid(TScope));
}

template <class TScope>
void InvalidateCacheForScope() {
    ServiceLocator::InvalidateCacheForScope<TScope>();
}

/// Traces injections and scopes in the log.
inline constexpr bool DebugActive = false;

} // namespace InjectHelper
} // namespace tolvane
