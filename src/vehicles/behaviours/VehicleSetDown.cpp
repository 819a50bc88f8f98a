#include "vehicles/behaviours/VehicleSetDown.h"

#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <span>
#include <vector>

namespace tolvane::VehicleSetDown {
namespace {

constexpr float SteepestGround = 0.9f;    // the least upward part of the ground's normal that a car is set on
constexpr float KerbClearance = 0.3f;     // m above the ground that the room for the body starts: kerbs are lower
constexpr float BodyMargin = 0.15f;       // m of room around the body
constexpr float SupportReach = 0.85f;     // of the way from the body's middle to its corners, where it must have ground
constexpr float SupportProbe = 1.0f;      // m above and below the ground's plane that the corners look for it
constexpr float SupportStep = 0.3f;       // m that the ground under a corner may lie off that plane
constexpr float BuriedProbeStart = 0.25f; // m above the car's origin, so that a wheel on a kerb doesn't count
constexpr float BuriedProbeLength = 2.0f; // m; a car under a deck has more headroom than that
constexpr float UprightProbeUp = 0.5f;    // m above the middle of a car that lies on its side, where righting looks
constexpr float SealedProbeUp = 0.7f;     // m above the ground, about a car's middle, where an enclosure is looked for
constexpr float SealedReach = 30.0f;      // m; ground further away than that on one side leaves a way out
constexpr float SealedRoofReach = 20.0f;  // m over the car that a roof is looked for
constexpr int MaxCasts = 8;               // down one column, past whatever isn't ground
constexpr float PastGap = 0.05f;          // m below a hit where the next cast down starts
constexpr float MovingSpeed = 0.5f;       // m/s from which a body is on its way somewhere
constexpr float LeadTime = 2.0f;          // s of its way that a moving body keeps a place taken: a car that is driven
                                          // sees one standing in its way in time from about that far

bool IsGround(const CastHit& hit) {
    const Collider* collider = hit.collider.Get();
    return collider && !collider->Body() &&
           (dynamic_cast<const MeshCollider*>(collider) || dynamic_cast<const TerrainCollider*>(collider));
}

bool GroundAlong(const Ray& ray, float reach, const RigidBody* body) {
    const std::optional<CastHit> hit =
        Physics::CastRay(ray, reach, {.layers = GroundMask, .triggers = false, .ignoredBody = body});
    return hit && IsGround(*hit);
}

bool IsWalledIn(const Vec3& middle, const RigidBody* body) {
    return std::ranges::all_of(std::array{math::Forward, math::Back, math::Right, math::Left},
                               [&](const Vec3& side) { return GroundAlong({middle, side}, SealedReach, body); });
}

/// Ground over the point and ground on every side of it: the inside of a ramp or a mound, whose ground goes on under
/// it, and which no car drives out of. Under a deck the road leads out.
bool IsSealedIn(const Vec3& ground, const RigidBody* body) {
    const Vec3 middle = ground + math::Up * SealedProbeUp;
    return GroundAlong({middle, math::Up}, SealedRoofReach, body) && IsWalledIn(middle, body);
}

/// The ground lies over the point within a car's height, or the point is sealed inside a ramp or a mound. Asked of a
/// car where it stands, and of every place that a car is set down on, so that none is set down where it would at
/// once be taken for sunk and fetched again.
bool IsUnderGroundAt(const Vec3& position, const RigidBody* body) {
    // Asked of the player's car every frame and every step. One cast up answers both what lies within a car's height
    // and whether a roof lies over an enclosure: the enclosure's own cast starts higher, and sees the same first hit
    // unless that lies between the two starts.
    constexpr float RoofStart = SealedProbeUp - BuriedProbeStart; // m up the cast
    const std::optional<CastHit> over =
        Physics::CastRay({position + math::Up * BuriedProbeStart, math::Up}, RoofStart + SealedRoofReach,
                         {.layers = GroundMask, .triggers = false, .ignoredBody = body});
    if (!over) {
        return false;
    }
    if (over->distance <= BuriedProbeLength && IsGround(*over)) {
        return true;
    }
    if (over->distance < RoofStart) {
        return IsSealedIn(position, body);
    }
    return IsGround(*over) && IsWalledIn(position + math::Up * SealedProbeUp, body);
}

/// The box around the body's solid colliders, in the frame of its object.
Bounds ShapeOf(const RigidBody& body) {
    const Transform& frame = body.GetTransform();
    const auto local = [&](const Transform& of, const Vec3& point) {
        return frame.InverseTransformPoint(of.TransformPoint(point));
    };
    Bounds shape;
    for (const Collider* collider : body.Object().GetComponentsInChildren<Collider>()) {
        if (collider->IsTrigger() || !collider->IsEnabled() || collider->Body() != &body) {
            continue;
        }
        const Transform& of = collider->GetTransform();
        if (const auto* hull = dynamic_cast<const HullCollider*>(collider)) {
            for (const Vec3& point : hull->points) {
                shape.Include(local(of, point));
            }
        } else if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
                shape.Include(local(of, box->center + sign * box->size * 0.5f));
            }
        } else {
            const Bounds world = collider->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                shape.Include(frame.InverseTransformPoint({corner & 1 ? world.max.x : world.min.x,
                                                           corner & 2 ? world.max.y : world.min.y,
                                                           corner & 4 ? world.max.z : world.min.z}));
            }
        }
    }
    return shape.IsEmpty() ? Bounds::FromCenter(math::Up * 0.75f, {2.0f, 1.5f, 4.6f}) : shape;
}

