/*
 * Reads up to four controls, subtracts opposite sides and shapes the result into an action's
 * value. Pointers to the controls are kept in `Found` and looked up again when the layout number
 * of the devices differs.
 */
#include "engine/input/InputBinding.h"

#include "engine/input/internal/DeviceState.h"

namespace tolvane {

Vec2 InputBinding::Read() const {
    Found found;
    return Read(found);
}

Vec2 InputBinding::Read(Found& found) const {
    const DeviceState& devices = DeviceState::Current();
    if (found.layout != devices.Layout()) {
        found.layout = devices.Layout();
        const std::array<const std::string*, 4> paths{&positive, &negative, &up, &down};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            found.values[i] = paths[i]->empty() ? nullptr : &devices.At(*paths[i]).value;
        }
        found.positiveReported = &devices.At(positive).reported;
    }
    const auto side = [&](std::size_t i, const std::string& path) {
        const bool hidden = !found.values[i] || (devices.keyboardCaptured && path.starts_with(DeviceState::KeyPrefix));
        return hidden ? 0.0f : *found.values[i];
    };
    return Shape({side(0, positive) - side(1, negative), side(2, up) - side(3, down)}, *found.positiveReported);
}

Vec2 InputBinding::Shape(Vec2 raw, bool positiveReported) const {
    Vec2 value = raw;
    if (glm::length(value) < restZone) {
        value = Vec2(0.0f);
    }
    if (deadZone > 0.0f) {
        // With a dead zone of 0.125, a length of 0.5625 becomes 0.4375 / 0.875 = 0.5 in the same
        // direction.
        value = math::Normalized(value) * math::InverseLerp(deadZone, 1.0f, glm::length(value));
    }
    value *= scale;
    // A pedal going from -1 to 1 with scale 0.5 and offset 0.5 reads 0 to 1. Before its first
    // report, the raw 0 would read as 0.5, half pressed.
    if (offset != 0.0f && positiveReported) {
        value.x += offset;
    }
    if (oneSided) {
        value.x = std::max(value.x, 0.0f);
    }
    return value;
}

} // namespace tolvane
