#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tolvane {

/// Runs a function whenever an engine starts or stops, to put static state back as it was when the process began. That
/// is what lets one test process start the game many times. Give it static storage.
class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
    ~StaticReset();
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    static void RunAll();

private:
    std::function<void()> _reset;
};

/// A static variable that lasts for one run of the game, and then takes its first value again.
///
///     GameStatic<int> blockCount;          ++*blockCount;
///     GameStatic<float> volume{1.0f};      volume = 0.5f;
template <class T>
class GameStatic {
public:
    GameStatic() : _value(), _reset([this] { Renew(); }) {}
    explicit GameStatic(const T& first) : _value(first), _reset([this, first] { _value = first; }) {}

    GameStatic& operator=(T value) {
        _value = std::move(value);
        return *this;
    }
    T& operator*() { return _value; }
    T* operator->() { return &_value; }

private:
    void Renew() {
        if constexpr (std::is_move_constructible_v<T> && std::is_move_assignable_v<T>) {
            // The old value dies last, so that its destructor may still look at this variable.
            [[maybe_unused]] const T old = std::exchange(_value, T());
        } else {
            std::destroy_at(&_value);
            std::construct_at(&_value);
        }
    }

    T _value;
    StaticReset _reset;
};

} // namespace tolvane
