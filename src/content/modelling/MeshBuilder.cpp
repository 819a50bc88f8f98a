/*
 * Turns primitives into vertices and per-slot index lists. Flat shapes go through AddVertex and
 * AddTriangle, which apply the pen state of that moment, so later changes to it leave earlier
 * geometry alone. Round solids first become rings of points and then pass through Loft, which
 * decides from the angles between neighbouring quads where vertices are shared and hands its end
 * caps to Polygon. Transforms nest through Scope objects that put the previous one back. The slots
 * index one common vertex array, which ToMesh copies out at the end.
 */
#include "content/modelling/MeshBuilder.h"

#include "content/modelling/Outline.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tolvane {
namespace {

Vec3 Unit(Vec3 vector) {
    const float length = glm::length(vector);
    return length > 1e-12f ? vector / length : Vec3(0.0f);
}

float Fraction(std::size_t step, std::size_t steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

// The helper vector must not be nearly parallel to the axis, or the cross product would vanish, so
// an axis close to y switches to z. For the axis +z the result is cross(y, z) = +x.
Vec3 AnyPerpendicular(Vec3 axis) {
    return Unit(glm::cross(std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), axis));
}

// The points turn from `side` towards cross(axis, side), which makes Loft face outwards when the
// next ring lies further along the axis. Both vectors must be perpendicular and of unit length for
// a round ring.
std::vector<Vec3> Ring(Vec3 center, Vec3 axis, Vec3 side, float radius, int segments) {
    const Vec3 up = glm::cross(axis, side);
    std::vector<Vec3> ring;
    for (const Vec2& point : outline::Ellipse(Vec2(0.0f), Vec2(radius), segments)) {
        ring.push_back(center + side * point.x + up * point.y);
    }
    return ring;
}

/// The quads between the sections of a loft, with the normal of each.
class LoftGrid {
public:
    // A ring of 12 points has 12 columns of quads, an open section of 12 points has 11. Only a
    // view of the sections is held, so they must outlive the grid.
    LoftGrid(std::span<const std::vector<Vec3>> sections, bool closed)
        : _sections(sections),
          _closed(closed),
          _rows(static_cast<int>(sections.size()) - 1),
          _columns(static_cast<int>(sections[0].size()) - (closed ? 0 : 1)) {
        for (int row = 0; row < _rows; ++row) {
            for (int column = 0; column < _columns; ++column) {
                // The product of the diagonals still gives a normal when one edge has shrunk to a
                // point, as at the tip of a cone.
                _normals.push_back(Unit(glm::cross(Point(row + 1, column + 1) - Point(row, column),
                                                   Point(row + 1, column) - Point(row, column + 1))));
            }
        }
    }

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    Vec3 Point(int row, int column) const { return _sections[row][column % _sections[row].size()]; }

    /// Zero outside the grid and for a quad without area.
    Vec3 FaceNormal(int row, int column) const {
        // CornerNormal asks for column -1 at the seam; with 12 columns that becomes 11.
        if (_closed) {
            column = (column + _columns) % _columns;
        }
        const bool inside = row >= 0 && row < _rows && column >= 0 && column < _columns;
        return inside ? _normals[row * _columns + column] : Vec3(0.0f);
    }

    // Averages the normals of the up to four quads around a grid point that lie within the crease
    // angle of `face`. Each counts equally, whatever the size of its quad.
    Vec3 CornerNormal(int row, int column, Vec3 face, float creaseCosine) const {
        Vec3 sum(0.0f);
        for (int r = row - 1; r <= row; ++r) {
            for (int c = column - 1; c <= column; ++c) {
                const Vec3 neighbour = FaceNormal(r, c);
                sum += glm::dot(neighbour, face) >= creaseCosine ? neighbour : Vec3(0.0f);
            }
        }
        return Unit(sum);
    }

private:
    std::span<const std::vector<Vec3>> _sections;
    bool _closed;
    int _rows;
    int _columns;
    std::vector<Vec3> _normals;
};

// The small allowance lets faces that meet at exactly the given angle count as smooth in spite of
// rounding.
float CreaseCosine(float degrees) {
    return std::cos(glm::radians(degrees)) - 1e-4f;
}

} // namespace

