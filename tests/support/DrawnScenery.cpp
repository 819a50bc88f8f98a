/*
 * Tells whether opaque drawn geometry stands between two points, by means of a grid laid over x
 * and z. The constructor turns the triangles of the scene's mesh renderers into world space, and
 * Add files each one under the cells its box touches. Blocks then tests the triangles filed under
 * the cells of the segment's box. Both sides use ColumnOf and RowOf, and must go on doing so, or a
 * lookup would miss what was filed.
 */
#include "support/DrawnScenery.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tolvane {
namespace {

// The root itself counts as below. A null root matches nothing, as the loop ends before comparing
// with null, so then nothing is excluded.
bool IsBelow(const SceneObject& object, const SceneObject* root) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (at == root) {
            return true;
        }
    }
    return false;
}

// Boxes that merely touch count as overlapping, which also lets flat ones through, such as level
// ground with no height.
bool Overlap(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

/// Where along the segment from `from` by `along` it crosses the triangle, as a fraction; both sides count.
std::optional<float> Crossing(const Vec3& from, const Vec3& along, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The Möller-Trumbore test: u and v are the weights of b and c, and the point lies inside
    // while neither is negative and their sum is at most 1.
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 p = glm::cross(along, ac);
    const float determinant = glm::dot(ab, p);
    // Near zero the segment runs parallel to the triangle, or one of them has no extent, and the
    // division below would blow up. The sign is ignored, so both sides count.
    if (std::abs(determinant) < 1e-9f) {
        return std::nullopt;
    }
    const float inverse = 1.0f / determinant;
    const Vec3 s = from - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return std::nullopt;
    }
    const Vec3 q = glm::cross(s, ab);
    const float v = glm::dot(along, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return std::nullopt;
    }
    // May lie outside 0 to 1, where the line meets the triangle beyond the segment; Blocks sorts
    // that out.
    return glm::dot(ac, q) * inverse;
}

} // namespace

DrawnScenery::DrawnScenery(const Bounds& area, const SceneObject* excluded) : _area(area) {
    // Rounds up so the last strip is covered: 5 m gives 3 columns. A flat area still gets one.
    _columns = std::max(1, static_cast<int>(std::ceil(area.Size().x / CellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(area.Size().z / CellSize)));
    _cells.resize(static_cast<std::size_t>(_columns * _rows));
    for (const MeshRenderer* renderer : Scene::FindAll<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh || renderer->shadows == Shadows::Only ||
            IsBelow(renderer->Object(), excluded) || !Overlap(renderer->WorldBounds(), area)) {
            continue;
        }
        const Mesh& mesh = *renderer->mesh;
        const Mat4& matrix = renderer->GetTransform().Matrix();
        for (int slot = 0; slot < mesh.SubMeshCount(); ++slot) {
            const std::shared_ptr<Material> material = renderer->SharedMaterial(slot);
            if (material && material->IsTransparent()) {
                continue; // glass and glows hide nothing
            }
            // A mesh without submeshes is drawn from its whole index list.
            const std::size_t first = mesh.subMeshes.empty() ? 0 : mesh.subMeshes[slot].firstIndex;
            const std::size_t count = mesh.subMeshes.empty() ? mesh.indices.size() : mesh.subMeshes[slot].indexCount;
            // Takes whole triangles and stays within both the slot and the index list: 7 indices
            // give two triangles, from 0 and 3.
            for (std::size_t i = first; i + 3 <= first + count && i + 3 <= mesh.indices.size(); i += 3) {
                Add({math::TransformPoint(matrix, mesh.positions[mesh.indices[i]]),
                     math::TransformPoint(matrix, mesh.positions[mesh.indices[i + 1]]),
                     math::TransformPoint(matrix, mesh.positions[mesh.indices[i + 2]])});
            }
        }
    }
}

int DrawnScenery::ColumnOf(float x) const {
    // A point outside the area falls into the nearest edge cell, so the index is valid for any
    // finite x near the area.
    return std::clamp(static_cast<int>(std::floor((x - _area.min.x) / CellSize)), 0, _columns - 1);
}

int DrawnScenery::RowOf(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - _area.min.z) / CellSize)), 0, _rows - 1);
}

void DrawnScenery::Add(const Triangle& triangle) {
    Bounds box;
    for (const Vec3& corner : {triangle.a, triangle.b, triangle.c}) {
        box.Include(corner);
    }
    if (!Overlap(box, _area)) {
        return;
    }
    const int index = static_cast<int>(_triangles.size());
    _triangles.push_back(triangle);
    // A large triangle is stored once, but its index goes into every cell its box covers.
    for (int row = RowOf(box.min.z); row <= RowOf(box.max.z); ++row) {
        for (int column = ColumnOf(box.min.x); column <= ColumnOf(box.max.x); ++column) {
            _cells[static_cast<std::size_t>(CellIndex(column, row))].push_back(index);
        }
    }
}

bool DrawnScenery::Blocks(const Vec3& from, const Vec3& to) const {
    // The ends themselves don't count: a point on a surface is not hidden by it.
    constexpr float Margin = 1e-3f;
    const Vec3 along = to - from;
    for (int row = RowOf(std::min(from.z, to.z)); row <= RowOf(std::max(from.z, to.z)); ++row) {
        for (int column = ColumnOf(std::min(from.x, to.x)); column <= ColumnOf(std::max(from.x, to.x)); ++column) {
            for (const int index : _cells[static_cast<std::size_t>(CellIndex(column, row))]) {
                const Triangle& triangle = _triangles[static_cast<std::size_t>(index)];
                const std::optional<float> t = Crossing(from, along, triangle.a, triangle.b, triangle.c);
                // The fraction runs from 0 at one end to 1 at the other, so on a 10 m segment the
                // margin leaves out 1 cm at each end.
                if (t && *t > Margin && *t < 1.0f - Margin) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace tolvane
