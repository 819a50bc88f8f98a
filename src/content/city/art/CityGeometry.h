#pragma once

#include "content/city/plan/Scenery.h"
#include "content/modelling/MeshBuilder.h"
#include "engine/math/Pose.h"

#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <vector>

namespace tolvane {

/// What is drawn together. Each layer has its own material, cell size and draw distance.
enum class CityLayer {
    Facades,  // textured by the atlas; seen from everywhere
    Bulk,     // plain; seen from everywhere
    Signs,    // textured; seen from a few streets away
    Street,   // plain; seen from a few streets away
    Trim,     // plain; seen from close by
    Markings, // paint on the ground
    Tarmac,
    Slabs,
    Turf,
    Water,
};
inline constexpr int CityLayerCount = static_cast<int>(CityLayer::Water) + 1;

/// The Street and Trim layers wear a texture of leaves, so that trees need no draws of their own. Everything else in
/// them takes this coordinate, where the texture is white.
inline constexpr Vec2 PlainTexel{0.0f, 0.0f};

/// What a tyre finds under it.
enum class Grip { Asphalt, Grass, Dirt };
inline constexpr int GripCount = 3;

/// Collects the city's triangles and colliders as they are modelled, and sorts the triangles into cells of the map.
/// It is plain data; CityBuilder makes objects of it.
class CityGeometry {
public:
    struct CellKey {
        CityLayer layer;
        int column;
        int row;

        auto operator<=>(const CellKey&) const = default;
    };

    struct Box {
        Vec3 center;
        Vec3 size;
        float yaw = 0.0f;
    };

    /// The leaves of one plant, as boxes in its own space. Nothing collides with them, but the camera keeps in front
    /// of them.
    struct Foliage {
        Vec3 position;
        float yaw = 0.0f;
        std::vector<Box> boxes; // about the plant's position
    };

    struct Surface {
        std::vector<Vec3> positions;
        std::vector<std::uint32_t> indices;
    };

    struct GroundCorner {
        Vec3 position;
        Color color;
        Vec3 normal = math::Up;
    };

    /// The builder of the layer's cell at that place. It works in world space.
    MeshBuilder& Pen(CityLayer layer, const Vec3& place);

    /// What a cell draws of the fixtures that have a far model in its layer: their own models, and the simpler ones
    /// drawn where the cell is far off. The rest of the cell is drawn alike from near and far.
    struct Fixtures {
        MeshBuilder near;
        MeshBuilder far;
    };
    Fixtures& FixturePens(CityLayer layer, const Vec3& place);
    /// The cell's triangles as they are drawn from near by, and from afar. Empty for a cell without any.
    MeshBuilder NearCell(const CellKey& cell) const;
    MeshBuilder FarCell(const CellKey& cell) const;

    /// A convex piece of ground, clockwise from above, that is both drawn and driven on.
    void AddGround(Cover cover, std::span<const GroundCorner> corners);
    /// Flat shaded, in the cover's own colour.
    void AddGround(Cover cover, std::initializer_list<Vec3> corners, float shade = 1.0f);
    /// Level ground, in pieces small enough to vary in colour.
    void AddGround(Cover cover, const Rect& area, float height);
    /// The cover's colour, which drifts a little from place to place.
    static Color GroundColor(Cover cover, const Vec3& place);

    void AddMarking(Color color, std::span<const Vec3> corners);
    void AddLine(Color color, const Vec3& from, const Vec3& to, float width);

    /// A convex face that is solid but not drawn.
    void AddSolidFace(std::span<const Vec3> corners, Grip grip = Grip::Asphalt);
    void AddSolidBox(const Box& box) { _boxes.push_back(box); }
    void AddFoliage(Foliage foliage) { _foliage.push_back(std::move(foliage)); }
    /// A box that lies wholly within what is drawn, such as the inside of a building's walls and roof, so that the
    /// camera may leave out what it hides. Boxes that meet may leave their shared face undrawn.
    void AddOccluder(const Bounds& box) { _occluders.push_back(box); }

    /// Every cell that holds something, fixtures included.
    std::vector<CellKey> CellKeys() const;
    const Surface& SurfaceOf(Grip grip) const { return _surfaces[static_cast<int>(grip)]; }
    const std::vector<Box>& Boxes() const { return _boxes; }
    const std::vector<Foliage>& Plants() const { return _foliage; }
    const std::vector<Bounds>& Occluders() const { return _occluders; }

private:
    std::map<CellKey, MeshBuilder> _cells;
    std::map<CellKey, Fixtures> _fixtures;
    std::array<Surface, GripCount> _surfaces;
    std::vector<Box> _boxes;
    std::vector<Foliage> _foliage;
    std::vector<Bounds> _occluders;
};

} // namespace tolvane
