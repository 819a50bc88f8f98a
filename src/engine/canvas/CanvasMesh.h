#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

class Texture;

/// Triangles of canvases, gathered into few batches. It needs no GL, and once warm it allocates nothing.
class CanvasMesh {
public:
    /// One shader each, so that a pixel pays only for what it shows.
    enum class Paint : std::uint8_t { Flat, Shape, Picture, Glyph };

    /// In screen pixels.
    struct Clip {
        std::optional<Rect> bounds;
        Rect roundedBox;
        float cornerRadius = 0.0f; // 0: `roundedBox` does not apply

        bool operator==(const Clip&) const = default;
    };

    struct State {
        Paint paint = Paint::Flat;
        const Texture* texture = nullptr;
        Clip clip;

        bool operator==(const State&) const = default;
    };

    struct Vertex {
        Vec3 position{0.0f};
        Vec2 local{0.0f}; // from the centre of a shape
        Vec2 uv{0.0f};
        Vec4 shape{0.0f}; // half width, half height, corner radius, ring width
        Vec2 edge{0.0f};  // outline width; reach of a shape's glow, or softness of a glyph
        Color32 color;
        Color32 outlineColor;
        Color32 glowColor;
    };

    struct Batch {
        State state;
        std::vector<std::uint32_t> indices;
        std::vector<Rect> covered;
    };

    /// On the screen an item may join an earlier batch when nothing drawn in between overlaps it. In the world, where
    /// overlap depends on the camera, it may only join the latest.
    explicit CanvasMesh(bool isOnScreen) : _isOnScreen(isOnScreen) {}

    void Clear();

    /// Adds a convex polygon to the open item.
    void AddPolygon(std::span<const Vertex> corners);
    /// Closes the open item. One that lies outside the clip is dropped.
    void Commit(const State& state);

    bool IsOnScreen() const { return _isOnScreen; }
    std::span<const Vertex> Vertices() const { return _vertices; }
    std::span<const Batch> Batches() const { return {_batches.data(), _batchCount}; }

private:
    Batch& FindBatch(const State& state, const Rect& bounds);

    bool _isOnScreen;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches; // those beyond the count wait for reuse
    std::size_t _batchCount = 0;
    std::vector<std::uint32_t> _itemIndices;
    std::size_t _itemBegin = 0;
};

} // namespace tolvane
