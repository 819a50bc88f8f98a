#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace tolvane {

/// A ribbon along the way that its object has come, fading and narrowing with age. Without a material it glows.
class Trail final : public Drawable {
public:
    Trail();

    bool emitting = true;
    float lifetime = 0.3f; // s
    float width = 0.1f;    // m
    Color startColor = Color::White;

    void Clear() { _state.points.clear(); }

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const View& view) override;

private:
    struct Point {
        Vec3 position;
        float age = 0.0f;
        bool joined = false; // to the point before it
    };
    struct State {
        std::vector<Point> points;
        bool wasEmitting = false;
        Mesh ribbon;
    };

    void OnDisable() override;
    void OnLateFrame() override;

    Transient<State> _state;
};

} // namespace tolvane
