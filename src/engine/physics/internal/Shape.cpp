/*
 * Answers geometric questions about a collider's shape: its bounds at a pose, the convex pieces
 * near a region, ray hits and closest points. A shape with a mesh turns to the mesh; otherwise the
 * work falls to `_solid`, whose own pose is applied within the collider's. Rays at hulls and boxes
 * are clipped against the face planes, while a capsule goes through the general sweep.
 */
#include "engine/physics/internal/Shape.h"

#include "engine/physics/internal/TriangleMesh.h"

namespace tolvane::sim {

namespace {

/// Narrows a ray to the part that lies behind every plane of a convex solid.
class RayClipper {
public:
    RayClipper(const Vec3& origin, const Vec3& motion) : _origin(origin), _motion(motion) {}

    // Heights are measured from the plane along its normal. A start 2 above it with a rise of -4
    // enters at 2 / 4 = 0.5; a start 1 below it with a rise of 4 leaves at 0.25. The latest entry
    // and the earliest exit bound what remains. A start behind the plane that doesn't rise sets no
    // limit.
    void Clip(const Vec3& normal, float offset) {
        const float height = glm::dot(_origin, normal) - offset;
        const float rise = glm::dot(_motion, normal);
        if (height >= 0.0f && rise >= 0.0f) {
            // The ray never gets behind this plane. `_entry` is at least 0, so an exit of -1 makes
            // a miss whatever planes follow.
            _exit = -1.0f;
        } else if (height >= 0.0f && -height / rise >= _entry) {
            _entry = -height / rise;
            _normal = normal;
        } else if (rise > 0.0f) {
            _exit = std::min(_exit, -height / rise);
        }
    }

    std::optional<Impact> Result() const {
        // Without a normal the ray started behind every plane, which counts as a miss. An entry
        // beyond the end of the ray fails against `_exit`, which is at most 1.
        if (!_normal || _entry > _exit) {
            return std::nullopt;
        }
        return Impact{_entry, _origin + _motion * _entry, *_normal};
    }

private:
    Vec3 _origin;
    Vec3 _motion;
    float _entry = 0.0f;
    float _exit = 1.0f;
    std::optional<Vec3> _normal;
};

std::optional<Impact> CastRayAtFaces(const Convex& solid, const Vec3& origin, const Vec3& motion) {
    RayClipper clipper(origin, motion);
    if (solid.kind == Convex::Kind::Hull) {
        for (const Hull::Face& face : solid.hull->faces) {
            clipper.Clip(face.normal, face.offset);
        }
    } else {
        for (const Vec3& axis : {math::Right, math::Up, math::Forward}) {
            const float offset = glm::dot(solid.coreExtents, axis) + solid.radius;
            clipper.Clip(axis, offset);
            clipper.Clip(-axis, offset);
        }
    }
    return clipper.Result();
}

/// Distances to a box the size of a town are too coarse in single precision, so only the part that matters is used.
Convex CropBox(const Convex& box, const Bounds& region) {
    const Vec3 halfExtents = box.coreExtents + box.radius;
    // The region in the box's frame, with 4 to spare on each side. If the box reaches from -500 to
    // 500 and the region from 10 to 12, the piece runs from 6 to 16.
    const Bounds local = region.Transformed(box.pose.Inverse().Matrix()).Expanded(4.0f);
    const Bounds part{glm::clamp(local.min, -halfExtents, halfExtents),
                      glm::clamp(local.max, -halfExtents, halfExtents)};
    return Convex::Box({box.pose.TransformPoint(part.Center()), box.pose.rotation}, part.Extents());
}

} // namespace

Shape::Shape(std::shared_ptr<const Hull> hull) : _hull(std::move(hull)) {
    // An empty core leaves `_solid` as the default point. The solid holds a bare pointer, and
    // `_hull` keeps its target alive in every copy of the shape.
    if (!_hull->core.empty()) {
        _solid = {.kind = Convex::Kind::Hull, .radius = _hull->rounding, .hull = _hull.get()};
    }
}

Convex Shape::At(const Pose& pose) const {
    Convex solid = _solid;
    solid.pose = pose * _solid.pose;
    return solid;
}

Bounds Shape::BoundsAt(const Pose& pose) const {
    if (!_mesh) {
        return At(pose).WorldBounds();
    }
    const Bounds& local = _mesh->LocalBounds();
    // A mesh without extent gets a box of no size at its position, as empty bounds can't be
    // transformed sensibly.
    return local.IsEmpty() ? Bounds{pose.position, pose.position} : local.Transformed(pose.Matrix());
}

void Shape::CollectPieces(const Pose& pose, const Bounds& region, std::vector<Convex>& pieces) const {
    pieces.clear();
    if (_mesh) {
        _mesh->Collect(region.Transformed(pose.Inverse().Matrix()), pose, pieces);
    } else if (_solid.kind == Convex::Kind::Box) {
        pieces.push_back(CropBox(At(pose), region));
    } else {
        pieces.push_back(At(pose));
    }
}

std::optional<Impact> Shape::CastRay(const Pose& pose, const Vec3& origin, const Vec3& motion) const {
    if (!_mesh && _solid.kind == Convex::Kind::Capsule) {
        // A capsule has no faces to clip against, so a point is swept at it. Fraction 0 means that
        // the ray starts inside, a miss here as in the clipper.
        const std::optional<Impact> hit = Sweep(Convex{.pose = {origin}}, motion, At(pose), 0.0f);
        return hit && hit->fraction > 0.0f ? hit : std::nullopt;
    }
    const Pose frame = pose * _solid.pose;
    const Vec3 localOrigin = frame.InverseTransformPoint(origin);
    const Vec3 localMotion = math::Inverse(frame.rotation) * motion;
    const std::optional<Impact> hit =
        _mesh ? _mesh->CastRay(localOrigin, localMotion) : CastRayAtFaces(_solid, localOrigin, localMotion);
    if (!hit) {
        return std::nullopt;
    }
    // A pose only turns and shifts, so the fraction found in the local frame also holds for the
    // ray in the world.
    return Impact{hit->fraction, origin + motion * hit->fraction, frame.rotation * hit->normal};
}

Vec3 Shape::ClosestPoint(const Pose& pose, const Vec3& point) const {
    if (_mesh) {
        return BoundsAt(pose).ClosestPoint(point);
    }
    const Convex solid = At(pose);
    if (solid.kind == Convex::Kind::Box) {
        const Vec3 halfExtents = solid.coreExtents + solid.radius;
        const Vec3 local = solid.pose.InverseTransformPoint(point);
        return solid.pose.TransformPoint(glm::clamp(local, -halfExtents, halfExtents));
    }
    const std::optional<Proximity> near = Nearest(Convex{.pose = {point}}, solid);
    return near && near->distance > 0.0f ? near->point : point;
}

} // namespace tolvane::sim
