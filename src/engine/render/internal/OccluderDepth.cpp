#include "engine/render/internal/OccluderDepth.h"

#include "engine/render/View.h"

#include <array>

namespace tolvane {

namespace {

// m along the view's axis. Corners nearer than this are cut off a face, and a drawable with one is never hidden: the
// projection of what lies nearly beside the eye is too unsteady to trust.
constexpr float NearDepth = 0.1f;
// Errors of rounding, which always push a cell's depth away and its coverage in.
constexpr float Slack = 1e-4f;

struct Edge {
    float a, b, c; // a x + b y + c >= 0 inside
};

} // namespace

void OccluderDepth::Begin(const View& view, float aspect) {
    _enabled = view.IsPerspective();
    _height = _enabled ? std::clamp(static_cast<int>(std::lround(Width / std::max(aspect, 0.1f))), 16, 4 * Width) : 0;
    _depth.assign(static_cast<std::size_t>(Width * _height), math::Infinity);
    _view = &view;
    _toClip = view.ViewProjection();
}

void OccluderDepth::Draw(std::span<const Bounds> boxes, const Mat4& model) {
    if (!_enabled || !(std::abs(glm::determinant(model)) > 0.0f)) {
        return;
    }
    _boxToClip = _toClip * model;
    // Which faces look towards the eye is the same in the boxes' own space.
    const Vec3 eye = math::TransformPoint(glm::inverse(model), _view->Eye());
    for (const Bounds& box : boxes) {
        if (!box.IsEmpty() && !box.Contains(eye) && _view->Sees(box.Transformed(model))) {
            DrawBox(box, eye);
        }
    }
}

void OccluderDepth::End() {
    if (_enabled) {
        Summarise();
    }
}

/// Only the faces that look towards the eye: the others lie behind them.
void OccluderDepth::DrawBox(const Bounds& box, const Vec3& eye) {
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {box.min[axis], box.max[axis]}) {
            if ((side == box.min[axis] && eye[axis] >= side) || (side == box.max[axis] && eye[axis] <= side)) {
                continue;
            }
            std::array<Vec3, 4> corners;
            for (int i = 0; i < 4; ++i) {
                corners[i][axis] = side;
                corners[i][u] = (i == 1 || i == 2) ? box.max[u] : box.min[u];
                corners[i][v] = (i >= 2) ? box.max[v] : box.min[v];
            }
            DrawFace(corners);
        }
    }
}

OccluderDepth::Corner OccluderDepth::Project(const Vec4& clip) const {
    return {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(Width),
            (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(_height), clip.w};
}

/// Cut at the near depth first, so that a wall that runs past the eye still hides what lies beside the road ahead.
void OccluderDepth::DrawFace(std::span<const Vec3, 4> corners) {
    std::array<Vec4, 4> clip;
    for (int i = 0; i < 4; ++i) {
        clip[i] = _boxToClip * Vec4(corners[i], 1.0f);
    }
    std::array<Corner, 8> polygon;
    std::size_t count = 0;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const Vec4& from = clip[i];
        const Vec4& to = clip[(i + 1) % clip.size()];
        const bool fromIn = from.w >= NearDepth;
        const bool toIn = to.w >= NearDepth;
        if (fromIn) {
            polygon[count++] = Project(from);
        }
        if (fromIn != toIn) {
            polygon[count++] = Project(glm::mix(from, to, (NearDepth - from.w) / (to.w - from.w)));
        }
    }
    if (count >= 3) {
        Fill(std::span(polygon).first(count));
    }
}