/// A body on its way somewhere, flat on the ground's plane: the box around it and where it gets to in `LeadTime`.
struct Mover {
    Vec2 center;
    Vec2 axes[2];      // its right and forward, flat
    Vec2 halfExtents;  // along them
    Vec2 way;          // m that it moves in the lead time
    float bottom, top; // m, its height
};

Vec2 Flat2(const Vec3& v) {
    const Vec2 flat{v.x, v.z};
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : Vec2{0.0f, 1.0f};
}

/// The bodies that move, and that would reach into a car that is set down in their way: traffic driving along its lane,
/// a car rolling or a crate sliding. What stands still is the overlap test's.
std::vector<Mover> MoversNear(const RigidBody& body, const Vec3& near) {
    std::vector<Mover> movers;
    for (const RigidBody* other : Scene::FindAll<RigidBody>()) {
        const Vec3 velocity = other->Velocity();
        if (other == &body || !other->IsActiveAndEnabled() || glm::length(velocity) < MovingSpeed ||
            !Layers::Contains(BlockerMask, other->Object().Layer())) {
            continue;
        }
        const Pose pose = other->GetTransform().GetPose();
        const Bounds shape = ShapeOf(*other);
        const Vec3 center = pose.TransformPoint(shape.Center());
        const Vec3 way = velocity * LeadTime;
        const float reach = SearchRadius + glm::length(shape.Extents()) + glm::length(way);
        if (glm::length(math::Flat(center - near)) > reach) {
            continue;
        }
        const float height = std::abs(pose.Up().y) * shape.Extents().y + glm::length(math::Flat(shape.Extents()));
        movers.push_back({{center.x, center.z},
                          {Flat2(pose.Right()), Flat2(pose.Forward())},
                          {shape.Extents().x, shape.Extents().z},
                          {way.x, way.z},
                          center.y - height,
                          center.y + height});
    }
    return movers;
}

