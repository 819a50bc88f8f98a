/*
 * Each late frame the points age, expired ones go and, while emitting, a new one is laid where the
 * object stands. The points outlast the frame and everything else derives from them: the bounds
 * enclose them, and the ribbon mesh is rebuilt from them for each view because its flat side has
 * to turn towards that view's eye.
 */
#include "engine/render/Trail.h"

#include "engine/core/Time.h"
#include "engine/render/View.h"
#include "engine/render/internal/Sprites.h"
#include "engine/scene/Transform.h"

namespace tolvane {

namespace {

constexpr float ShortestStride = 0.05f; // m
constexpr float LongestStride = 10.0f;  // m; an object that moved further was put there

} // namespace

Trail::Trail() {
    materials = {SoftDiscMaterial(Blend::Additive)};
    shadows = Shadows::Off;
}

void Trail::OnDisable() {
    Drawable::OnDisable();
    Clear();
}

void Trail::OnLateFrame() {
    std::vector<Point>& points = _state.points;
    for (Point& point : points) {
        point.age += Time::Delta();
    }
    std::erase_if(points, [this](const Point& point) { return point.age >= lifetime; });

    if (emitting) {
        const Vec3 position = GetTransform().Position();
        // An infinite stride lets the first point in at once and keeps it unjoined.
        const float stride = points.empty() ? math::Infinity : glm::distance(points.back().position, position);
        if (stride > ShortestStride) {
            // wasEmitting still holds the last frame's value here, so emission that resumes starts
            // a separate strip, as does a jump of 12 m.
            points.push_back({.position = position, .joined = _state.wasEmitting && stride < LongestStride});
        }
    }
    _state.wasEmitting = emitting;
}

Bounds Trail::WorldBounds() const {
    Bounds bounds;
    for (const Point& point : _state.points) {
        bounds.Include({point.position - width, point.position + width});
    }
    return bounds;
}

Drawable::Geometry Trail::GeometryFor(const View& view) {
    const std::vector<Point>& points = _state.points;
    Mesh& ribbon = _state.ribbon;
    ribbon.Clear();
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        // The point before a joined one may have expired; the oldest point left then starts the
        // strip.
        const bool joined = i > 0 && point.joined;
        const Vec3 along = joined ? point.position - points[i - 1].position
                                  : points[std::min<std::size_t>(i + 1, points.size() - 1)].position - point.position;
        // Falls from 1 to 0 with age: at 0.1 s of a 0.3 s lifetime it is 0.67.
        const float left = math::InverseLerp(lifetime, 0.0f, point.age);
        const Vec3 across = math::Normalized(glm::cross(along, point.position - view.Eye())) * (0.5f * width * left);

        ribbon.positions.insert(ribbon.positions.end(), {point.position - across, point.position + across});
        ribbon.uvs.insert(ribbon.uvs.end(), {Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f)});
        ribbon.colors.insert(ribbon.colors.end(), 2, startColor.WithAlpha(startColor.a * left));
        if (joined) {
            // Point i owns vertices 2i and 2i + 1, so point 3 gives triangles 4 6 7 and 4 7 5.
            const std::uint32_t first = 2 * i - 2;
            ribbon.indices.insert(ribbon.indices.end(), {first, first + 2, first + 3, first, first + 3, first + 1});
        }
    }
    return {&ribbon};
}

} // namespace tolvane
