/*
 * Turns each building of the plan into triangles in the city's layer meshes, with solid boxes to
 * collide with and occluder boxes that hide what lies behind. Model picks a routine by the
 * building's kind, and that routine puts walls, roof and extras together from the shared Add
 * helpers, mostly stacking upwards from the ground at height 0. All chance comes from one
 * generator, drawn in the order of the calls, so a draw that is added, dropped or moved changes
 * everything chosen after it in that building. Wall helpers work either with the corners Left and
 * Right or in the frame of a wall, where X runs along it and Z points out.
 */
#include "content/city/CityPlan.h"
#include "content/city/art/CityAtlas.h"
#include "content/city/art/CityGeometry.h"
#include "content/city/art/CityModels.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace tolvane {
namespace {

using shapes::Outline;

constexpr float ShopHeight = 4.6f;
constexpr float StoreyHeight = 3.4f;
constexpr float BayWidth = 3.4f;
constexpr float ShopWidth = 8.2f;
constexpr int PodiumFloors = 3;

// The chimneys take the second colour by its index, so its place matters.
constexpr std::array<std::uint32_t, 5> Bricks{0xC4705A, 0xB0604C, 0xD49A72, 0xA87862, 0xD8B48C};
constexpr std::array<std::uint32_t, 9> Plasters{0xF7E6C4, 0xF2C879, 0xEBA587, 0xA9C9B4, 0x9DBBD4,
                                                0xF5EFE4, 0xE7B3A8, 0xE9D3A0, 0xD98F66};
// Glass towers take the third colour by its index, so its place matters.
constexpr std::array<std::uint32_t, 6> Stones{0xF2E4C8, 0xE3C39E, 0xF4F0E8, 0xD9A184, 0xC9CDD2, 0xE8D2B8};
constexpr std::array<std::uint32_t, 5> Roofs{0xC4623F, 0xB0543A, 0x667080, 0xD07C50, 0x7A5F58};
constexpr std::array<std::uint32_t, 4> Claddings{0x7FA6BD, 0xC9785A, 0x8FAE98, 0xD8CDB4};
constexpr Color FlatRoof = Color::Hex(0x8A8782);

// Takes a number of floors, so with the index of a floor it gives that floor's foot: 0 for the
// ground floor, 4.6 m for the next and 11.4 m for the one with index 3.
float TopOfFloors(int floors) {
    return floors == 0 ? 0.0f : ShopHeight + StoreyHeight * static_cast<float>(floors - 1);
}

/// Less sky reaches the foot of a wall than its top.
Color Occluded(Color color, float height) {
    // The factor is 0.8 at the ground, 0.9 at 6.5 m and 1 at 13 m. It depends on height alone, so
    // bands stacked on each other have the same shade where they meet.
    return color.Shaded(math::Lerp(0.8f, 1.0f, height / 13.0f));
}

/// Models one building. Everything that is left to chance comes from the building's own seed.
class BuildingModel {
public:
    // Keeps references to the building and its footprint, so the plan must outlive this object.
    BuildingModel(const Building& building, CityGeometry& geometry)
        : _building(building), _area(building.footprint), _geometry(geometry), _random(building.seed) {}

    void Model() {
        // There is no default: a new kind without a case here would leave its lot empty.
        switch (_building.kind) {
        case Building::Kind::Tower:
            return ModelTower();
        case Building::Kind::Terrace:
            return ModelTerrace();
        case Building::Kind::House:
            return ModelHouse();
        case Building::Kind::Warehouse:
            return ModelWarehouse();
        case Building::Kind::Hangar:
            return ModelHangar();
        }
    }

private:
    // Asks with the middle of the footprint whatever part is being drawn, so a building is not
    // split between cells where a wall crosses a border.
    MeshBuilder& Pen(CityLayer layer) { return _geometry.Pen(layer, AtHeight(_area.Center(), 0.0f)); }
    Color Pick(std::span<const std::uint32_t> colors) { return Color::Hex(_random.Pick(colors)); }
    Vec2 Left(Side side) const { return SidePoint(_area, side, 0.5f * SideLength(_area, side)); }
    // Each right corner is the left corner of the adjoining side, computed by the same call, so
    // neighbouring walls meet without a gap.
    Vec2 Right(Side side) const { return Left(Turned(side, 3)); }
    /// At the middle of a wall's foot, with +Z pointing out of it.
    Mat4 WallFrame(Side side) const {
        return Pose::Facing(AtHeight(SidePoint(_area, side), 0.0f), YawOf(side)).Matrix();
    }

    void AddSolid(const Rect& area, float height) {
        _geometry.AddSolidBox({AtHeight(area.Center(), 0.5f * height), {area.width, height, area.height}});
    }

