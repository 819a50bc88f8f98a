/*
 * Appends each modelled piece to the mesh of one map cell, chosen by a single point, and to a
 * collision surface chosen by grip alone. Ground goes to both, paint only to the mesh and solid
 * faces only to the surface. All three number a piece's triangles from the count of points already
 * stored, so that count must be read before the piece's own corners go in. Fixtures with a far
 * model are kept in a second map under the same kind of key, and NearCell and FarCell join the two
 * maps.
 */
#include "content/city/art/CityGeometry.h"

#include "content/city/art/Palette.h"
#include "content/modelling/Noise.h"

#include <set>

namespace tolvane {
namespace {

// Keeps paint out of the plane of the ground beneath it, where the two would flicker.
constexpr float MarkingLift = 0.012f; // m

struct CoverStyle {
    CityLayer layer;
    float repeat; // m that the texture covers
    Grip grip;
};

// The cover's value is the row number, so the rows must stay in the order of Cover's enumerators.
CoverStyle StyleOf(Cover cover) {
    constexpr std::array<CoverStyle, 6> Styles{{
        {CityLayer::Tarmac, 14.0f, Grip::Asphalt},
        {CityLayer::Slabs, 26.0f, Grip::Asphalt},
        {CityLayer::Slabs, 10.0f, Grip::Asphalt},
        {CityLayer::Turf, 20.0f, Grip::Grass},
        {CityLayer::Turf, 14.0f, Grip::Dirt},
        {CityLayer::Tarmac, 20.0f, Grip::Dirt},
    }};
    return Styles[static_cast<int>(cover)];
}

/// Whole blocks, so that no cell's bounds reach far into its neighbours.
float CellSize(CityLayer layer) {
    switch (layer) {
    case CityLayer::Street:
    case CityLayer::Trim:
        return 90.0f;
    case CityLayer::Facades:
    case CityLayer::Signs:
    case CityLayer::Markings:
        return 180.0f;
    case CityLayer::Bulk:
        return 270.0f;
    case CityLayer::Tarmac:
    case CityLayer::Slabs:
    case CityLayer::Turf:
        return 720.0f;
    case CityLayer::Water:
        break;
    }
    // Even cells this large split at the map's origin, because Pen rounds down: x = -5 falls in
    // column -1 and x = 5 in column 0.
    return 10000.0f;
}

// Four corners from 0 on give the triangles 0-1-2 and 0-2-3, which fill the outline only if it is
// convex. Fewer than three corners give none.
template <class AddTriangle>
void Fan(std::uint32_t first, std::size_t corners, AddTriangle add) {
    for (std::uint32_t i = 2; i < corners; ++i) {
        add(first, first + i - 1, first + i);
    }
}

} // namespace

MeshBuilder& CityGeometry::Pen(CityLayer layer, const Vec3& place) {
    const IVec2 cell = glm::floor(OnMap(place) / CellSize(layer));
    // The reference stays valid while other cells are added, since a std::map doesn't move its
    // entries.
    MeshBuilder& pen = _cells[{layer, cell.x, cell.y}];
    return layer == CityLayer::Street || layer == CityLayer::Trim ? pen.SetUv(PlainTexel) : pen;
}

CityGeometry::Fixtures& CityGeometry::FixturePens(CityLayer layer, const Vec3& place) {
    const IVec2 cell = glm::floor(OnMap(place) / CellSize(layer));
    Fixtures& pens = _fixtures[{layer, cell.x, cell.y}];
    if (layer == CityLayer::Street || layer == CityLayer::Trim) {
        pens.near.SetUv(PlainTexel);
        pens.far.SetUv(PlainTexel);
    }
    return pens;
}

std::vector<CityGeometry::CellKey> CityGeometry::CellKeys() const {
    // A key found in both maps is listed once, and the result is sorted by layer, column and row.
    std::set<CellKey> keys;
    for (const auto& [key, pen] : _cells) {
        keys.insert(key);
    }
    for (const auto& [key, pens] : _fixtures) {
        keys.insert(key);
    }
    return {keys.begin(), keys.end()};
}

MeshBuilder CityGeometry::NearCell(const CellKey& cell) const {
    // This is a copy, so the fixtures appended below don't end up in the stored cell, from which
    // FarCell also starts.
    MeshBuilder whole = _cells.contains(cell) ? _cells.at(cell) : MeshBuilder();
    if (const auto fixtures = _fixtures.find(cell); fixtures != _fixtures.end()) {
        whole.SetSlot(0).Append(fixtures->second.near);
    }
    return whole;
}

MeshBuilder CityGeometry::FarCell(const CellKey& cell) const {
    MeshBuilder whole = _cells.contains(cell) ? _cells.at(cell) : MeshBuilder();
    if (const auto fixtures = _fixtures.find(cell); fixtures != _fixtures.end()) {
        whole.SetSlot(0).Append(fixtures->second.far);
    }
    return whole;
}

void CityGeometry::AddGround(Cover cover, std::span<const GroundCorner> corners) {
    const CoverStyle style = StyleOf(cover);
    MeshBuilder& pen = Pen(style.layer, corners.front().position);
    Surface& surface = _surfaces[static_cast<int>(style.grip)];
    // With 8 positions stored, a quad becomes 8-9-10 and 8-10-11, which are the places its corners
    // take in the loop below.
    Fan(static_cast<std::uint32_t>(surface.positions.size()), corners.size(),
        [&](auto... index) { surface.indices.insert(surface.indices.end(), {index...}); });
    const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
    for (const GroundCorner& corner : corners) {
        // Texture coordinates come from the place on the map, so the pattern runs on unbroken from
        // one piece to the next.
        pen.SetColor(corner.color).AddVertex(corner.position, corner.normal, OnMap(corner.position) / style.repeat);
        surface.positions.push_back(corner.position);
    }
    Fan(first, corners.size(), [&](auto... index) { pen.AddTriangle(index...); });
}

void CityGeometry::AddGround(Cover cover, std::initializer_list<Vec3> corners, float shade) {
    const Vec3* point = corners.begin();
    // The first three corners set the normal for all of them, so they must not lie on one line.
    // Clockwise order makes it point up.
    const Vec3 normal = math::Normalized(glm::cross(point[1] - point[0], point[2] - point[0]));
    std::vector<GroundCorner> shaded;
    for (const Vec3& corner : corners) {
        shaded.push_back({corner, GroundColor(cover, corner).Shaded(shade), normal});
    }
    AddGround(cover, shaded);
}

void CityGeometry::AddGround(Cover cover, const Rect& area, float height) {
    constexpr float Piece = 45.0f;
    // Neighbouring areas don't share corners, so they overlap by a hair instead of letting the sky through.
    const Rect whole = area.Expanded(0.01f);
    // Counted before widening, so that 90 m gives two pieces and not three. An area of 100 by 40 m
    // gives 3 by 1, and one without width or depth gives none.
    const IVec2 count = glm::ceil(area.Size() / Piece);
    const auto at = [&](int column, int row) {
        return AtHeight(whole.Min() + whole.Size() * Vec2(column, row) / Vec2(count), height);
    };
    for (int row = 0; row < count.y; ++row) {
        for (int column = 0; column < count.x; ++column) {
            AddGround(cover, {at(column, row), at(column, row + 1), at(column + 1, row + 1), at(column + 1, row)});
        }
    }
}

Color CityGeometry::GroundColor(Cover cover, const Vec3& place) {
    const float drift = noise::Smooth(OnMap(place) / 85.0f, 21);
    if (cover == Cover::Grass) {
        // Squaring keeps most grass near its own colour: a drift of 0.5 goes only a quarter of the
        // way to the other one.
        return math::Lerp(palette::Of(cover).Shaded(0.9f), Color::Hex(0x9AA851), drift * drift);
    }
    return palette::Of(cover).Shaded(0.96f + 0.08f * drift);
}

void CityGeometry::AddMarking(Color color, std::span<const Vec3> corners) {
    MeshBuilder& pen = Pen(CityLayer::Markings, corners.front()).SetColor(color);
    const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
    for (const Vec3& corner : corners) {
        pen.AddVertex(corner + math::Up * MarkingLift, math::Up);
    }
    Fan(first, corners.size(), [&](auto... index) { pen.AddTriangle(index...); });
}

void CityGeometry::AddLine(Color color, const Vec3& from, const Vec3& to, float width) {
    // Half the width, level even where the line slopes. The ends must lie apart on the map, or
    // there is no sideways direction to find.
    const Vec3 right = math::Normalized(glm::cross(math::Up, to - from)) * (0.5f * width);
    AddMarking(color, std::array{from - right, to - right, to + right, from + right});
}

// Goes into the same surface as drawn ground of that grip, so nothing tells the two apart
// afterwards.
void CityGeometry::AddSolidFace(std::span<const Vec3> corners, Grip grip) {
    Surface& surface = _surfaces[static_cast<int>(grip)];
    Fan(static_cast<std::uint32_t>(surface.positions.size()), corners.size(),
        [&](auto... index) { surface.indices.insert(surface.indices.end(), {index...}); });
    surface.positions.insert(surface.positions.end(), corners.begin(), corners.end());
}

} // namespace tolvane
