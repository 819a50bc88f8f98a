#pragma once

#include "services/traffic/Traffic.h"
#include "services/traffic/TrafficFlow.h"

#include <optional>

namespace tolvane {

class RigidBody;
class TrafficCar;

/// Pooled cars that follow a lane graph around the player. TrafficFlow drives them; each is a TrafficCar, which the
/// root of every template in `carPool` must carry.
class LaneTraffic final : public Traffic {
public:
    std::shared_ptr<const LaneGraph> lanes;

    void Follow(Transform& player) override;
    void Start(Transform& view) override;
    void SetDensity(int cars) override;
    void ClearArea(const Vec3& center, float radius) override;
    const Waypoint* ClosestWaypoint(const Vec3& position) const override;
    const Waypoint* WaypointAt(int index) const override;

private:
    void OnPhysicsStep() override;

    void FillPool();
    /// Within the view's wide cone, with no scenery in between.
    bool IsSeen(const Vec3& position) const;
    void TrackLooseCars();
    void MoveCars();

    Ref<Transform> _player;
    Ref<RigidBody> _playerBody;
    Ref<Transform> _view;
    TrafficFlow::Player _lastKnownPlayer;
    std::optional<TrafficFlow> _flow;
    std::vector<Ref<TrafficCar>> _cars; // one for each of the flow's
};

} // namespace tolvane
