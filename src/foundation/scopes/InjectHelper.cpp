/*
 * Brings components and service scopes together, whichever comes first. Inject records a component
 * under the scope class it asks for, and injects it at once if such a scope is listed with a
 * container. AddScope injects the recorded components that still live, then lists the scope in
 * activeScopes, which FindScope and ServiceLocator read. Subscriptions outlast an injection, so a
 * later scope of the class injects the same components again, until Deinject removes them.
 */
#include "foundation/scopes/InjectHelper.h"

#include "engine/async/Wait.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/helpers/OtherExtensions.h"

#include <algorithm>
#include <map>

namespace tolvane::InjectHelper {
namespace {

// Both members refer to one object; the raw pointer is used only after the Ref has been found
// alive.
struct Subscriber {
    Ref<Component> behaviour;
    Injectable* injectable;
};

GameStatic<std::vector<ScopeEntry>> activeScopes;
GameStatic<std::map<std::type_index, std::vector<Subscriber>>> subscribedScopes;

template <class... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    if (DebugActive) {
        Log::Info(fmt::format(format, std::forward<Args>(args)...));
    }
}

std::string Describe(const Component& behaviour) {
    return fmt::format("({}) - {}", TypeName(typeid(behaviour)), behaviour.Name());
}

[[noreturn]] void FailInjection(std::string_view name, const Component& behaviour, const std::exception& cause) {
    const std::string message = fmt::format("Component name: {}, Scene object name: {}", name, behaviour.Name());
    Log::Error(message);
    throw std::runtime_error(message + '\n' + OtherExtensions::ParseException(cause));
}

void InjectSubscribers(const std::type_info& scopeType, Container& container) {
    // Walks a copy, because an injection may create or destroy components, and Inject and Deinject
    // change this very list. The check below skips those that have gone meanwhile.
    for (const auto& [subscriber, injectable] : std::vector((*subscribedScopes)[scopeType])) {
        if (!subscriber) {
            continue;
        }
        const Component& behaviour = *subscriber;
        Trace("Container inject for behaviour {}(Object name: {}) on this lifetime scope: {}",
              FullTypeName(typeid(behaviour)), behaviour.Name(), TypeName(scopeType));
        try {
            injectable->Inject(container);
        } catch (const std::exception& error) {
            FailInjection(TypeName(typeid(behaviour)), behaviour, error);
        }
    }
}

} // namespace

const std::vector<ScopeEntry>& ActiveLifetimeScopes() {
    return *activeScopes;
}

ServiceScope* FindScope(std::type_index scopeType) {
    const auto found = std::ranges::find(*activeScopes, scopeType, &ScopeEntry::first);
    return found != activeScopes->end() ? found->second.Get() : nullptr;
}

void AddScope(const std::type_info& scopeType, ServiceScope& scope) {
    // The scope is listed only after these injections, so FindScope does not return it while they
    // run, and WaitForScopeReady cannot resume on its account before they are done.
    InjectSubscribers(scopeType, *scope.GetContainer());
    Trace("LifetimeScopeWrapper adding to ActiveLifetimeScopes for this type: {}", TypeName(scopeType));
    const auto found = std::ranges::find(*activeScopes, std::type_index(scopeType), &ScopeEntry::first);
    if (found != activeScopes->end()) {
        // Replacing in place keeps the class's position, and with it the order in which
        // ServiceLocator searches: with A and B listed, a new A is still asked before B.
        found->second = &scope;
    } else {
        activeScopes->emplace_back(scopeType, &scope);
    }
}

void RemoveScope(const std::type_info& scopeType, ServiceScope& scope) {
    Trace("LifetimeScopeWrapper removing from ActiveLifetimeScopes for this type: {}", TypeName(scopeType));
    std::erase(*activeScopes, ScopeEntry(scopeType, &scope));
}

void Inject(IInjectableBehaviour& injectable, Component& behaviour) {
    Trace("Injecting this behaviour: {}", Describe(behaviour));
    const std::type_info* const scopeType = injectable.SubscribedLifeTimeScopeType();
    if (!scopeType) {
        return;
    }
    (*subscribedScopes)[*scopeType].push_back({&behaviour, &injectable});

    // The subscription above stands whether or not a scope is found here, so a later one still
    // reaches the component.
    const ServiceScope* const scope = FindScope(*scopeType);
    // A scope on which Dispose was called directly can still be listed, but has no container.
    if (!scope || !scope->GetContainer()) {
        return;
    }
    const std::string attempt = fmt::format("Injecting to {} scope: {}", TypeName(*scopeType), Describe(behaviour));
    Trace("{}", attempt);
    try {
        injectable.Inject(*scope->GetContainer());
    } catch (const std::exception& error) {
        Log::Error(attempt);
        FailInjection(behaviour.Name(), behaviour, error);
    }
}

void Deinject(IInjectableBehaviour& injectable, Component& behaviour) {
    Trace("De-Injecting this behaviour: {}", Describe(behaviour));
    if (!injectable.SubscribedLifeTimeScopeType()) {
        return;
    }
    for (auto& [scopeType, subscribers] : *subscribedScopes) {
        const auto found = std::ranges::find(subscribers, Ref<Component>(&behaviour), &Subscriber::behaviour);
        if (found != subscribers.end()) {
            subscribers.erase(found);
        }
    }
}

// Holding the reference across frames is fine, because type_info objects live until the program
// ends.
Task<> WaitForScopeReady(const std::type_info& scopeType) {
    while (!FindScope(scopeType)) {
        co_await EndOfFrame();
    }
}

} // namespace tolvane::InjectHelper
