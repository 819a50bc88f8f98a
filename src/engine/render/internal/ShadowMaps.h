#pragma once

#include "engine/math/Rect.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/MeshBuffers.h"

#include <span>

namespace tolvane {

struct FrameUniforms;

/// Something that throws a shadow.
struct ShadowCaster {
    const Mesh* mesh = nullptr;
    Mesh::SubMesh run;
    Mat4 model;
    Rect footprint; // of its shadow, on the plane y = 0
};

/// The area of the plane y = 0 that the shadow of a box can fall on.
Rect ShadowFootprint(const Bounds& box, const FrameUniforms& frame);

/// The shadows of what never moves, kept from frame to frame. The map is a grid of tiles that wraps around, so as the
/// camera travels only the tiles that come into reach are drawn, a few each frame. The renderer keeps two: a fine one
/// near the camera and a coarse one that reaches as far as static shadows are drawn.
class StaticShadowMap {
public:
    /// span: m of the world that the map covers, as the shaders have it. tilesPerFrame: how many tiles it may draw in
    /// one frame, enough for a car at 300 km/h.
    StaticShadowMap(float span, std::size_t tilesPerFrame);

    /// Decides which tiles to draw around that point of the plane y = 0. False when there are none.
    bool Plan(int resolution, Vec2 center);
    /// Whether the last plan redraws the whole map, as after a jump or a change of the casters or the sun.
    bool PlansEverything() const { return _plansEverything; }
    /// m of the world a texel, as the last plan had it.
    float Texel() const { return _texel; }
    /// `frame` places the shadows, as the last plan's tiles and the sun have them. Returns the tiles drawn.
    int Draw(std::span<const ShadowCaster> casters, const FrameUniforms& frame, DrawStats& stats);
    /// For when the casters or the sun have changed.
    void Invalidate() { _held.fill(std::nullopt); }

    GLuint DepthTexture() const { return _target.DepthTexture(); }

private:
    static constexpr int TilesAcross = 16;

    /// Tiles that are neighbours both in the world and in the map.
    struct Block {
        IVec2 first;
        IVec2 count{1};
    };

    std::optional<IVec2>& SlotOf(IVec2 tile);
    void PlanEverything(IVec2 first);
    void DrawBlock(const Block& block, std::span<const ShadowCaster> casters, const FrameUniforms& frame,
                   DrawStats& stats);

    float _span;
    std::size_t _tilesPerFrame;
    float _texel = 0.0f;
    gl::Program _program;
    GLint _modelUniform;
    GLint _areaUniform;
    gl::Target _target;
    std::array<std::optional<IVec2>, TilesAcross * TilesAcross> _held; // the tile of the world that each slot shows
    std::vector<Block> _planned;
    bool _plansEverything = false;
};

/// The shadows of what moves near the camera, drawn anew each frame.
class MovingShadowMap {
public:
    MovingShadowMap();

    /// Fills in the frame's values and returns the area that the map covers.
    Rect Plan(int resolution, const Vec3& focus, float reach, FrameUniforms& frame);
    void Draw(std::span<const ShadowCaster> casters, DrawStats& stats);

    GLuint DepthTexture() const { return _target.DepthTexture(); }

private:
    gl::Program _program;
    GLint _modelUniform;
    gl::Target _target;
};

} // namespace tolvane
