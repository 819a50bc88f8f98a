#pragma once

#include "engine/core/GameStatic.h"

#include <algorithm>
#include <span>
#include <vector>

namespace tolvane {

/// The enabled components of one class, in the order in which they were enabled. They add and remove themselves.
template <class T>
class ActiveSet {
public:
    static std::span<T* const> All() { return *_members; }

    static void Add(T& member) { _members->push_back(&member); }
    static void Remove(T& member) {
        // From the back, where the ones that come and go gather.
        if (const auto found = std::find(_members->rbegin(), _members->rend(), &member); found != _members->rend()) {
            _members->erase(std::next(found).base());
        }
    }

private:
    static inline GameStatic<std::vector<T*>> _members;
};

} // namespace tolvane
