#pragma once

#include <initializer_list>
#include <vector>

namespace tolvane {

/// A function of one number through keys with slopes (a cubic Hermite spline), level beyond its ends.
struct Curve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inSlope = 0.0f;
        float outSlope = 0.0f;
    };

    std::vector<Key> keys; // by rising time

    /// Straight lines between the keys, whose slopes are ignored.
    static Curve Linear(std::initializer_list<Key> keys);

    /// Keeps the keys in order. False, and nothing is added, when a key already has that time.
    bool AddKey(const Key& key);
    /// 0 for a curve without keys.
    float Evaluate(float time) const;
};

} // namespace tolvane