    /// The inside of walls that stand on every side of the area from `bottom` to `top`, a little within them.
    void AddOccluder(const Rect& area, float bottom, float top) {
        constexpr float Within = 0.05f; // m
        // Flush with the walls, the box could hide the very faces that stand around it. An area 20
        // m wide gives a box 19.9 m wide.
        const Rect inside = area.Expanded(-Within);
        _geometry.AddOccluder({AtHeight(inside.Min(), bottom + Within), AtHeight(inside.Max(), top - Within)});
    }

    void AddBand(const Vec2& left, const Vec2& right, float bottom, float top, Color color, const Rect& uv) {
        shapes::Face(Pen(CityLayer::Facades),
                     {AtHeight(left, bottom), AtHeight(left, top), AtHeight(right, top), AtHeight(right, bottom)},
                     Occluded(color, bottom), Occluded(color, top), uv);
    }

    /// A whole number of bays from anywhere in the strip, so that no two floors have the same windows.
    Rect AnyBays(const atlas::Strip& strip, float length, float bayWidth = BayWidth, float share = 1.0f) {
        // The bays stretch a little to fill the wall: 24 m at 3.4 m a bay gives 7 bays of 3.43 m.
        // Even the shortest wall gets one. `share` is the part of the strip's height to show.
        return strip.Uv(_random.Range(0, strip.tiles), std::max(std::round(length / bayWidth), 1.0f), share);
    }

    // Town buildings

    /// The floors of a building that stands on the street: shops below, and no wall where a neighbour hides it.
    void AddStreetFloors(int floors, int style, Color color, float lobbyChance) {
        for (const Side side : AllSides) {
            const float length = SideLength(_area, side);
            // Starts above the floors that a neighbour covers: with two hidden, floors 0 and 1 get
            // no wall, and so no shops or lobby either.
            for (int floor = _building.hiddenFloors[side]; floor < floors; ++floor) {
                // The ground floor of a side away from the street gets ordinary windows, stretched
                // to the height of a shop.
                if (floor > 0 || !_building.onStreet[side]) {
                    AddBand(Left(side), Right(side), TopOfFloors(floor), TopOfFloors(floor + 1), color,
                            AnyBays(atlas::Storey[style], length));
                } else if (_random.Chance(lobbyChance)) {
                    AddBand(Left(side), Right(side), 0.0f, ShopHeight, color, AnyBays(atlas::Lobby, length, 4.4f));
                    AddCanopy(side);
                } else {
                    AddShops(side);
                }
            }
            if (_building.onStreet[side]) {
                AddLedge(side, ShopHeight, 0.3f, 0.22f, CityLayer::Trim);
            }
        }
    }

    void AddShops(Side side) {
        const float length = SideLength(_area, side);
        const int count = std::max(math::RoundToInt(length / ShopWidth), 1);
        // One row serves the whole wall, because the wall is a single face with one stretch of the
        // atlas. The loop below asks for colours by the same row and numbers, so that each awning
        // matches the shop painted under it.
        const int row = _random.Range(0, atlas::ShopRows);
        const int first = _random.Range(0, atlas::Shop.tiles);
        shapes::Wall(Pen(CityLayer::Facades), Left(side), Right(side), 0.0f, ShopHeight, Color::White,
                     atlas::Shop[row].Uv(first, static_cast<float>(count)));
        const float width = length / static_cast<float>(count);
        for (int shop = 0; shop < count; ++shop) {
            // The shops count from the left as seen from the street, and left is +X in the wall's
            // frame. A wall of 24 m has three shops of 8 m, at 8, 0 and -8.
            const float x = 0.5f * length - (static_cast<float>(shop) + 0.5f) * width;
            const Color color = atlas::ShopColor(row, first + shop);
            if (_random.Chance(0.6f)) {
                AddAwning(side, x, 0.44f * width, color.Shaded(1.15f));
            } else {
                // Just inside the shop's left edge: 0.16 m from it when the shop is 8 m wide.
                AddHangingSign(side, x + 0.48f * width);
            }
        }
    }

