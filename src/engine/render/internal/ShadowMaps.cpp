/*
 * Draws the depth maps for static and for moving shadows, both laid out on the plane y = 0. For
 * either map, Plan comes before Draw, as it sizes the target and settles the area. The static map
 * remembers in _held which tile of the world each slot shows; Plan lists the slots that show the
 * wrong one, and Draw fills them and records them. The moving map keeps nothing and is cleared at
 * each Draw.
 */
#include "engine/render/internal/ShadowMaps.h"

#include "engine/core/FrameWork.h"
#include "engine/render/internal/FrameUniforms.h"
#include "engine/render/internal/Programs.h"

namespace tolvane {

namespace {

constexpr std::size_t MostTilesToSpread = 40; // beyond this the camera has jumped, and all are drawn at once

// Depth writes must be on before any glClear of the depth, which the depth mask would otherwise
// block.
void BeginShadowPass(const gl::Target& target, const gl::Program& program) {
    target.Bind();
    program.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void DrawCaster(const ShadowCaster& caster, GLint modelUniform, DrawStats& stats,
                Mesh::PieceSet pieces = Mesh::AllPieces) {
    // Three rows are enough, as the last row of an affine matrix is always (0, 0, 0, 1).
    const ModelRows rows = RowsOf(caster.model);
    glUniform4fv(modelUniform, 3, &rows[0].x);
    DrawMesh(*caster.mesh, caster.run, 1, stats, pieces);
}

} // namespace

// Height widens the footprint by the shear. Extents (2, 1, 3) with a shear of (0.5, -0.25) give
// half sizes of 2.5 and 3.25, so a rectangle of 5 by 6.5.
Rect ShadowFootprint(const Bounds& box, const FrameUniforms& frame) {
    const Vec3 extents = box.Extents();
    return Rect::FromCenter(frame.ShadowPlace(box.Center()),
                            2.0f * (Vec2(extents.x, extents.z) + extents.y * glm::abs(frame.shadowShear)));
}

StaticShadowMap::StaticShadowMap(float span, std::size_t tilesPerFrame)
    : _span(span),
      _tilesPerFrame(tilesPerFrame),
      _program(LoadSceneProgram("shadow.vert", "shadow.frag")),
      _modelUniform(_program.Uniform("uModel")),
      _areaUniform(_program.Uniform("uArea")) {}

// The mask wraps negative tiles correctly too, but needs TilesAcross to be a power of two. Tile
// (17, -1) lands in slot (1, 15), at index 241.
std::optional<IVec2>& StaticShadowMap::SlotOf(IVec2 tile) {
    const IVec2 slot = tile & (TilesAcross - 1);
    return _held[slot.y * TilesAcross + slot.x];
}

bool StaticShadowMap::Plan(int resolution, Vec2 center) {
    if (_target.Resize(IVec2(resolution), gl::Target::Planes::WrappingShadow)) {
        Invalidate();
    }
    _texel = _span / static_cast<float>(resolution);
    center *= TilesAcross / _span;
    // From here on the center is counted in tiles. With a span of 160 m, x = 33 becomes 3.3, and
    // the tiles run from -5 to 10. Sixteen in a row never share a slot.
    const IVec2 first = IVec2(math::RoundToInt(center.x), math::RoundToInt(center.y)) - TilesAcross / 2;
    _planned.clear();
    for (int y = 0; y < TilesAcross; ++y) {
        for (int x = 0; x < TilesAcross; ++x) {
            // An empty slot differs from every tile, so an invalidated map plans them all.
            if (const IVec2 tile = first + IVec2(x, y); SlotOf(tile) != tile) {
                _planned.push_back({tile});
            }
        }
    }
    _plansEverything = _planned.size() > MostTilesToSpread;
    if (_plansEverything) {
        PlanEverything(first);
    } else if (_planned.size() > _tilesPerFrame) {
        // The tiles nearest the center go first. Those cut off are not recorded as held, so the
        // next plan finds them again.
        std::ranges::sort(_planned, {},
                          [&](const Block& block) { return math::LengthSquared(Vec2(block.first) + 0.5f - center); });
        _planned.resize(_tilesPerFrame);
    }
    return !_planned.empty();
}

void StaticShadowMap::PlanEverything(IVec2 first) {
    // In four blocks, split where the map wraps around, so that no caster is drawn once for each tile under it.
    const IVec2 beforeWrap = TilesAcross - (first & (TilesAcross - 1));
    _planned.clear();
    for (const IVec2& wrapped : {IVec2(0, 0), IVec2(1, 0), IVec2(0, 1), IVec2(1, 1)}) {
        const IVec2 count = wrapped * (TilesAcross - beforeWrap) + (1 - wrapped) * beforeWrap;
        if (count.x > 0 && count.y > 0) {
            _planned.push_back({first + wrapped * beforeWrap, count});
        }
    }
}

int StaticShadowMap::Draw(std::span<const ShadowCaster> casters, const FrameUniforms& frame, DrawStats& stats) {
    const FrameWork::Timed drawing(FrameWork::Kind::StaticShadows);
    const int trianglesBefore = stats.triangles;
    BeginShadowPass(_target, _program);
    // glClear ignores the viewport but obeys the scissor, which keeps the tiles outside the block.
    // It is turned off again below, or it would cut later passes as well.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    for (const Block& block : _planned) {
        DrawBlock(block, casters, frame, stats);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    stats.staticShadowTriangles += stats.triangles - trianglesBefore;
    int tiles = 0;
    for (const Block& block : _planned) {
        tiles += block.count.x * block.count.y;
    }
    return tiles;
}

void StaticShadowMap::DrawBlock(const Block& block, std::span<const ShadowCaster> casters, const FrameUniforms& frame,
                                DrawStats& stats) {
    const int texels = _target.Size().x / TilesAcross;
    const IVec2 corner = (block.first & (TilesAcross - 1)) * texels;
    const IVec2 size = block.count * texels;
    glViewport(corner.x, corner.y, size.x, size.y);
    glScissor(corner.x, corner.y, size.x, size.y);
    glClear(GL_DEPTH_BUFFER_BIT);

    const float tileSide = _span / TilesAcross;
    // With tiles of 10 m, five of them from -5 cover -50 to 0: the center is -25 and the scale
    // 0.04, which takes the edges to -1 and 1.
    const Rect area = Rect::FromMinMax(Vec2(block.first) * tileSide, Vec2(block.first + block.count) * tileSide);
    glUniform4f(_areaUniform, area.Center().x, area.Center().y, 2.0f / area.width, 2.0f / area.height);
    for (const ShadowCaster& caster : casters) {
        if (!caster.footprint.Overlaps(area)) {
            continue;
        }
        // Of a large mesh in pieces, only those whose shadows fall on the block.
        const Mesh::PieceSet pieces = PiecesWhere(
            *caster.mesh, caster.model, [&](const Bounds& box) { return ShadowFootprint(box, frame).Overlaps(area); });
        if (pieces != 0) {
            DrawCaster(caster, _modelUniform, stats, pieces);
        }
    }

    // Recorded even when no caster fell on the block, since a cleared tile is a valid result.
    for (int y = 0; y < block.count.y; ++y) {
        for (int x = 0; x < block.count.x; ++x) {
            SlotOf(block.first + IVec2(x, y)) = block.first + IVec2(x, y);
        }
    }
}

MovingShadowMap::MovingShadowMap()
    : _program(LoadSceneProgram("shadow.vert", "shadow.frag", "#define MOVING\n")),
      _modelUniform(_program.Uniform("uModel")) {}

// The returned area is what the casters are chosen by. The result of Resize does not matter here,
// as Draw starts from a cleared map.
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