// Multiplying on the right makes the new transform local to the old one: a point goes through the
// innermost scope first. The builder must outlive the scope, and nested scopes must end in reverse
// order.
MeshBuilder::Scope::Scope(MeshBuilder& builder, const Mat4& transform)
    : _builder(builder), _previous(builder._transform) {
    _builder.SetTransform(_previous * transform);
}

MeshBuilder::Scope::~Scope() {
    _builder.SetTransform(_previous);
}

void MeshBuilder::SetTransform(const Mat4& transform) {
    _transform = transform;
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // doubles x in positions but halves it in normals.
    _normalTransform = Mat4(glm::transpose(glm::inverse(glm::mat3(transform))));
    // A negative determinant means that the transform reverses the winding of a face; AddTriangle
    // swaps two corners to undo that.
    _mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
}

MeshBuilder& MeshBuilder::SetColor(Color color) {
    _color = color;
    return *this;
}

MeshBuilder& MeshBuilder::SetSlot(int slot) {
    _slot = slot;
    // Slots are only added here. SetSlot(3) on a new builder makes four, and the unused ones stay
    // as empty lists.
    if (slot >= SlotCount()) {
        _slots.resize(slot + 1);
    }
    return *this;
}

MeshBuilder& MeshBuilder::SetUvRect(Vec2 min, Vec2 max) {
    _uvMin = min;
    _uvMax = max;
    return *this;
}

MeshBuilder::Scope MeshBuilder::At(Vec3 position, Vec3 eulerAngles, Vec3 scale) {
    return At(math::Compose(position, math::Euler(eulerAngles), scale));
}

// The mirror applies inside the current transform, so its plane is x = 0 of the local space. Pen
// settings that `model` changes in the first run are still in force in the second.
void MeshBuilder::BothSides(const std::function<void()>& model) {
    model();
    const Scope mirrored = At(Vec3(0.0f), Vec3(0.0f), Vec3(-1, 1, 1));
    model();
}

// The normal may come in at any length, as it is scaled to one after the transform. `uv` is a
// fraction of the current rectangle: 0.5 between 0.2 and 0.6 becomes 0.4.
std::uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    _vertices.push_back({.position = Vec3(_transform * Vec4(position, 1.0f)),
                         .normal = Unit(Vec3(_normalTransform * Vec4(normal, 0.0f))),
                         .uv = _uvMin + (_uvMax - _uvMin) * uv,
                         .color = _color});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _slots[_slot].insert(_slots[_slot].end(), {a, _mirrored ? c : b, _mirrored ? b : c});
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 normal = glm::cross(b - a, c - a);
    const std::uint32_t first = AddVertex(a, normal, {0.0f, 0.0f});
    AddVertex(b, normal, {0.5f, 1.0f});
    AddVertex(c, normal, {1.0f, 0.0f});
    AddTriangle(first, first + 1, first + 2);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 normal = glm::cross(c - a, d - b);
    const std::uint32_t first = AddVertex(a, normal, {0, 0});
    AddVertex(b, normal, {0, 1});
    AddVertex(c, normal, {1, 1});
    AddVertex(d, normal, {1, 0});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void MeshBuilder::Polygon(std::span<const Vec3> outline) {
    // The fan from the first point also suits concave outlines, because triangles outside the
    // outline enter with the opposite sign. Fewer than three points, or points in a line, sum to
    // zero and add nothing.
    Vec3 area(0.0f);
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        area += glm::cross(outline[i] - outline[0], outline[i + 1] - outline[0]);
    }
    const Vec3 normal = Unit(area);
    if (normal == Vec3(0.0f)) {
        return;
    }

    // To someone looking at the face, -left points right, so u grows to the right and v upwards.
    const Vec3 left = AnyPerpendicular(normal);
    const Vec3 up = glm::cross(normal, left);
    std::vector<Vec2> flat;
    Vec2 min(INFINITY);
    Vec2 max(-INFINITY);
    for (const Vec3& point : outline) {
        flat.emplace_back(-glm::dot(point, left), glm::dot(point, up));
        min = glm::min(min, flat.back());
        max = glm::max(max, flat.back());
    }

    const auto first = static_cast<std::uint32_t>(_vertices.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        AddVertex(outline[i], normal, (flat[i] - min) / (max - min));
    }
    // Triangulate returns corners in the order of the outline, so the triangles agree with
    // `normal` although `flat` is a mirrored view of it.
    for (const auto& [a, b, c] : outline::Triangulate(flat)) {
        AddTriangle(first + a, first + b, first + c);
    }
}