    void AddAwning(Side side, float x, float half, Color color) {
        MeshBuilder& pen = Pen(CityLayer::Signs);
        // The pen draws in the wall's frame for as long as this object lives, which is why it is
        // held in a variable that nothing reads.
        const auto placed = pen.At(WallFrame(side));
        // A whole number of repeats and a half, whatever the width: a half width of 3.52 m gives
        // 8.5.
        const Rect uv = atlas::Awning.Uv(0, std::round(2.4f * half) + 0.5f);
        const auto edge = [&](float sign, float y, float z) { return Vec3(x + sign * half, y, z); };
        shapes::Face(pen, {edge(1, 2.75f, 1.6f), edge(1, 3.4f, 0), edge(-1, 3.4f, 0), edge(-1, 2.75f, 1.6f)}, color,
                     color, uv);
        shapes::Face(pen, {edge(1, 2.45f, 1.6f), edge(1, 2.75f, 1.6f), edge(-1, 2.75f, 1.6f), edge(-1, 2.45f, 1.6f)},
                     color, color, uv);
        // The sides go to the Trim layer, which is drawn to 90 m, while the striped faces in Signs
        // are drawn to 200 m.
        MeshBuilder& cheeks = Pen(CityLayer::Trim);
        const auto alsoPlaced = cheeks.At(WallFrame(side));
        for (const float sign : {-1.0f, 1.0f}) {
            shapes::Sheet(cheeks,
                          {edge(sign, 2.45f, 1.6f), edge(sign, 2.75f, 1.6f), edge(sign, 3.4f, 0), edge(sign, 2.45f, 0)},
                          color.Shaded(0.85f));
        }
    }

    void AddHangingSign(Side side, float x) {
        MeshBuilder& pen = Pen(CityLayer::Signs);
        const auto placed = pen.At(WallFrame(side));
        const Rect uv = atlas::Blade.Uv(_random.Range(atlas::FirstBlade, atlas::Blade.tiles));
        // Two panels back to back, as the sign is seen from both ways along the street. They hang
        // from 4.85 to 7.75 m, above the ledge over the shops.
        for (const float yaw : {90.0f, 270.0f}) {
            // Adds to the wall's frame and ends with each turn of the loop, so the second panel is
            // not turned from the first.
            const auto turned = pen.At({x, 6.3f, 0.55f}, {0.0f, yaw, 0.0f});
            shapes::Panel(pen, math::Zero, {0.9f, 2.9f}, uv);
        }
    }

    void AddCanopy(Side side) {
        MeshBuilder& pen = Pen(CityLayer::Street);
        const auto placed = pen.At(WallFrame(side));
        pen.SetColor(_random.Pick(std::array{palette::Navy, palette::Iron, palette::Coral}))
            .Box({0.0f, 3.7f, 1.3f}, {9.0f, 0.4f, 2.6f});
    }

    /// A band that stands out from a wall, and a little round its corners.
    void AddLedge(Side side, float y, float height, float depth, CityLayer layer) {
        MeshBuilder& pen = Pen(layer);
        const auto placed = pen.At(WallFrame(side));
        // Where the adjoining side is on the street too, both ledges run round the corner.
        // Stopping 1 cm short keeps the end of one out of the plane of the other's front.
        const auto beyond = [&](int turn) { return _building.onStreet[Turned(side, turn)] ? depth - 0.01f : 0.0f; };
        pen.SetColor(palette::Ivory)
            .Box({0.5f * (beyond(1) - beyond(3)), y, 0.5f * depth},
                 {SideLength(_area, side) + beyond(1) + beyond(3), height, depth});
    }

    void AddBalconies(Side side) {
        constexpr float Depth = 1.0f;
        const float length = SideLength(_area, side);
        // Leaves one bay free at each end, and 0.3 m more. A front of 17 m has 5 bays of 3.4 m, so
        // half is 8.5 - 3.4 - 0.3 = 4.8 m.
        const float half = 0.5f * length - length / std::round(length / BayWidth) - 0.3f;
        MeshBuilder& pen = Pen(CityLayer::Trim);
        const auto placed = pen.At(WallFrame(side));
        // Counts the gaps, so the loop below sets one post more: a half of 4.8 m gives 10 gaps of
        // 0.96 m and 11 posts.
        const int posts = static_cast<int>(half / 0.45f);
        // Starts at the third storey, so a building of two floors has no balconies.
        for (int floor = 2; floor < _building.floors; ++floor) {
            const float y = TopOfFloors(floor) + 0.1f;
            const float rail = y + 1.05f;
            pen.SetColor(palette::Ivory).Box({0.0f, y, 0.5f * Depth}, {2.0f * half + 0.2f, 0.2f, Depth + 0.1f});
            shapes::Bar(pen, {-half, rail, Depth}, {half, rail, Depth}, 0.07f, palette::Iron);
            for (const float x : {-half, half}) {
                shapes::Bar(pen, {x, rail, 0.0f}, {x, rail, Depth}, 0.07f, palette::Iron);
            }
            for (int post = 0; post <= posts; ++post) {
                const float x = math::Lerp(-half, half, static_cast<float>(post) / static_cast<float>(posts));
                shapes::Panel(pen, {x, 0.5f * (y + rail), Depth}, {0.08f, rail - y}, {}, palette::Iron);
            }
            shapes::Crate(pen, {_random.Range(-0.6f, 0.6f) * half, rail - 0.3f, Depth + 0.15f}, {1.3f, 0.4f, 0.3f},
                          Color::Hex(_random.Chance(0.5f) ? 0xC9587C : 0x5C9140));
        }
    }