/// Sets each cell that the polygon covers whole to the farthest depth that it has there, unless a nearer one is kept.
/// The depth's reciprocal is affine across the screen, so its least over a cell lies at a corner, and the edges are
/// tested at each cell's corner that lies farthest out.
void OccluderDepth::Fill(std::span<const Corner> polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& p = polygon[i];
        const Corner& q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (!(std::abs(area) > 1e-3f)) {
        return; // seen edge on
    }
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    std::array<Edge, 8> edges;
    float bottom = math::Infinity;
    float top = -math::Infinity;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& p = polygon[i];
        const Corner& q = polygon[(i + 1) % polygon.size()];
        const float a = -turn * (q.y - p.y);
        const float b = turn * (q.x - p.x);
        // Half the cell's reach along the edge's normal moves the test to the cell's outermost corner.
        edges[i] = {a, b, -(a * p.x + b * p.y) - 0.5f * (std::abs(a) + std::abs(b)) * (1.0f + Slack)};
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }

    // The reciprocal of the depth as a plane, from the corner and the pair of others that span the most.
    std::size_t best = 1;
    float span = 0.0f;
    const Corner& o = polygon[0];
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        const Corner& p = polygon[i];
        const Corner& q = polygon[i + 1];
        if (const float s = std::abs((p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y)); s > span) {
            span = s;
            best = i;
        }
    }
    const Corner& p = polygon[best];
    const Corner& q = polygon[best + 1];
    const float det = (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    const float po = 1.0f / p.w - 1.0f / o.w;
    const float qo = 1.0f / q.w - 1.0f / o.w;
    const float slopeX = (po * (q.y - o.y) - qo * (p.y - o.y)) / det;
    const float slopeY = ((p.x - o.x) * qo - (q.x - o.x) * po) / det;
    const float reach = 0.5f * (std::abs(slopeX) + std::abs(slopeY));
    const float base = 1.0f / o.w - slopeX * o.x - slopeY * o.y - reach;
    // No point of the polygon lies farther than its farthest corner, which also bounds what rounding makes of the
    // plane.
    const float farthest = std::ranges::max(polygon, {}, &Corner::w).w;

    const int firstRow = std::max(static_cast<int>(std::floor(bottom)), 0);
    const int lastRow = std::min(static_cast<int>(std::ceil(top)) - 1, _height - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        float left = 0.0f;
        float right = static_cast<float>(Width) - 1.0f;
        for (std::size_t i = 0; i < polygon.size() && left <= right; ++i) {
            const Edge& edge = edges[i];
            const float rest = edge.b * y + edge.c;
            if (edge.a > 0.0f) {
                left = std::max(left, (-rest / edge.a) - 0.5f);
            } else if (edge.a < 0.0f) {
                right = std::min(right, (-rest / edge.a) - 0.5f);
            } else if (rest < 0.0f) {
                right = -1.0f;
            }
        }
        const int first = static_cast<int>(std::ceil(left));
        const int last = std::min(static_cast<int>(std::floor(right)), Width - 1);
        float* cells = &_depth[static_cast<std::size_t>(row * Width)];
        for (int column = first; column <= last; ++column) {
            const float least = base + slopeX * (static_cast<float>(column) + 0.5f) + slopeY * y;
            const float depth = least > 0.0f ? std::min(1.0f / least, farthest) : farthest;
            cells[column] = std::min(cells[column], depth * (1.0f + Slack));
        }
    }
}

void OccluderDepth::Summarise() {
    const int columns = Width / Tile;
    const int rows = (_height + Tile - 1) / Tile;
    _tileDepth.assign(static_cast<std::size_t>(columns * rows), 0.0f);
    for (int row = 0; row < _height; ++row) {
        for (int column = 0; column < Width; ++column) {
            float& tile = _tileDepth[(row / Tile) * columns + column / Tile];
            tile = std::max(tile, _depth[row * Width + column]);
        }
    }
}

bool OccluderDepth::Hides(const Bounds& bounds) const {
    if (!_enabled || bounds.IsEmpty()) {
        return false;
    }
    float left = math::Infinity, right = -math::Infinity, bottom = math::Infinity, top = -math::Infinity;
    float nearest = math::Infinity;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                          (i & 4) ? bounds.max.z : bounds.min.z};
        const Vec4 clip = _toClip * Vec4(corner, 1.0f);
        if (!(clip.w >= NearDepth)) {
            return false;
        }
        const Corner at = Project(clip);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
        nearest = std::min(nearest, at.w);
    }
    const int firstColumn = std::max(static_cast<int>(std::floor(left)), 0);
    const int lastColumn = std::min(static_cast<int>(std::floor(right)), Width - 1);
    const int firstRow = std::max(static_cast<int>(std::floor(bottom)), 0);
    const int lastRow = std::min(static_cast<int>(std::floor(top)), _height - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return false; // off the view, which is for the frustum to say
    }
    const int columns = Width / Tile;
    for (int tileRow = firstRow / Tile; tileRow <= lastRow / Tile; ++tileRow) {
        for (int tileColumn = firstColumn / Tile; tileColumn <= lastColumn / Tile; ++tileColumn) {
            if (_tileDepth[tileRow * columns + tileColumn] < nearest) {
                continue;
            }
            for (int row = std::max(firstRow, tileRow * Tile); row <= std::min(lastRow, tileRow * Tile + Tile - 1);
                 ++row) {
                for (int column = std::max(firstColumn, tileColumn * Tile);
                     column <= std::min(lastColumn, tileColumn * Tile + Tile - 1); ++column) {
                    if (!(_depth[row * Width + column] < nearest)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace tolvane