void MeshBuilder::Box(Vec3 center, Vec3 size) {
    const auto corner = [&](float x, float y, float z) { return center + size * Vec3(x, y, z) * 0.5f; };
    // Each pass adds the faces at z = s, x = s and y = s. The two signs that s flips amount to a
    // half turn and not to a mirroring, so both passes wind outwards.
    for (const float s : {-1.0f, 1.0f}) {
        Quad(corner(s, -1, s), corner(s, 1, s), corner(-s, 1, s), corner(-s, -1, s));
        Quad(corner(s, -1, -s), corner(s, 1, -s), corner(s, 1, s), corner(s, -1, s));
        Quad(corner(-1, s, -s), corner(-1, s, s), corner(1, s, s), corner(1, s, -s));
    }
}

void MeshBuilder::BevelledBox(Vec3 center, Vec3 size, float bevel) {
    // The limit keeps `core` above zero: a side of 1 allows a bevel of 0.49 and leaves 0.01.
    bevel = std::min({bevel, size.x * 0.49f, size.y * 0.49f, size.z * 0.49f});
    const Vec3 core = size * 0.5f - bevel;

    // Each of the eight corners has one vertex on each of its three faces. Bit n of a corner is its side of axis n.
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    // Kept relative to the centre, which the test in `triangle` relies on. For size 2 and bevel
    // 0.1, corner 7 has (1, 0.9, 0.9), (0.9, 1, 0.9) and (0.9, 0.9, 1).
    std::array<Vec3, 24> points{};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 side((corner & 1) != 0 ? 1 : -1, (corner & 2) != 0 ? 1 : -1, (corner & 4) != 0 ? 1 : -1);
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 normal(0.0f);
            normal[axis] = side[axis];
            points[corner * 3 + axis] = core * side + normal * bevel;
            const Vec2 uv(axis == 0 ? side.z : side.x, axis == 1 ? side.z : side.y);
            AddVertex(center + points[corner * 3 + axis], normal, uv * 0.5f + 0.5f);
        }
    }

    // The box surrounds the origin of `points`, so a triangle faces outwards when its normal
    // points the same way as its first corner. Callers may therefore list the corners in either
    // direction.
    const auto triangle = [&](int a, int b, int c) {
        const bool outwards = glm::dot(glm::cross(points[b] - points[a], points[c] - points[a]), points[a]) > 0.0f;
        AddTriangle(first + a, first + (outwards ? b : c), first + (outwards ? c : b));
    };
    const auto quad = [&](int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    for (int corner = 0; corner < 8; ++corner) {
        triangle(corner * 3, corner * 3 + 1, corner * 3 + 2);
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const auto at = [corner](int flipped, int face) { return (corner ^ flipped) * 3 + face; };
            // The cut edge along `axis`, between faces u and v, starts at its low end so that it
            // is added once. Corner 0 with axis 0 joins points 1, 2, 5 and 4.
            if ((corner & (1 << axis)) == 0) {
                quad(at(0, u), at(0, v), at(1 << axis, v), at(1 << axis, u));
            }
            // Two corners per axis pass this test, one on each side of the box, which gives the
            // six flat faces.
            if ((corner & (1 << u | 1 << v)) == 0) {
                quad(at(0, axis), at(1 << u, axis), at(1 << u | 1 << v, axis), at(1 << v, axis));
            }
        }
    }
}

void MeshBuilder::Cylinder(Vec3 from, Vec3 to, float radius, int segments, bool capped) {
    Cone(from, to, radius, radius, segments, capped);
}

// Both rings share `side`, so their points line up. At 75 degrees a cylinder of five segments is
// smooth (72 between neighbours) and one of four keeps its edges (90). A radius of 0 makes a tip,
// for which Loft and Polygon leave out what has no area.
void MeshBuilder::Cone(Vec3 from, Vec3 to, float fromRadius, float toRadius, int segments, bool capped) {
    const Vec3 axis = Unit(to - from);
    const Vec3 side = AnyPerpendicular(axis);
    const std::array rings{Ring(from, axis, side, fromRadius, segments), Ring(to, axis, side, toRadius, segments)};
    Loft(rings, {.closed = true, .capped = capped, .creaseAngle = 75.0f});
}

