/*
 * Turns the actions of one named input map into member function calls on listener objects. A
 * derived class uses Bind to pair each action with a handler, and adding an instance then
 * subscribes it to every such pair for all three stages. Bind has to come first, because an
 * instance is wired only to the routes that exist when it is added.
 */
#pragma once

#include "engine/input/InputActionSet.h"

#include <algorithm>
#include <stdexcept>

namespace tolvane {

struct Vexo_ActionCall {
    enum class Stage { Started, Performed, Canceled };

    InputAction& action;
    Stage stage;
};

/// One map of the action asset. `Callbacks` has a handler for each of its actions, which hears every stage.
template <class Callbacks>
class Vexo_ActionMap {
public:
    Vexo_ActionMap(InputActionSet& asset, const std::string& name) : _map(Required(asset.FindMap(name), name)) {}

    void Enable() { _map.Enable(); }
    void Disable() { _map.Disable(); }
    bool IsEnabled() const { return _map.IsEnabled(); }

    /// Adding an instance twice changes nothing. It must be removed before it dies.
    void AddCallbacks(Callbacks& instance) {
        using enum Vexo_ActionCall::Stage;
        if (std::ranges::find(_instances, &instance) != _instances.end()) {
            return;
        }
        _instances.push_back(&instance);
        for (const Route& route : _routes) {
            // The route is captured by value, since a later Bind may reallocate the vector, but
            // the instance by reference. With two routes, one instance makes six subscriptions.
            const auto call = [&instance, route](Vexo_ActionCall::Stage stage) {
                return [&instance, route, stage] { (instance.*route.handler)({*route.action, stage}); };
            };
            route.action->Started.Add(&instance, call(Started));
            route.action->Performed.Add(&instance, call(Performed));
            route.action->Canceled.Add(&instance, call(Canceled));
        }
    }

    void RemoveCallbacks(Callbacks& instance) {
        std::erase(_instances, &instance);
        for (const Route& route : _routes) {
            for (Event<>* event : {&route.action->Started, &route.action->Performed, &route.action->Canceled}) {
                event->Remove(&instance);
            }
        }
    }

    /// Replaces all instances by this one.
    void SetCallbacks(Callbacks& instance) {
        // Each pass erases the last entry, so the loop ends; an instance that was already present
        // is dropped here and wired afresh below.
        while (!_instances.empty()) {
            RemoveCallbacks(*_instances.back());
        }
        AddCallbacks(instance);
    }

protected:
    using Handler = void (Callbacks::*)(const Vexo_ActionCall&);

    InputAction& Bind(const std::string& name, Handler handler) {
        InputAction& action = Required(_map.Find(name), name);
        _routes.push_back({&action, handler});
        return action;
    }

private:
    struct Route {
        InputAction* action;
        Handler handler;
    };

    template <class T>
    static T& Required(T* found, const std::string& name) {
        // A missing map or action throws while the object is being set up, so the stored
        // references and route pointers are never null.
        if (found == nullptr) {
            throw std::runtime_error("the action asset has no '" + name + "'");
        }
        return *found;
    }

    InputActionMap& _map;
    std::vector<Route> _routes;
    std::vector<Callbacks*> _instances;
};

} // namespace tolvane
