/*
 * Holds one damage value per vertex of a mesh and shows it in the red channel of the vertex
 * colours. Creation copies the vertex positions, clears the damage, and builds a save key and a
 * grid that lets a blow visit only nearby vertices. Blows and loaded data can only raise a value;
 * they change the arrays and mark them dirty, and FlushColors must follow to reach the mesh. The
 * arrays share the vertex index, so loaded data is checked against the vertex count.
 */
#include "vehicles/damage/VertexDamagePainter.h"

#include "engine/core/Strings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace tolvane {

namespace {

std::uint8_t ToByte(float damage) {
    // Adding a half rounds to the nearest step: 0.5 becomes 128, and 0.001 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(damage, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

std::uint32_t VertexDamagePainter::HashKey(std::string_view key) {
    return strings::Fnv1a(key);
}

// Different texts can give the same result: "door-l" and "door l" both become "door_l". The loop
// ends because PopCodePoint shortens the view.
std::string VertexDamagePainter::Sanitize(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        const char32_t codePoint = strings::PopCodePoint(text);
        if (codePoint > 0xFFFF) {
            clean += "__"; // two code units, neither of them a letter
        } else if (strings::IsLetterOrDigit(codePoint)) {
            strings::AppendCodePoint(clean, codePoint);
        } else {
            clean += '_';
        }
    }
    return clean;
}

void VertexDamagePainter::OnCreate() {
    if (!meshFilter) {
        meshFilter = Object().GetComponent<MeshRenderer>();
    }
    _mesh = meshFilter ? meshFilter->OwnMesh() : nullptr;
    if (_mesh) {
        _verts = _mesh->positions;
    }
    // Without a mesh the arrays stay empty, and the later methods return early on that.
    _damage.assign(_verts.size(), 0.0f);
    _colors32.assign(_verts.size(), Color32(0, 0, 0, 0));
    if (_mesh) {
        _mesh->colors = _colors32;
        _mesh->MarkChanged();
    }
    // Converts the radius into the mesh's frame: at scale 2, a radius of 0.3 becomes 0.15. It
    // reads the x scale once, so it presumes a uniform scale that does not change later. The lower
    // bound keeps the division finite.
    _invScale = 1.0f / std::max(GetTransform().Scale().x, 1e-4f);
    BuildSaveKey();
    BuildSpatialGrid();
}

// Uses the key that was set, unless it is empty or the old default, and otherwise derives one from
// the object path. For a car id "Foo", Door at index 2 under Body at index 0 gives
// "Foo_Body0_Door2". The index separates siblings of one name; renaming or reordering objects
// changes the key, and data saved under the old one no longer matches.
void VertexDamagePainter::BuildSaveKey() {
    if (!saveKey.empty() && saveKey != LegacyDefaultKey) {
        _resolvedKey = Sanitize(saveKey);
    } else {
        const MainVehicleBehaviour* car = Object().GetComponentInParent<MainVehicleBehaviour>();
        std::vector<const SceneObject*> path;
        for (const SceneObject* node = &Object(); node && (!car || node != &car->Object()); node = node->Parent()) {
            path.push_back(node);
        }
        std::string key = car ? ToString(car->vehicleID) : "novehicle";
        for (const SceneObject* node : path | std::views::reverse) {
            key += '_';
            key += node->Name();
            key += std::to_string(node->SiblingIndex());
        }
        _resolvedKey = Sanitize(key);
    }
    _keyHash = HashKey(_resolvedKey);
}

// Positions outside the box land in the edge cells. With a minimum of 0, four cells and 2 cells
// per unit, 1.2 falls in cell 2, while 2.0, the far edge, computes as 4 and is brought back to 3.
int VertexDamagePainter::CellCoord(float value, int axis) const {
    const int cell = static_cast<int>((value - _boundsMin[axis]) * _invCell[axis]);
    return std::clamp(cell, 0, _cells[axis] - 1);
}

// x runs fastest, then y, then z, so cells along x are neighbours in memory, which ApplyDamage
// relies on. In a grid of 4 by 3 by 2, cell (1, 2, 1) has index 1 + 4 * (2 + 1 * 3) = 21.
int VertexDamagePainter::VertexCellIndex(const Vec3& position) const {
    return CellCoord(position.x, 0) + _cells[0] * (CellCoord(position.y, 1) + CellCoord(position.z, 2) * _cells[1]);
}

void VertexDamagePainter::BuildSpatialGrid() {
    if (_verts.empty()) {
        return;
    }
    _boundsMin = _boundsMax = _verts.front();
    for (const Vec3& vertex : _verts) {
        _boundsMin = glm::min(_boundsMin, vertex);
        _boundsMax = glm::max(_boundsMax, vertex);
    }
    const float size = std::max(radius, 0.05f);
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = _boundsMax[axis] - _boundsMin[axis];
        // An extent of 1 with a radius of 0.3 gives 4 cells. A flat axis gets one cell and a
        // factor of 0, which avoids dividing by its extent.
        _cells[axis] = std::clamp(static_cast<int>(std::ceil(extent / size)), 1, MaxCellsPerAxis);
        _invCell[axis] = extent > 1e-5f ? static_cast<float>(_cells[axis]) / extent : 0.0f;
    }
    // Counting sort: vertices of one cell lie together, in rising order.
    _cellStart.assign(static_cast<std::size_t>(_cells[0] * _cells[1] * _cells[2]) + 1, 0);
    _cellVerts.assign(_verts.size(), 0);
    for (const Vec3& vertex : _verts) {
        // Counts are kept one slot up, so that the running sum below turns each slot into the
        // start of its cell, with the total in the last.
        ++_cellStart[VertexCellIndex(vertex) + 1];
    }
    for (std::size_t cell = 1; cell < _cellStart.size(); ++cell) {
        _cellStart[cell] += _cellStart[cell - 1];
    }
    for (std::size_t v = 0; v < _verts.size(); ++v) {
        _cellVerts[_cellStart[VertexCellIndex(_verts[v])]++] = static_cast<int>(v);
    }
    // Filling moved each start on to the end of its cell, which is the start of the next, so a
    // shift by one restores them. For cells of 2 and 3 vertices, {0, 2, 5} became {2, 5, 5} and is
    // {0, 2, 5} again.
    std::shift_right(_cellStart.begin(), _cellStart.end(), 1);
    _cellStart[0] = 0;
}

