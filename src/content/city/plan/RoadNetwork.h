#pragma once

#include "content/city/plan/Compass.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tolvane {

struct Lane;

enum class RoadKind {
    Street, // one lane each way
    Avenue, // two; traffic keeps to the inner ones
    Ring,   // like an avenue, and faster
    Hill,
};

/// What carries a stretch of road.
enum class Footing { Ground, Embankment, Viaduct, Hillside };

struct RoadPoint {
    Vec3 position; // on the centre line
    float halfWidth = 0.0f;
    Footing footing = Footing::Ground; // from here to the next point
    Vec3 right;                        // level; set by the network
    float distance = 0.0f;             // m from the road's start; set by the network

    Vec3 Across(float offset, float rise = 0.0f) const { return position + right * offset + math::Up * rise; }
    float Yaw() const { return math::Yaw(right) - 90.0f; }
};

/// Runs from the edge of one junction to the edge of the next, or out to a yard. Traffic never takes the latter.
struct Road {
    std::string name;
    RoadKind kind = RoadKind::Street;
    int from = 0;
    int to = -1; // -1 when it ends in a yard
    std::vector<RoadPoint> points;

    float Length() const { return points.back().distance; }
    RoadPoint At(float distance) const;
};

/// A level rectangle of asphalt. Roads meet it square on.
struct Junction {
    Vec3 center;
    Vec2 halfSize;
    BySide<int> roads{{-1, -1, -1, -1}};

    Rect Footprint() const { return Rect::FromCenter(OnMap(center), halfSize * 2.0f); }
    Vec3 Mouth(Side side) const { return center + AtHeight(DirectionOf(side) * halfSize, 0.0f); }
    int RoadCount() const;
};

/// The city's roads and where they meet: the one source of their meshes, of the traffic's lanes and of the map.
class RoadNetwork {
public:
    static constexpr float StreetHalfWidth = 7.0f;
    static constexpr float AvenueHalfWidth = 11.0f;
    static constexpr float LaneOffset = 2.8f; // m right of the centre line

    void AddJunction(const Vec3& center, const Vec2& halfSize);
    /// The points run from a junction's mouth to another's, or to anywhere else for a road that ends in a yard.
    void AddRoad(std::string name, RoadKind kind, std::vector<RoadPoint> points);

    const std::vector<Junction>& Junctions() const { return _junctions; }
    const std::vector<Road>& Roads() const { return _roads; }
    /// Null when no junction has its centre there.
    const Junction* FindJunction(const Vec2& center) const;
    /// Throws when there is no such road.
    const Road& RoadNamed(std::string_view name) const;

    /// The line to drive from junction to neighbouring junction, given by their centres. `keepRight` is a share of the
    /// road's half width: 0 follows the centre line.
    std::vector<Vec3> Route(std::initializer_list<Vec2> junctions, float keepRight = 0.0f) const;
    std::vector<Lane> MakeLanes() const;

private:
    int Attach(const Vec3& end, int road);

    std::vector<Junction> _junctions;
    std::vector<Road> _roads;
};

} // namespace tolvane