    void AddFlatRoof(const Outline& outline, float y, float parapet, Color color) {
        MeshBuilder& pen = Pen(CityLayer::Bulk);
        shapes::Sides(pen, outline, y, outline, y + parapet, color);
        // The roof closes the top of the parapet instead of lying behind it, so whatever stands on
        // the roof has to start at `y + parapet`.
        shapes::Lid(pen, outline, y + parapet, FlatRoof.Shaded(_random.Range(0.85f, 1.2f)));
    }

    void AddRoofClutter(const Rect& roof, float y) {
        MeshBuilder& pen = Pen(CityLayer::Street);
        // A quarter of the roof's size each way keeps the chosen place within the middle half of
        // the roof.
        const Vec2 reach = roof.Size() * 0.25f;
        const Vec2 place = roof.Center() + _random.InsideUnitCircle() * reach;
        if (_random.Chance(0.35f)) {
            const Outline tank = shapes::Circle(place, 1.5f, 7);
            shapes::Sides(pen, shapes::Scaled(tank, 0.6f), y, tank, y + 1.6f, palette::Iron);
            shapes::Sides(pen, tank, y + 1.6f, tank, y + 4.2f, palette::Timber);
            shapes::Pyramid(pen, shapes::Scaled(tank, 1.1f), y + 4.2f, y + 5.2f, palette::Iron);
        } else {
            shapes::Crate(pen, AtHeight(place, y), {3.4f, 2.3f, 2.6f}, palette::Concrete);
            // Mirrored through the roof's centre and then moved 2 m along both axes: with the
            // first crate 3 m east of the centre, this one is 1 m west of it.
            shapes::Crate(pen, AtHeight(2.0f * roof.Center() - place + 2.0f, y), {1.6f, 1.1f, 2.2f}, palette::Steel);
        }
    }

    /// Two tiled slopes whose ridge runs along `eaves`. With a hip the ends slope too; without, they are gables.
    void AddPitchedRoof(Side eaves, float y, float rise, float overhang, float hip, Color wall) {
        const Color tiles = Pick(Roofs);
        const Rect roof = _area.Expanded(overhang);
        const float halfDepth = 0.5f * SideLength(roof, Turned(eaves, 1));
        // Carries the slope on past the wall, so the eaves hang lower than the wall's top. A house
        // 9 m deep with a rise of 3 m and an overhang of 0.6 m has a half depth of 5.1 m, and
        // eaves about 0.35 m below `y`.
        const float low = y - overhang * rise / halfDepth;
        for (const Side side : AllSides) {
            const float half = 0.5f * SideLength(roof, side);
            const bool isEnd = side != eaves && side != Turned(eaves, 2);
            // An end side gives the same point for both signs, so its slope is a triangle drawn as
            // a quad with two equal corners. That point is also where the ridge of the long slopes
            // ends, `hip` in from the edge, so the four slopes close.
            const auto ridge = [&](float sign) {
                return AtHeight(isEnd ? SidePoint(roof, side, 0.0f, hip)
                                      : SidePoint(roof, side, sign * (half - hip), halfDepth),
                                y + rise);
            };
            // Compared exactly, because callers pass a plain 0 for gables. The triangle stands on
            // the wall itself, and the slopes reach past it by the overhang.
            if (isEnd && hip == 0.0f) {
                const Vec3 peak = AtHeight(SidePoint(_area, side), y + rise);
                Pen(CityLayer::Bulk)
                    .SetColor(Occluded(wall, y).Shaded(0.9f))
                    .Triangle(AtHeight(Left(side), y), peak, AtHeight(Right(side), y));
                continue;
            }
            const std::array slope{AtHeight(SidePoint(roof, side, half), low), ridge(1.0f), ridge(-1.0f),
                                   AtHeight(SidePoint(roof, side, -half), low)};
            AddTiles(slope, tiles);
            if (overhang > 0.0f) {
                // The same corners in reverse order make a face that is seen from below; without
                // an overhang there is nothing to look up at.
                shapes::Face(Pen(CityLayer::Street), {slope[3], slope[2], slope[1], slope[0]}, palette::Ivory,
                             palette::Ivory);
            }
        }
        // Stands on the wall's top, a little in front of the ridge, and ends 0.9 m above it.
        const Vec2 chimney = SidePoint(_area, eaves, 0.28f * SideLength(_area, eaves), 0.7f * halfDepth);
        shapes::Crate(Pen(CityLayer::Street), AtHeight(chimney, y), {0.9f, rise + 0.9f, 0.9f}, Color::Hex(Bricks[1]));
    }