// The red byte is passed in so that a loaded byte is shown exactly as it was stored, without a
// second rounding.
void VertexDamagePainter::SetDamage(std::size_t vertex, float value, std::uint8_t red) {
    _damage[vertex] = value;
    _colors32[vertex].r = red;
    _colorsDirty = true;
    _anyDamage = true;
}

void VertexDamagePainter::ApplyDamage(const Vec3& worldPoint, float amount) {
    if (_verts.empty()) {
        return;
    }
    const Vec3 local = GetTransform().InverseTransformPoint(worldPoint);
    const float r = radius * _invScale;
    // CellCoord clamps, so without this test a distant point would still search the edge cells.
    if (glm::any(glm::lessThan(local, _boundsMin - r)) || glm::any(glm::greaterThan(local, _boundsMax + r))) {
        return;
    }
    const int x0 = CellCoord(local.x - r, 0), x1 = CellCoord(local.x + r, 0);
    const int y0 = CellCoord(local.y - r, 1), y1 = CellCoord(local.y + r, 1);
    const int z0 = CellCoord(local.z - r, 2), z1 = CellCoord(local.z + r, 2);
    for (int z = z0; z <= z1; ++z) {
        for (int y = y0; y <= y1; ++y) {
            const int row = _cells[0] * (y + z * _cells[1]);
            // The cells x0 to x1 of a row form one run of vertices, ending where the next cell
            // starts. The extra last slot keeps that read in range for the final cell.
            for (int slot = _cellStart[row + x0]; slot < _cellStart[row + x1 + 1]; ++slot) {
                const auto v = static_cast<std::size_t>(_cellVerts[slot]);
                const float distance = glm::distance(_verts[v], local);
                if (distance > r) {
                    continue;
                }
                // Damage fades linearly to nothing at the radius. With r 0.3, a distance of 0.1
                // and an amount of 0.6, c is 0.4; over an old value of 0.5 that gives 0.9 when
                // accumulating and leaves 0.5 otherwise.
                const float c = (1.0f - distance / r) * amount;
                const float old = _damage[v];
                const float raised = std::min(accumulate ? old + c : std::max(old, c), 1.0f);
                if (raised > old) {
                    SetDamage(v, raised, ToByte(raised));
                }
            }
        }
    }
}

void VertexDamagePainter::FlushColors() {
    if (!_colorsDirty || !_mesh) {
        _colorsDirty = false;
        return;
    }
    _mesh->colors = _colors32;
    _mesh->MarkChanged();
    _colorsDirty = false;
}

void VertexDamagePainter::ResetDamage() {
    if (!_mesh) {
        return;
    }
    std::ranges::fill(_damage, 0.0f);
    std::ranges::fill(_colors32, Color32(0, 0, 0, 0));
    // Uploads directly, so no FlushColors is needed, and blows still waiting for one are dropped
    // with the rest.
    _mesh->colors = _colors32;
    _mesh->MarkChanged();
    _colorsDirty = false;
    _anyDamage = false;
}

void VertexDamagePainter::ApplyLoadedDamage(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The offset is tested first because the sizes are unsigned and the subtraction would wrap.
    // Bytes past this painter's section are allowed.
    if (_verts.empty() || offset > bytes.size() || bytes.size() - offset < _verts.size()) {
        return;
    }
    constexpr float ByteScale = 1.0f / 255.0f;
    for (std::size_t v = 0; v < _verts.size(); ++v) {
        const std::uint8_t b = bytes[offset + v];
        const float value = static_cast<float>(b) * ByteScale;
        // Keeps the higher value, so a blow taken before the load finishes is not undone: a byte
        // of 128, about 0.5, leaves a vertex at 0.7 alone.
        if (b != 0 && _damage[v] < value) {
            SetDamage(v, value, b);
        }
    }
}

void VertexDamagePainter::ApplyLoadedLegacyDamage(std::span<const float> values) {
    // The values belong to one painter alone, so the count must match exactly.
    if (_verts.empty() || values.size() != _verts.size()) {
        return;
    }
    for (std::size_t v = 0; v < _verts.size(); ++v) {
        // NaN fails both comparisons and is left out.
        const float value = std::clamp(values[v], 0.0f, 1.0f);
        if (value > _damage[v]) {
            SetDamage(v, value, ToByte(value));
        }
    }
}

// Copies as many values as both sides hold; any further elements of the destination keep their old
// contents.
void VertexDamagePainter::CopyDamageTo(std::span<float> destination) const {
    std::copy_n(_damage.begin(), std::min(destination.size(), _damage.size()), destination.begin());
}

} // namespace tolvane