/// Whether the room, a box standing on the ground, lies in the way of the mover over the lead time: the box swept along
/// its way is a convex shape whose sides face along the box's axes and across its way, and two convex shapes that
/// share no point are apart along one of their sides' normals.
bool InTheWay(const Mover& mover, const Pose& roomPose, const Bounds& room) {
    const Vec3 middle = roomPose.TransformPoint(room.Center());
    const float roomHeight = std::abs(roomPose.Up().y) * room.Extents().y + glm::length(math::Flat(room.Extents()));
    if (middle.y + roomHeight < mover.bottom || middle.y - roomHeight > mover.top) {
        return false;
    }
    const Vec2 center{middle.x, middle.z};
    const Vec2 axes[2]{Flat2(roomPose.Right()), Flat2(roomPose.Forward())};
    const Vec2 extents{room.Extents().x, room.Extents().z};
    const auto apartAlong = [&](const Vec2& normal) {
        const float roomReach =
            extents.x * std::abs(glm::dot(axes[0], normal)) + extents.y * std::abs(glm::dot(axes[1], normal));
        const float moverReach = mover.halfExtents.x * std::abs(glm::dot(mover.axes[0], normal)) +
                                 mover.halfExtents.y * std::abs(glm::dot(mover.axes[1], normal));
        const float from = glm::dot(mover.center, normal);
        const float to = from + glm::dot(mover.way, normal);
        const float at = glm::dot(center, normal);
        return at + roomReach < std::min(from, to) - moverReach || at - roomReach > std::max(from, to) + moverReach;
    };
    const Vec2 across = Flat2({-mover.way.y, 0.0f, mover.way.x});
    return !(apartAlong(axes[0]) || apartAlong(axes[1]) || apartAlong(mover.axes[0]) || apartAlong(mover.axes[1]) ||
             apartAlong(across));
}

/// Where the columns are searched for ground: from `up` metres above the wanted height to `ProbeDown` below it.
struct Column {
    float height; // m, the wanted one
    float up;     // m
};

/// The first ground down the column. What is not ground (the top of a box, a crate, a car) is looked past: a canopy
/// over the road leaves room under it, and whether anything reaches into the car is the room's test. Ground is never
/// looked past: the ground under a ramp or a mound is sealed in, and so is the ground found by a column that starts
/// inside one.
std::optional<CastHit> GroundIn(const RigidBody& body, float x, float z, Column column) {
    const QueryFilter ground{.layers = GroundMask, .triggers = false, .ignoredBody = &body};
    const float bottom = column.height - ProbeDown;
    float top = column.height + column.up;
    for (int cast = 0; cast < MaxCasts && top > bottom; ++cast) {
        const std::optional<CastHit> hit = Physics::CastRay({{x, top, z}, math::Down}, top - bottom, ground);
        if (!hit || IsGround(*hit)) {
            return hit;
        }
        top = hit->point.y - PastGap;
    }
    return std::nullopt;
}

/// Level with the ground there, if the whole car stands on it with room for its body.
std::optional<Pose> TryLevel(const RigidBody& body, const Bounds& room, const CastHit& level, float yaw,
                             std::span<const Mover> movers) {
    const QueryFilter ground{.layers = GroundMask, .triggers = false, .ignoredBody = &body};
    const Pose pose{level.point, math::FromToRotation(math::Up, level.normal) * math::Euler(0.0f, yaw, 0.0f)};
    // The whole car stands on it: not half over a quay's edge, a step or the top of a wall.
    for (const Vec2& corner : {Vec2{-1.0f, -1.0f}, Vec2{1.0f, -1.0f}, Vec2{-1.0f, 1.0f}, Vec2{1.0f, 1.0f}}) {
        const Vec3 local =
            room.Center() + Vec3(corner.x, 0.0f, corner.y) * (room.Extents() - BodyMargin) * SupportReach;
        const Vec3 above = pose.TransformPoint({local.x, SupportProbe, local.z});
        const std::optional<CastHit> under = Physics::CastRay({above, -pose.Up()}, 2.0f * SupportProbe, ground);
        if (!under || !IsGround(*under) || std::abs(under->distance - SupportProbe) > SupportStep) {
            return std::nullopt;
        }
    }
    const QueryFilter blockers{.layers = BlockerMask, .triggers = false, .ignoredBody = &body};
    if (Physics::OverlapsBox(pose * Pose{room.Center()}, room.Extents(), blockers) ||
        std::ranges::any_of(movers, [&](const Mover& mover) { return InTheWay(mover, pose, room); })) {
        return std::nullopt;
    }
    return pose;
}

/// Level with the ground at that column, if there is ground there with room for the body.
std::optional<Pose> TryColumn(const RigidBody& body, const Bounds& room, float x, float z, Column column, float yaw,
                              std::span<const Mover> movers) {
    const std::optional<CastHit> ground = GroundIn(body, x, z, column);
    // The overlap test counts a mesh by its faces, so a room wholly inside a deck or a ramp finds nothing; the ground
    // over it does.
    if (!ground || ground->normal.y < SteepestGround || IsUnderGroundAt(ground->point, &body)) {
        return std::nullopt;
    }
    return TryLevel(body, room, *ground, yaw, movers);
}