    /// The tiles keep their size and stay square to the eaves, whatever the slope's shape.
    void AddTiles(const std::array<Vec3, 4>& slope, Color color) {
        constexpr float TileRun = 24.0f; // m that the strip covers
        MeshBuilder& pen = Pen(CityLayer::Facades);
        shapes::Face(pen, slope, color.Shaded(0.92f), color.Shaded(1.08f), atlas::RoofTiles.Uv(0));
        const Vec3 along = glm::normalize(slope[3] - slope[0]);
        // Relies on Face having just added these four vertices, so nothing may draw with this pen
        // in between. Corners 0 and 3 must be the eaves: along 12 m of them u runs from 0 to 0.5,
        // and the peak of a hipped end gets 0.25.
        for (MeshBuilder::Vertex& vertex : pen.Vertices().last(4)) {
            vertex.uv.x = glm::dot(vertex.position - slope[0], along) / TileRun;
        }
    }

    void AddMansard(float y) {
        constexpr float Rise = 2.8f;
        const Color slate = _random.Chance(0.25f) ? palette::Copper : Color::Hex(0x667080);
        const Outline lower = shapes::Around(_area);
        const Outline upper = shapes::Around(_area.Expanded(-1.5f));
        for (std::size_t right = 0; right < lower.size(); ++right) {
            // An outline runs from right to left as seen from outside, and the remainder joins the
            // last corner to the first.
            const std::size_t left = (right + 1) % lower.size();
            AddTiles({AtHeight(lower[left], y), AtHeight(upper[left], y + Rise), AtHeight(upper[right], y + Rise),
                      AtHeight(lower[right], y)},
                     slate);
        }
        shapes::Pyramid(Pen(CityLayer::Bulk), upper, y + Rise, y + Rise + 0.9f, slate.Shaded(0.9f));
        MeshBuilder& pen = Pen(CityLayer::Street);
        const auto placed = pen.At(WallFrame(_building.front));
        for (const float share : {-0.25f, 0.25f}) {
            const float x = share * SideLength(_area, _building.front);
            shapes::Crate(pen, {x, y + 0.3f, -0.9f}, {1.5f, 1.8f, 1.4f}, palette::Ivory);
            // 2 cm in front of the dormer, whose face is at -0.2, so that the two do not share a
            // plane.
            shapes::Panel(pen, {x, y + 1.25f, -0.18f}, {1.0f, 1.2f}, {}, palette::Navy);
        }
    }

    void ModelTerrace() {
        const int style = _random.Range(0, atlas::StoreyStyles);
        // The style numbers are places in atlas::Storey: 0 and 3 are tinted as brick here, and 1
        // and 4 get balconies below. Reordering that table means changing both tests.
        const Color color = style == 0 || style == 3 ? Pick(Bricks) : Pick(Plasters);
        const float top = TopOfFloors(_building.floors);
        AddStreetFloors(_building.floors, style, color, 0.0f);
        for (const Side side : AllSides) {
            if (_building.onStreet[side]) {
                AddLedge(side, top, 0.5f, 0.5f, CityLayer::Street);
            }
        }
        if (style == 1 || style == 4) {
            AddBalconies(_building.front);
        }
        // One draw decides: 36% get a pitched roof, 26% a mansard and the other 38% a flat one.
        const float roof = _random.Value();
        if (roof < 0.36f) {
            // No overhang and no hip, so the roof stays within the lot, where a neighbour may
            // adjoin, and its ridge runs along the street.
            AddPitchedRoof(_building.front, top, 3.8f, 0.0f, 0.0f, color);
        } else if (roof < 0.62f) {
            AddMansard(top);
        } else {
            AddFlatRoof(shapes::Around(_area), top, 1.1f, color.Shaded(0.9f));
            AddRoofClutter(_area, top + 1.1f);
        }
        AddSolid(_area, top);
        AddOccluder(_area, 0.0f, top);
    }

    /// Returns the height of its top.
    float AddShaft(const Outline& outline, float bottom, int floors, int style, Color color) {
        // Draws several storeys as one face on each side to save triangles. The last group may
        // have fewer floors, and then shows only that share of the strip, so its windows keep
        // their height.
        for (int floor = 0; floor < floors; floor += atlas::TowerFloors) {
            const auto count = static_cast<float>(std::min(atlas::TowerFloors, floors - floor));
            const float y = bottom + StoreyHeight * static_cast<float>(floor);
            for (std::size_t right = 0; right < outline.size(); ++right) {
                const Vec2& left = outline[(right + 1) % outline.size()];
                const Rect uv = AnyBays(atlas::Tower[style], glm::distance(left, outline[right]), BayWidth,
                                        count / atlas::TowerFloors);
                AddBand(left, outline[right], y, y + StoreyHeight * count, color, uv);
            }
        }
        const float top = bottom + StoreyHeight * static_cast<float>(floors);
        // Slightly wider than the shaft, so the parapet stands out from the wall: by about 0.22 m
        // on each side of a 30 m shaft.
        AddFlatRoof(shapes::Scaled(outline, 1.015f), top, 1.4f, color);
        return top + 1.4f;
    }