// Lathes a unit sphere from the bottom pole upwards and lets the transform stretch it. 12 segments
// give 6 bands of 30 degrees.
void MeshBuilder::Ellipsoid(Vec3 center, Vec3 radii, int segments) {
    const int bands = std::max(segments / 2, 2);
    std::vector<Vec2> profile;
    for (int band = 0; band <= bands; ++band) {
        const float angle = math::Pi * Fraction(band, bands);
        // The sine of a rounded Pi is not exactly zero, and Loft recognises a pole only when its
        // points coincide exactly.
        profile.emplace_back(band == bands ? 0.0f : std::sin(angle), -std::cos(angle));
    }
    const Scope placed = At(center, Vec3(0.0f), radii);
    Lathe(profile, segments, 100.0f);
}

// The ends stay open, so a closed solid needs a profile that starts and ends at radius 0.
void MeshBuilder::Lathe(std::span<const Vec2> profile, int segments, float creaseAngle) {
    std::vector<std::vector<Vec3>> rings;
    for (const Vec2& point : profile) {
        rings.push_back(Ring({0.0f, point.y, 0.0f}, {0, 1, 0}, {1, 0, 0}, point.x, segments));
    }
    Loft(rings, {.closed = true, .creaseAngle = creaseAngle});
}

void MeshBuilder::Tube(std::span<const Vec3> path, float radius, int segments) {
    std::vector<std::vector<Vec3>> rings;
    Vec3 side(0.0f);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // At either end of the path one of the two directions is zero and the other decides. In
        // between the ring halves the bend: +x followed by +y gives the axis (0.71, 0.71, 0).
        const Vec3 before = path[i == 0 ? 0 : i - 1];
        const Vec3 after = path[std::min(i + 1, path.size() - 1)];
        const Vec3 axis = Unit(Unit(path[i] - before) + Unit(after - path[i]));
        // Carrying the side vector along keeps the pipe from twisting.
        side = i == 0 ? AnyPerpendicular(axis) : Unit(side - axis * glm::dot(side, axis));
        rings.push_back(Ring(path[i], axis, side, radius, segments));
    }
    Loft(rings, {.closed = true, .capped = true, .creaseAngle = 100.0f});
}

void MeshBuilder::Extrude(std::span<const Vec2> outline, float zFrom, float zTo, float creaseAngle) {
    std::array<std::vector<Vec3>, 2> ends;
    // Loft needs rings that turn from +x to +y to face outwards, so an outline with negative area
    // is read backwards.
    const bool reversed = outline::SignedArea(outline) < 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 point = outline[reversed ? outline.size() - 1 - i : i];
        ends[0].emplace_back(point, zFrom);
        ends[1].emplace_back(point, zTo);
    }
    Loft(ends, {.closed = true, .capped = true, .creaseAngle = creaseAngle});
}

void MeshBuilder::Loft(std::span<const std::vector<Vec3>> sections, const LoftOptions& options) {
    if (sections.size() < 2 || sections[0].size() < 2) {
        return;
    }
    const LoftGrid grid(sections, options.closed);
    const float creaseCosine = CreaseCosine(options.creaseAngle);

    // A grid point gets one vertex for each side of the creases that run through it.
    struct Corner {
        std::array<Vec3, 4> normals{};
        std::array<std::uint32_t, 4> vertices{};
        int count = 0;
    };
    // The extra column gives the seam of a ring separate vertices for u = 0 and u = 1. If they
    // were shared, the last quad would run the whole texture backwards.
    std::vector<Corner> corners(sections.size() * (grid.Columns() + 1));
    const auto vertex = [&](int row, int column, Vec3 face) {
        const Vec3 normal = grid.CornerNormal(row, column, face, creaseCosine);
        Corner& corner = corners[row * (grid.Columns() + 1) + column];
        // Only the four quads around a point ask for it, which bounds the count. Exact comparison
        // works because the same neighbours are summed in the same order.
        for (int i = 0; i < corner.count; ++i) {
            if (corner.normals[i] == normal) {
                return corner.vertices[i];
            }
        }
        corner.normals[corner.count] = normal;
        const Vec2 uv(Fraction(column, grid.Columns()), Fraction(row, grid.Rows()));
        return corner.vertices[corner.count++] = AddVertex(grid.Point(row, column), normal, uv);
    };

    for (int row = 0; row < grid.Rows(); ++row) {
        for (int column = 0; column < grid.Columns(); ++column) {
            const Vec3 face = grid.FaceNormal(row, column);
            if (face == Vec3(0.0f)) {
                continue;
            }
            const std::uint32_t near = vertex(row, column, face);
            const std::uint32_t far = vertex(row + 1, column + 1, face);
            // Where an edge has shrunk to a point the quad is a single triangle, and the other one
            // is left out.
            if (grid.Point(row, column) != grid.Point(row, column + 1)) {
                AddTriangle(near, vertex(row, column + 1, face), far);
            }
            if (grid.Point(row + 1, column) != grid.Point(row + 1, column + 1)) {
                AddTriangle(near, far, vertex(row + 1, column, face));
            }
        }
    }

    // The first cap is reversed to face away from the next section. Polygon adds vertices of its
    // own, so the rim stays a hard edge.
    if (options.capped) {
        Polygon(std::vector(sections.front().rbegin(), sections.front().rend()));
        Polygon(sections.back());
    }
}

