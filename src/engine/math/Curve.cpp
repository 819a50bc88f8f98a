/*
 * Evaluates a cubic spline by finding the two keys around a time and blending their values and
 * slopes. Both binary searches rely on rising times, which AddKey preserves.
 */
#include "engine/math/Curve.h"

#include <algorithm>

namespace tolvane {

Curve Curve::Linear(std::initializer_list<Key> keys) {
    Curve curve{keys};
    for (std::size_t i = 1; i < curve.keys.size(); ++i) {
        Key& from = curve.keys[i - 1];
        Key& to = curve.keys[i];
        // Needs rising, distinct times, as it divides by the gap.
        from.outSlope = to.inSlope = (to.value - from.value) / (to.time - from.time);
    }
    return curve;
}

bool Curve::AddKey(const Key& key) {
    const auto next = std::ranges::lower_bound(keys, key.time, {}, &Key::time);
    if (next != keys.end() && next->time == key.time) {
        return false;
    }
    keys.insert(next, key);
    return true;
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // The first key later than time, so a time exactly on a key starts that key's segment.
    const auto to = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (to == keys.begin()) {
        return keys.front().value;
    }
    if (to == keys.end()) {
        return keys.back().value;
    }
    const Key& from = *(to - 1);
    const float span = to->time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1.0f - t;
    // The second term vanishes at both ends and only bends the slopes.
    return from.value + (to->value - from.value) * t * t * (3.0f - 2.0f * t) +
           span * t * rest * (from.outSlope * rest - to->inSlope * t);
}

} // namespace tolvane