    void AddCrown(const Rect& roof, float y, Color color) {
        MeshBuilder& pen = Pen(CityLayer::Bulk);
        const Outline core = shapes::Scaled(shapes::Around(roof), 0.55f);
        const Vec3 middle = AtHeight(roof.Center(), y);
        // Below 16 floors, 22% get a pyramid, 28% a poster, 25% a mast and 25% a helipad. From 16
        // to 40 floors the poster's share goes to the mast, which makes 53%. Above 40 the draw has
        // no effect, as the spire is chosen first.
        const float kind = _random.Value();
        if (_building.floors > 40) {
            shapes::Sides(pen, shapes::Scaled(core, 1.5f), y, shapes::Scaled(core, 0.5f), y + 12.0f, palette::Amber);
            shapes::Pyramid(pen, shapes::Scaled(core, 0.5f), y + 12.0f, y + 46.0f, palette::Ivory);
        } else if (kind < 0.22f) {
            shapes::Pyramid(pen, shapes::Scaled(core, 1.5f), y, y + 0.55f * roof.width, palette::Copper);
        } else if (kind < 0.5f && _building.floors < 16) {
            AddRoofPoster(roof, y);
        } else {
            shapes::Prism(pen, core, y, y + 4.0f, color.Shaded(0.85f));
            if (kind < 0.75f) {
                shapes::Bar(pen, middle, middle + math::Up * 17.0f, 0.45f, palette::Ivory);
                shapes::Bar(pen, middle + math::Up * 17.0f, middle + math::Up * 21.0f, 0.35f, palette::Coral);
            } else {
                const Outline pad =
                    shapes::Around(Rect::FromCenter(roof.Center(), Vec2(0.5f * std::min(roof.width, roof.height))));
                // The block below ends at 4 m, so the pad floats 0.3 m over its lid and is not
                // lost in it.
                const float top = y + 4.3f;
                shapes::Face(
                    Pen(CityLayer::Facades),
                    {AtHeight(pad[3], top), AtHeight(pad[0], top), AtHeight(pad[1], top), AtHeight(pad[2], top)},
                    Color::White, Color::White, atlas::Emblem.Uv(static_cast<int>(atlas::Emblems::Helipad)));
            }
        }
    }

    void AddRoofPoster(const Rect& roof, float y) {
        const Mat4 frame =
            Pose::Facing(AtHeight(SidePoint(roof, _building.front, 0.0f, 2.0f), y), YawOf(_building.front)).Matrix();
        MeshBuilder& pen = Pen(CityLayer::Bulk);
        MeshBuilder& face = Pen(CityLayer::Facades);
        // Board and picture are in different layers, so each pen needs the frame for itself.
        const auto placed = pen.At(frame);
        const auto alsoPlaced = face.At(frame);
        shapes::Crate(pen, {0.0f, 0.0f, -0.6f}, {14.6f, 8.0f, 0.6f}, palette::Iron);
        // 14 by 7 m on a board of 14.6 by 8 m, which leaves a rim of 0.3 m at the sides and top.
        shapes::Panel(face, {0.0f, 4.2f, 0.0f}, {14.0f, 7.0f}, atlas::PosterUv(_random.Range(0, 4)));
    }

