#include "engine/render/internal/ShadowMaps.h"

#include "engine/render/internal/FrameUniforms.h"
#include "engine/render/internal/Programs.h"

namespace tolvane {

namespace {

constexpr float StaticSpan = 512.0f; // m, as in frame.glsl
constexpr std::size_t TilesPerFrame = 2;
constexpr std::size_t MostTilesToSpread = 40; // beyond this the camera has jumped, and all are drawn at once

void BeginShadowPass(const gl::Target& target, const gl::Program& program) {
    target.Bind();
    program.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void DrawCaster(const ShadowCaster& caster, GLint modelUniform, DrawStats& stats) {
    const ModelRows rows = RowsOf(caster.model);
    glUniform4fv(modelUniform, 3, &rows[0].x);
    DrawMesh(*caster.mesh, caster.run, 1, stats);
}

} // namespace

Rect ShadowFootprint(const Bounds& box, const FrameUniforms& frame) {
    const Vec3 extents = box.Extents();
    return Rect::FromCenter(frame.ShadowPlace(box.Center()),
                            2.0f * (Vec2(extents.x, extents.z) + extents.y * glm::abs(frame.shadowShear)));
}

StaticShadowMap::StaticShadowMap()
    : _program(LoadSceneProgram("shadow.vert", "shadow.frag")),
      _modelUniform(_program.Uniform("uModel")),
      _tileUniform(_program.Uniform("uTile")) {}

std::optional<IVec2>& StaticShadowMap::SlotOf(IVec2 tile) {
    const IVec2 slot = tile & (TilesAcross - 1);
    return _held[slot.y * TilesAcross + slot.x];
}

bool StaticShadowMap::Plan(int resolution, FrameUniforms& frame) {
    if (_target.Resize(IVec2(resolution), gl::Target::Planes::WrappingShadow)) {
        Invalidate();
    }
    // A camera high in the air looks at the ground under it, not at where its own shadow falls.
    frame.shadowCenter = frame.ShadowPlace({frame.eye.x, std::min(frame.eye.y, 30.0f), frame.eye.z});
    frame.shadowTexel = StaticSpan / static_cast<float>(resolution);

    const Vec2 center = frame.shadowCenter * (TilesAcross / StaticSpan);
    const IVec2 first = IVec2(math::RoundToInt(center.x), math::RoundToInt(center.y)) - TilesAcross / 2;
    _planned.clear();
    for (int y = 0; y < TilesAcross; ++y) {
        for (int x = 0; x < TilesAcross; ++x) {
            if (const IVec2 tile = first + IVec2(x, y); SlotOf(tile) != tile) {
                _planned.push_back(tile);
            }
        }
    }
    if (_planned.size() > TilesPerFrame && _planned.size() <= MostTilesToSpread) {
        std::ranges::sort(_planned, {}, [&](IVec2 tile) { return math::LengthSquared(Vec2(tile) + 0.5f - center); });
        _planned.resize(TilesPerFrame);
    }
    return !_planned.empty();
}

void StaticShadowMap::Draw(std::span<const ShadowCaster> casters, DrawStats& stats) {
    constexpr float TileSide = StaticSpan / TilesAcross;
    const int texels = _target.Size().x / TilesAcross;

    BeginShadowPass(_target, _program);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    for (const IVec2& tile : _planned) {
        const IVec2 corner = (tile & (TilesAcross - 1)) * texels;
        glViewport(corner.x, corner.y, texels, texels);
        glScissor(corner.x, corner.y, texels, texels);
        glClear(GL_DEPTH_BUFFER_BIT);

        const Rect area = Rect::FromCenter((Vec2(tile) + 0.5f) * TileSide, Vec2(TileSide));
        glUniform3f(_tileUniform, area.Center().x, area.Center().y, 2.0f / TileSide);
        for (const ShadowCaster& caster : casters) {
            if (caster.footprint.Overlaps(area)) {
                DrawCaster(caster, _modelUniform, stats);
            }
        }
        SlotOf(tile) = tile;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

MovingShadowMap::MovingShadowMap()
    : _program(LoadSceneProgram("shadow.vert", "shadow.frag", "#define MOVING\n")),
      _modelUniform(_program.Uniform("uModel")) {}

Rect MovingShadowMap::Plan(int resolution, const Vec3& focus, float reach, FrameUniforms& frame) {
    _target.Resize(IVec2(resolution), gl::Target::Planes::Shadow);
    frame.movingShadowCenter = frame.ShadowPlace(focus);
    frame.movingShadowTexel = 1.0f / static_cast<float>(resolution);
    frame.movingShadowScale = 1.0f / reach;
    return Rect::FromCenter(frame.movingShadowCenter, Vec2(2.0f * reach));
}

void MovingShadowMap::Draw(std::span<const ShadowCaster> casters, DrawStats& stats) {
    BeginShadowPass(_target, _program);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const ShadowCaster& caster : casters) {
        DrawCaster(caster, _modelUniform, stats);
    }
}

} // namespace tolvane
