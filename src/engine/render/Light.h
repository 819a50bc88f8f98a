#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace tolvane {

enum class LightShape { Point, Spot };

/// Whether a light is worth a pass over the pixels that it reaches.
enum class LightMode {
    Automatic = 0,
    PerPixel = 1,  // goes before the automatic ones
    PerVertex = 2, // too slight to draw: it only drives glowing materials and flares
};

/// A local lamp; a spot shines along its object's +Z. It throws no shadow, and only the few that matter most to the
/// camera are drawn. The sun belongs to the Environment.
class Light final : public Component {
public:
    LightShape shape = LightShape::Point;
    LightMode mode = LightMode::Automatic;
    Color color = Color::White;
    float intensity = 1.0f;
    float range = 10.0f;     // m
    float spotAngle = 60.0f; // degrees, across the whole cone

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