    /// A podium that fills the lot, and a shaft in up to three tiers, each set back from the last.
    void ModelTower() {
        // AddCrown tests for the same 40 floors to choose the spire, so change both together.
        const bool isLandmark = _building.floors > 40;
        const int style = isLandmark ? 0 : _random.Range(0, atlas::TowerStyles);
        // Ties the first two styles of atlas::Tower to glass: they get the pale tint, may have cut
        // corners and step back less often.
        const bool isGlass = style < 2;
        const Color color = isGlass ? Color::Hex(Stones[2]) : Pick(Stones);
        const Color podium = isGlass ? Pick(Stones) : color;
        float y = TopOfFloors(PodiumFloors);
        // Style 4 is listed twice, so half of the podiums have it.
        AddStreetFloors(PodiumFloors, _random.Pick(std::array{2, 3, 4, 4}), podium, 0.4f);
        for (const Side side : AllSides) {
            if (_building.onStreet[side]) {
                AddLedge(side, y + 0.3f, 0.7f, 0.5f, CityLayer::Street);
            }
        }
        shapes::Lid(Pen(CityLayer::Bulk), shapes::Around(_area), y, FlatRoof);
        AddSolid(_area, y);
        AddOccluder(_area, 0.0f, y);

        Rect shaft = _area.Expanded(-_random.Range(2.5f, 4.5f));
        // One box stands for all tiers: it has the width of the lowest and the full height, and
        // runs down through the podium to the ground.
        AddSolid(shaft, TopOfFloors(_building.floors));
        const float chamfer = isGlass && (isLandmark || _random.Chance(0.6f)) ? 2.6f : 0.0f;
        int floorsLeft = _building.floors - PodiumFloors;
        for (int tier = 0; floorsLeft > 0; ++tier) {
            // Three tiers at most, and no step with nine floors or fewer left. A landmark of 45
            // floors has 42 over the podium: 28, then 9 of the remaining 14, then the last 5. The
            // last tier takes all that is left, which ends the loop.
            const bool stepsBack = tier < 2 && floorsLeft > 9 && (isLandmark || _random.Chance(isGlass ? 0.4f : 0.9f));
            const int floors = stepsBack ? floorsLeft * 2 / 3 : floorsLeft;
            shaft = shaft.Expanded(tier > 0 ? -2.4f : 0.0f);
            // Halfway into the chamfer the box's corner lies on the cut.
            AddOccluder(shaft.Expanded(-0.5f * chamfer), y, y + StoreyHeight * static_cast<float>(floors));
            // The new `y` is the top of the parapet, so the next tier, or the crown, stands on it
            // and not on the last storey.
            y = AddShaft(shapes::Around(shaft, chamfer), y, floors, style, color);
            floorsLeft -= floors;
        }
        AddCrown(shaft, y, color);
    }

    // Houses and works

    void ModelHouse() {
        constexpr float FloorHeight = 3.1f;
        const atlas::Strip strip = atlas::House[_random.Range(0, atlas::HouseStyles)];
        const Color color = Pick(Plasters).Shaded(1.08f);
        const float top = FloorHeight * static_cast<float>(_building.floors);
        for (const Side side : AllSides) {
            for (int floor = 0; floor < _building.floors; ++floor) {
                // Three bays: the door's with a window on each side, or the three windows between two doors.
                const int first = (floor == 0 && side == _building.front ? 0 : 2) + 4 * _random.Range(0, 2);
                const float y = FloorHeight * static_cast<float>(floor);
                AddBand(Left(side), Right(side), y, y + FloorHeight, color, strip.Uv(first, 3.0f));
            }
        }
        const bool isHipped = _random.Chance(0.4f);
        // A roof that slopes on all sides faces the street with its eaves. Of the others 60% do,
        // and the rest turn a gable to the street: 24% of all houses.
        const Side eaves = isHipped || _random.Chance(0.6f) ? _building.front : Turned(_building.front, 1);
        AddPitchedRoof(eaves, top, 3.0f, 0.6f, isHipped ? 4.0f : 0.0f, color);
        AddPorch();
        AddSolid(_area, top);
        AddOccluder(_area, 0.0f, top);
    }

    /// With a path through the front hedge, which is low enough to drive over.
    void AddPorch() {
        MeshBuilder& pen = Pen(CityLayer::Trim);
        const auto placed = pen.At(WallFrame(_building.front));
        pen.SetColor(palette::Ivory).Box({0.0f, 2.8f, 0.7f}, {3.0f, 0.2f, 1.4f});
        for (const float x : {-1.3f, 1.3f}) {
            shapes::Bar(pen, {x, 0.0f, 1.2f}, {x, 2.8f, 1.2f}, 0.14f, palette::Ivory);
        }
        const Color hedge = Color::Hex(0x4C7F42).Shaded(_random.Range(0.9f, 1.15f));
        const float length = 0.5f * SideLength(_area, _building.front) + 0.5f;
        for (const float side : {-1.0f, 1.0f}) {
            // Each half starts 1.3 m from the middle, which leaves 2.6 m open for the path of 1.8
            // m. A front of 10 m gives halves of 5.5 m, which end at 6.8 m. The hedge gets no
            // solid box, so cars pass through it.
            shapes::Crate(pen, {side * (1.3f + 0.5f * length), 0.0f, 5.2f}, {length, 0.75f, 0.7f}, hedge);
        }
        const auto onPath = [&](float out) {
            // SidePoint measures depth into the area, so the minus leads out of the front wall.
            return AtHeight(SidePoint(_area, _building.front, 0.0f, -out), city::KerbHeight);
        };
        _geometry.AddLine(palette::Of(Cover::Paving).Shaded(0.9f), onPath(0.0f), onPath(6.0f), 1.8f);
    }