std::optional<Pose> FindClearGround(const RigidBody& body, const Pose& wanted, float lift, float probeUp) {
    Bounds room = ShapeOf(body);
    room.min = {room.min.x - BodyMargin, std::max(room.min.y, KerbClearance), room.min.z - BodyMargin};
    room.max = {room.max.x + BodyMargin, room.max.y + lift + BodyMargin, room.max.z + BodyMargin};
    const Vec3& center = wanted.position;
    const Column column{center.y, probeUp};
    const float yaw = math::Yaw(math::Flat(wanted.Forward()));
    const std::vector<Mover> movers = MoversNear(body, center);
    if (auto pose = TryColumn(body, room, center.x, center.z, column, yaw, movers)) {
        return pose;
    }
    // Ring by ring, so that the first place found is as near as the spacing allows.
    for (float radius = SearchSpacing; radius <= SearchRadius; radius += SearchSpacing) {
        const int count = static_cast<int>(std::ceil(2.0f * std::numbers::pi_v<float> * radius / SearchSpacing));
        for (int i = 0; i < count; ++i) {
            const float angle = (yaw + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * math::DegToRad;
            const float x = center.x + radius * std::sin(angle);
            const float z = center.z + radius * std::cos(angle);
            if (auto pose = TryColumn(body, room, x, z, column, yaw, movers)) {
                return pose;
            }
        }
    }
    return std::nullopt;
}

/// At rest there, at once.
void Put(RigidBody& body, const Pose& pose) {
    body.Teleport(pose);
    body.SetVelocity(math::Zero);
    body.SetAngularVelocity(math::Zero);
    Physics::SyncTransforms();
}

/// However near the new place is, whatever the car does next starts from the ground, standing on its brakes until its
/// driver drives off, and the other players of a room see it jump there.
void Moved(MainVehicleBehaviour& car) {
    if (car.vehicleController) {
        car.vehicleController->Park();
    }
    if (car.airtimeRewardBehaviour) {
        car.airtimeRewardBehaviour->NotifyExternalReset();
    }
    if (NetworkVehicle* const networked = NetworkVehicle::TryGetForCar(car)) {
        networked->NotifyOwnerTeleport();
    }
}

} // namespace

std::optional<Pose> FindClearGround(const RigidBody& body, const Pose& wanted, float lift) {
    return FindClearGround(body, wanted, lift, ProbeUp);
}

Pose Place(RigidBody& body, const Pose& wanted, float lift) {
    const std::optional<Pose> ground = FindClearGround(body, wanted, lift);
    const Pose pose{(ground ? ground->position : wanted.position) + math::Up * lift,
                    ground ? ground->rotation : wanted.rotation};
    Put(body, pose);
    return pose;
}

Pose Place(MainVehicleBehaviour& car, const Pose& wanted, float lift) {
    Pose pose = wanted;
    if (car.rigidbody) {
        pose = Place(*car.rigidbody, wanted, lift);
    } else {
        car.GetTransform().SetPose(pose);
        Physics::SyncTransforms();
    }
    Moved(car);
    return pose;
}

Pose PlaceUpright(MainVehicleBehaviour& car, const Pose& upright) {
    if (!car.rigidbody) {
        return Place(car, upright);
    }
    // From the middle of the body as it lies: the first ground under that is what it lies on, never a deck or a roof
    // that it lies under.
    RigidBody& body = *car.rigidbody;
    const Vec3 middle = body.GetTransform().TransformPoint(ShapeOf(body).Center());
    const std::optional<Pose> ground = FindClearGround(body, {middle, upright.rotation}, 0.0f, UprightProbeUp);
    const float yaw = math::Yaw(math::Flat(upright.Forward()));
    const Pose pose = ground ? *ground : Pose::Facing(upright.position, yaw);
    Put(body, pose);
    Moved(car);
    return pose;
}

bool IsUnderGround(const RigidBody& body) {
    return IsUnderGroundAt(body.GetTransform().Position(), &body);
}

} // namespace tolvane::VehicleSetDown
