#pragma once

#include <utility>

namespace tolvane {

/// Run-time state of a component that a copy of the component starts afresh: a handle into a library, a cache, anything
/// that can't or mustn't be shared. It is a T in every other way.
///
///     Transient<std::unique_ptr<Voice>> _voice;
template <class T>
struct Transient : T {
    using T::T;
    using T::operator=;

    Transient() = default;
    Transient(const Transient&) : T() {}
    Transient& operator=(const Transient&) = delete;
};

} // namespace tolvane
