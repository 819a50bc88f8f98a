#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Layers.h"

#include <optional>

namespace tolvane {

class MainVehicleBehaviour;
class RigidBody;

/// Every way the game puts a car somewhere (its spawn, a fall recovery, the start of an event, the scripted player's
/// `place`) goes through here, so that none of them leaves a car in a wall or under the road.
///
/// A car set down overlapping a solid is pushed out by the physics, and for its low points the nearest way out of a
/// building is often down, through the ground. So a set-down looks for ground near the wanted point with room for the
/// whole body above it, nearest first, and keeps the wanted heading.
namespace VehicleSetDown {

/// Ground is what the city is driven on: static meshes and terrains on layers 0, 10 and 15, never the top of a box.
inline constexpr LayerMask GroundMask = 33793;
/// What may not reach into a car that is set down: walls, buildings, obstacles, props, level pieces and other cars.
inline constexpr LayerMask BlockerMask = 199361;
inline constexpr float SearchRadius = 40.0f; // m around the wanted point
inline constexpr float SearchSpacing = 2.0f; // m between the places tried
inline constexpr float ProbeUp = 3.0f;       // m above the wanted height where the search for ground starts
inline constexpr float ProbeDown = 6.0f;     // m below it where it ends

/// The nearest pose on clear ground, level with the ground under it and turned as `wanted` is about world up, with
/// room for `body` raised `lift` metres above it. None within `SearchRadius`.
std::optional<Pose> FindClearGround(const RigidBody& body, const Pose& wanted, float lift = 0.0f);

/// Puts the car at rest on clear ground near `wanted`, `lift` metres above it; where there is none, above `wanted`. An
/// airtime phase in progress is dropped, and the other players of a room see the car jump there. Returns the pose.
Pose Place(MainVehicleBehaviour& car, const Pose& wanted, float lift = 0.0f);
/// The same for a body that belongs to no car of the game's.
Pose Place(RigidBody& body, const Pose& wanted, float lift = 0.0f);
/// Puts the car upright at rest, turned as `upright` is about world up, on the ground that it stands or lies on when
/// there is room there, else on the nearest clear ground; where there is none, upright at `upright`'s position. A deck
/// or a roof over the car is never taken for that ground. As `Place`, it drops airtime and tells the room.
Pose PlaceUpright(MainVehicleBehaviour& car, const Pose& upright);

/// The car has sunk: the ground lies over it, within a car's height, or it is sealed inside a ramp or a mound. A car
/// under a bridge or a deck has more room, and a way out.
bool IsUnderGround(const RigidBody& body);

} // namespace VehicleSetDown

} // namespace tolvane
