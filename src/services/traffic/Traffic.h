#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "services/traffic/LaneGraph.h"
#include "services/traffic/TrafficOptions.h"

#include <memory>
#include <vector>

namespace tolvane {

class ObjectTemplate;

/// The ambient cars of a scene, as the game sees them. LaneTraffic provides it.
///
/// It does nothing until it is started, and stops when it is destroyed.
class Traffic : public Component {
public:
    int carCount = 20;
    /// The models that the cars are copies of, in turn.
    std::vector<std::shared_ptr<ObjectTemplate>> carPool;
    TrafficOptions options;

    /// The traffic that has been started and still lives, or null.
    static Traffic* Running();

    /// Cars are kept around this transform, and keep their distance from it.
    virtual void Follow(Transform& player) = 0;
    /// Sends out `carCount` cars. `view` looks along its +Z, and nothing comes or goes close by where it can see.
    virtual void Start(Transform& view) = 0;
    /// How many cars to keep on the road, at most `carCount`. Surplus cars leave when they are out of sight.
    virtual void SetDensity(int cars) = 0;
    /// Takes the cars within the radius off the road at once, seen or not.
    virtual void ClearArea(const Vec3& center, float radius) = 0;

    /// Null when there are no lanes.
    virtual const Waypoint* ClosestWaypoint(const Vec3& position) const = 0;
    /// For a waypoint's neighbours. Null for an index that is out of range.
    virtual const Waypoint* WaypointAt(int index) const = 0;

protected:
    /// A provider calls this when it starts.
    void MarkRunning();
};

} // namespace tolvane