    /// Every wall but `open`. Returns their colour.
    Color AddShedWalls(float height, std::optional<Side> open) {
        const Color color = Pick(Claddings);
        for (const Side side : AllSides) {
            // An empty `open` equals no side, so all four walls are built.
            if (side != open) {
                AddBand(Left(side), Right(side), 0.0f, height, color,
                        AnyBays(atlas::Shed, SideLength(_area, side), 7.0f));
            }
        }
        AddSolid(_area, height);
        // Box and occluder fill the whole footprint even with a side left open, so the caller has
        // to close that side itself.
        AddOccluder(_area, 0.0f, height);
        return color;
    }

    /// With a saw-tooth roof, glazed towards the east.
    void ModelWarehouse() {
        constexpr float Height = 8.0f;
        constexpr float Peak = Height + 2.8f;
        const Color color = AddShedWalls(Height, std::nullopt).Shaded(0.85f);
        MeshBuilder& pen = Pen(CityLayer::Bulk);
        // Rounds down, so a tooth is never narrower than 9 m: 40 m of width gives 4 teeth of 10 m.
        // They run from west to east whichever way the building faces.
        const int teeth = static_cast<int>(_area.width / 9.0f);
        const float south = _area.y;
        const float north = _area.Max().y;
        for (int tooth = 0; tooth < teeth; ++tooth) {
            const float west = _area.x + _area.width * static_cast<float>(tooth) / static_cast<float>(teeth);
            const float east = west + _area.width / static_cast<float>(teeth);
            shapes::Face(pen,
                         {{{west, Height, north}, {east, Peak, north}, {east, Peak, south}, {west, Height, south}}},
                         palette::Steel, palette::Steel.Shaded(1.15f));
            shapes::Wall(pen, {east, south}, {east, north}, Height, Peak, palette::Navy.Shaded(1.4f));
            pen.SetColor(color).Triangle({west, Height, south}, {east, Peak, south}, {east, Height, south});
            // Closes the north end in the colour set for the south one. Its corners go round the
            // other way, so that it faces out.
            pen.Triangle({east, Height, north}, {east, Peak, north}, {west, Height, north});
        }
    }

    void ModelHangar() {
        constexpr float Height = 8.0f;
        constexpr int Steps = 8;
        const Color color = AddShedWalls(Height, _building.front);
        const float half = 0.5f * SideLength(_area, _building.front);
        const float depth = SideLength(_area, Turned(_building.front, 1));
        // Closes the side that AddShedWalls left out, with a piece of the container strip for its
        // doors.
        AddBand(Left(_building.front), Right(_building.front), 0.0f, Height, palette::Ivory,
                {0.65f, atlas::Container.Uv(1).y, 0.34f, atlas::Container.Uv(1).height});
        MeshBuilder& pen = Pen(CityLayer::Bulk);
        const auto placed = pen.At(WallFrame(_building.front));
        const auto arch = [&](int step, float z) {
            const float across = 2.0f * static_cast<float>(step) / Steps - 1.0f;
            // A parabola over the width: 8 m at both walls, 12.5 m halfway to the middle and 14 m
            // at the crest.
            return Vec3(half * across, Height + 6.0f * (1.0f - across * across), z);
        };
        for (int step = 0; step < Steps; ++step) {
            // Two shades in turn make the separate sheets of the curve visible.
            const Color sheet = palette::Steel.Shaded(step % 2 == 0 ? 1.25f : 1.18f);
            shapes::Face(pen, {arch(step, 0.0f), arch(step + 1, 0.0f), arch(step + 1, -depth), arch(step, -depth)},
                         sheet, sheet);
            // The gable is a fan from the middle of the wall's top, one triangle for each step;
            // the back one is wound the other way to face out.
            pen.SetColor(color).Triangle({0.0f, Height, 0.0f}, arch(step + 1, 0.0f), arch(step, 0.0f));
            pen.Triangle({0.0f, Height, -depth}, arch(step, -depth), arch(step + 1, -depth));
        }
        MeshBuilder& sign = Pen(CityLayer::Signs);
        const auto alsoPlaced = sign.At(WallFrame(_building.front));
        shapes::Panel(sign, {0.0f, Height + 2.2f, 0.2f}, {18.0f, 2.3f}, atlas::CaptionUv(atlas::Captions::Tolvane));
    }

    const Building& _building;
    const Rect& _area;
    CityGeometry& _geometry;
    Random _random;
};

} // namespace

void ModelBuildings(const CityPlan& plan, CityGeometry& geometry) {
    for (const Building& building : plan.buildings) {
        // A new model each time starts from that building's own seed, so adding a building to the
        // plan does not change the choices made for the others.
        BuildingModel(building, geometry).Model();
    }
}

} // namespace tolvane
