#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/Ref.h"

#include <array>
#include <bit>
#include <functional>
#include <list>

namespace tolvane {

/// Names one listener of one event. The default names none.
enum class ListenerId : std::uint32_t {};

/// A list of listeners, called in the order of adding. Main thread only.
///
///     health.Changed.Add(this, &Gauge::Refresh);      health.Changed.Remove(this);
///     button.Clicked.Add(this, [this] { Close(); });
///
/// A listener whose owner is a scene object or a component goes away with its owner; any other owner removes its own.
/// While the event fires, listeners may be removed (they are not called), added (they wait for the next time), and the
/// event itself may die. An exception ends the firing and reaches the caller. A copy of an event has no listeners.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event(Event&&) noexcept = default;
    Event& operator=(const Event&) = delete;
    Event& operator=(Event&&) noexcept = default;

    ListenerId Add(Callback callback) { return Append({.callback = std::move(callback)}); }

    template <class Owner>
    ListenerId Add(Owner* owner, Callback callback) {
        return Append(OwnedBy(owner, std::move(callback)));
    }

    /// The method takes the event's arguments, or none.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    ListenerId Add(Owner* owner, Method method) {
        Listener listener = OwnedBy(owner, [owner, method]([[maybe_unused]] Args... args) {
            if constexpr (std::is_invocable_v<Method, Owner*, Args...>) {
                (owner->*method)(args...);
            } else {
                (owner->*method)();
            }
        });
        listener.method = std::bit_cast<MethodKey>(method);
        return Append(std::move(listener));
    }

    void Remove(ListenerId id) {
        RemoveIf([id](const Listener& listener) { return listener.id == id; });
    }
    /// Removes every listener of that owner.
    void Remove(const void* owner) {
        RemoveIf([owner](const Listener& listener) { return owner && listener.owner == owner; });
    }
    template <class Method>
    void Remove(const void* owner, Method method) {
        const auto key = std::bit_cast<MethodKey>(method);
        RemoveIf([&](const Listener& listener) { return listener.owner == owner && listener.method == key; });
    }
    void Clear() {
        RemoveIf([](const Listener&) { return true; });
    }

    bool HasListeners() const {
        if (_state) {
            for (const Listener& listener : _state->listeners) {
                if (listener.IsLive()) {
                    return true;
                }
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        if (!_state) {
            return;
        }
        const Firing firing(_state);
        auto listener = firing.state->listeners.begin();
        for (std::size_t left = firing.state->listeners.size(); left > 0; --left, ++listener) {
            if (listener->IsLive()) {
                listener->callback(args...);
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using MethodKey = std::array<std::uintptr_t, 2>;

    struct Listener {
        Callback callback;
        const void* owner = nullptr;
        Ref<const EngineObject> life;
        MethodKey method{};
        ListenerId id{};
        bool removed = false;

        bool IsLive() const { return !removed && (life || life.Id() == 0); }
    };

    struct State {
        std::list<Listener> listeners;
        std::uint32_t lastId = 0;
        int firings = 0;

        void Sweep() {
            if (firings == 0) {
                listeners.remove_if([](const Listener& listener) { return !listener.IsLive(); });
            }
        }
    };

    struct Firing {
        explicit Firing(std::shared_ptr<State> fired) : state(std::move(fired)) { ++state->firings; }
        ~Firing() {
            --state->firings;
            state->Sweep();
        }

        std::shared_ptr<State> state;
    };

    template <class Owner>
    static Listener OwnedBy(Owner* owner, Callback callback) {
        Listener listener{.callback = std::move(callback), .owner = owner};
        if constexpr (std::is_convertible_v<Owner*, const EngineObject*>) {
            listener.life = owner;
        }
        return listener;
    }

    ListenerId Append(Listener listener) {
        if (!listener.callback) {
            return {};
        }
        if (!_state) {
            _state = std::make_shared<State>();
        }
        _state->Sweep();
        listener.id = ListenerId{++_state->lastId};
        return _state->listeners.emplace_back(std::move(listener)).id;
    }

    template <class Test>
    void RemoveIf(Test test) {
        if (_state) {
            for (Listener& listener : _state->listeners) {
                listener.removed = listener.removed || test(listener);
            }
            _state->Sweep();
        }
    }

    std::shared_ptr<State> _state;
};

/// An event with static storage, which loses its listeners when the game stops.
template <class... Args>
class StaticEvent : public Event<Args...> {
    StaticReset _reset{[this] { this->Clear(); }};
};

} // namespace tolvane
