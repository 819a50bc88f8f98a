#include "engine/input/InputBinding.h"

#include "engine/input/internal/DeviceState.h"

namespace tolvane {

Vec2 InputBinding::Read() const {
    const DeviceState& devices = DeviceState::Current();
    const auto side = [&devices](const std::string& path) {
        const bool hidden = path.empty() || (devices.keyboardCaptured && path.starts_with(DeviceState::KeyPrefix));
        return hidden ? 0.0f : devices.At(path).value;
    };

    Vec2 value{side(positive) - side(negative), side(up) - side(down)};
    if (glm::length(value) < restZone) {
        value = Vec2(0.0f);
    }
    if (deadZone > 0.0f) {
        value = math::Normalized(value) * math::InverseLerp(deadZone, 1.0f, glm::length(value));
    }
    value *= scale;
    if (offset != 0.0f && devices.At(positive).reported) {
        value.x += offset;
    }
    if (oneSided) {
        value.x = std::max(value.x, 0.0f);
    }
    return value;
}

} // namespace tolvane
