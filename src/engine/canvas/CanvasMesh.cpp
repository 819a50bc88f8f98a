/*
 * Collects polygons into an open item and, on Commit, appends the item's triangles to a batch of
 * the same state. Vertices lie in one shared array that the batches index, so joining an earlier
 * batch moves only indices.
 */
#include "engine/canvas/CanvasMesh.h"

#include <algorithm>

namespace tolvane {

void CanvasMesh::Clear() {
    _vertices.clear();
    _itemIndices.clear();
    _itemBegin = 0;
    // The batches themselves stay, with their vectors' capacity, for FindBatch to reuse.
    _batchCount = 0;
}

void CanvasMesh::AddPolygon(std::span<const Vertex> corners) {
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    // Builds a fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3.
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        _itemIndices.insert(_itemIndices.end(), {first, first + i - 1, first + i});
    }
}

void CanvasMesh::Commit(const State& state) {
    Vec2 min(math::Infinity);
    Vec2 max(-math::Infinity);
    for (const Vertex& vertex : std::span(_vertices).subspan(_itemBegin)) {
        min = glm::min(min, Vec2(vertex.position));
        max = glm::max(max, Vec2(vertex.position));
    }
    const Rect whole = Rect::FromMinMax(min, max);
    const Rect bounds = state.clip.bounds ? whole.Intersection(*state.clip.bounds) : whole;

    // In the world an item without area in x and y is kept, since it may stand edge-on to that
    // plane.
    if (_itemIndices.empty() || (_isOnScreen && bounds.IsEmpty())) {
        _vertices.resize(_itemBegin);
    } else {
        Batch& batch = FindBatch(state, bounds);
        batch.indices.insert(batch.indices.end(), _itemIndices.begin(), _itemIndices.end());
        batch.covered.push_back(bounds);
    }
    _itemIndices.clear();
    _itemBegin = _vertices.size();
}

CanvasMesh::Batch& CanvasMesh::FindBatch(const State& state, const Rect& bounds) {
    const auto overlaps = [&bounds](const Rect& other) { return other.Overlaps(bounds); };
    Batch* earliest = nullptr;
    for (std::size_t i = _batchCount; i-- > 0;) {
        // The state is compared before the overlap, so an item may join a batch that it overlaps:
        // it is drawn after that batch's earlier items.
        earliest = _batches[i].state == state ? &_batches[i] : earliest;
        if (!_isOnScreen || std::ranges::any_of(_batches[i].covered, overlaps)) {
            break;
        }
    }
    if (earliest) {
        return *earliest;
    }
    if (_batchCount == _batches.size()) {
        _batches.emplace_back();
    }
    Batch& batch = _batches[_batchCount++];
    batch.state = state;
    batch.indices.clear();
    batch.covered.clear();
    return batch;
}

} // namespace tolvane
