#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class Vexo_WheelCollider;

/// Keeps each brake caliper with its wheel's steering, camber and caster while the disc spins under it.
class BrakeDiscBehaviour final : public Component {
public:
    static constexpr const char* NonRotatingChildName = "NonRotating";

    struct WheelEntry {
        Ref<Vexo_WheelCollider> wheelCollider;
        Ref<Transform> nonRotating; // the caliper
        Quat baseOffset = math::Identity;
        bool baseOffsetCaptured = false;
    };

    std::vector<WheelEntry> wheels;

private:
    void OnStart() override;
    void OnLateFrame() override;
};

} // namespace tolvane