// Positions, normals and winding follow the current transform. `other` must be a different
// builder, because the vertex array grows while it is read.
void MeshBuilder::Append(const MeshBuilder& other) {
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    for (const Vertex& source : other._vertices) {
        Vertex& copy = _vertices[AddVertex(source.position, source.normal)];
        copy.uv = source.uv;
        copy.color = source.color;
    }
    // With slot 2 current, slots 0 to 2 of `other` land in 2 to 4.
    const int firstSlot = _slot;
    for (int slot = 0; slot < other.SlotCount(); ++slot) {
        SetSlot(firstSlot + slot);
        const auto indices = other.Indices(slot);
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
        }
    }
    SetSlot(firstSlot);
}

// Works on the finished positions, so it also joins separate primitives. No vertices are merged;
// only their normals change.
void MeshBuilder::SmoothNormals(float creaseAngle) {
    constexpr float WeldCellsPerMetre = 2000.0f;
    std::map<std::array<long, 3>, std::vector<Vertex*>> touching;
    for (Vertex& vertex : _vertices) {
        const Vec3 cell = vertex.position * WeldCellsPerMetre;
        // Rounding groups positions that differ slightly: 0.1 and 0.1001 both fall in cell 200.
        touching[{std::lround(cell.x), std::lround(cell.y), std::lround(cell.z)}].push_back(&vertex);
    }

    const float creaseCosine = CreaseCosine(creaseAngle);
    std::vector<Vec3> normals;
    for (const auto& [cell, group] : touching) {
        // The old normals are copied first, so that the result does not depend on which vertex is
        // handled first.
        normals.clear();
        for (const Vertex* vertex : group) {
            normals.push_back(vertex->normal);
        }
        for (Vertex* vertex : group) {
            Vec3 sum(0.0f);
            for (const Vec3& normal : normals) {
                sum += glm::dot(normal, vertex->normal) >= creaseCosine ? normal : Vec3(0.0f);
            }
            vertex->normal = Unit(sum);
        }
    }
}

std::span<const std::uint32_t> MeshBuilder::Indices(int slot) const {
    return _slots.at(slot);
}

int MeshBuilder::TriangleCount() const {
    std::size_t indices = 0;
    for (const auto& slot : _slots) {
        indices += slot.size();
    }
    return static_cast<int>(indices / 3);
}

std::shared_ptr<Mesh> MeshBuilder::ToMesh() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions.reserve(_vertices.size());
    mesh->normals.reserve(_vertices.size());
    mesh->uvs.reserve(_vertices.size());
    mesh->colors.reserve(_vertices.size());
    for (const Vertex& vertex : _vertices) {
        mesh->positions.push_back(vertex.position);
        mesh->normals.push_back(vertex.normal);
        mesh->uvs.push_back(vertex.uv);
        mesh->colors.emplace_back(vertex.color);
    }
    // Empty slots get a range too, so sub-mesh numbers equal slot numbers. Lists of 36 and 6
    // indices give {0, 36} and {36, 6}.
    for (const auto& slot : _slots) {
        mesh->subMeshes.push_back(
            {static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(slot.size())});
        mesh->indices.insert(mesh->indices.end(), slot.begin(), slot.end());
    }
    return mesh;
}

} // namespace tolvane
