#include "engine/physics/CharacterCapsule.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

/// One move, from one position to the next.
class CharacterCapsule::Walk {
public:
    explicit Walk(const CharacterCapsule& capsule)
        : _capsule(capsule),
          _simulation(System::Get<PhysicsSystem>().simulation),
          _fixture(capsule.State()),
          _position(capsule.GetTransform().Position()) {}

    const Vec3& Position() const { return _position; }

    /// Steps out of whatever has been put where it stands.
    void GetClear() {
        for (int i = 0; i < MaxTurns; ++i) {
            const std::optional<sim::Proximity> overlap = _simulation.DeepestOverlap(Solid(), {}, &_fixture);
            if (!overlap) {
                return;
            }
            _position += overlap->normal * (_capsule.skin - overlap->distance);
        }
    }

    /// Goes level, or over a step when that gets it farther and ends on ground.
    void Stride(const Vec3& motion) {
        const Vec3 start = _position;
        if (!SlideAlong(motion) || !_capsule._grounded) {
            return;
        }
        const Vec3 blocked = std::exchange(_position, start);
        Advance(math::Up * _capsule.stepHeight);
        SlideAlong(motion);
        const std::optional<sim::Impact> landing = Advance(math::Down * (_position.y - start.y));
        const float soles = start.y + _capsule.center.y - _capsule.height / 2.0f;
        const bool climbed = landing && IsGround(*landing) && landing->point.y - soles <= _capsule.stepHeight;
        if (!climbed || glm::dot(_position - blocked, motion) <= 0.0f) {
            _position = blocked;
        }
    }

    /// Rises or falls, sliding off what is too steep to stand on. True when it lands.
    bool Climb(Vec3 motion) {
        for (int i = 0; i < MaxTurns; ++i) {
            const std::optional<sim::Impact> impact = Advance(motion);
            if (!impact || motion.y >= 0.0f) {
                return false;
            }
            if (IsGround(*impact)) {
                return true;
            }
            motion = math::ProjectOnPlane(motion * (1.0f - impact->fraction), impact->normal);
        }
        return true; // wedged between slopes
    }

    /// Keeps a walker on a slope or a stair that falls away faster than it does.
    bool FollowGround(float reach) {
        const Vec3 start = _position;
        if (const std::optional<sim::Impact> impact = Advance(math::Down * reach); impact && IsGround(*impact)) {
            return true;
        }
        _position = start;
        return false;
    }

private:
    static constexpr int MaxTurns = 4;

    sim::Convex Solid() const { return _fixture.shape.At({_position}); }

    bool IsGentle(const Vec3& normal) const { return normal.y >= std::cos(_capsule.slopeLimit * math::DegToRad); }

    /// The round foot meets the edge of a step at a steep angle, so the surface just beyond the edge decides.
    bool IsGround(const sim::Impact& impact) const {
        if (IsGentle(impact.normal) || impact.normal.y <= 0.0f) {
            return IsGentle(impact.normal);
        }
        const Vec3 above = impact.point - math::Normalized(math::Flat(impact.normal)) * 0.02f + math::Up * 0.1f;
        return std::ranges::any_of(_simulation.CastRay(above, math::Down * 0.15f, {}), [&](const auto& hit) {
            return hit.fixture != &_fixture && IsGentle(hit.impact.normal);
        });
    }

    std::optional<sim::Impact> Advance(const Vec3& motion) {
        const auto hit = _simulation.CastSolid(Solid(), motion, _capsule.skin, {}, &_fixture);
        _position += motion * (hit ? hit->impact.fraction : 1.0f);
        return hit ? std::optional(hit->impact) : std::nullopt;
    }

    /// True when a wall was in the way.
    bool SlideAlong(Vec3 motion) {
        const Vec3 wanted = motion;
        bool metWall = false;
        for (int i = 0; i < MaxTurns && glm::dot(motion, wanted) > 0.0f; ++i) {
            const std::optional<sim::Impact> impact = Advance(motion);
            if (!impact) {
                break;
            }
            const bool wall = !IsGentle(impact->normal);
            metWall = metWall || wall;
            const Vec3 normal = wall ? math::Normalized(math::Flat(impact->normal)) : impact->normal;
            motion = math::ProjectOnPlane((wall ? math::Flat(motion) : motion) * (1.0f - impact->fraction), normal);
        }
        return metWall;
    }

    const CharacterCapsule& _capsule;
    sim::Simulation& _simulation;
    const sim::Fixture& _fixture;
    Vec3 _position;
};

void CharacterCapsule::Move(const Vec3& displacement) {
    if (!IsActiveAndEnabled() || displacement == math::Zero || !math::IsFinite(displacement)) {
        return;
    }
    Physics::SyncTransforms();
    Walk walk(*this);
    walk.GetClear();
    walk.Stride(math::Flat(displacement));
    const bool landed = walk.Climb(math::Up * displacement.y);
    _grounded = landed || (_grounded && displacement.y <= 0.0f && walk.FollowGround(stepHeight));
    GetTransform().SetPosition(walk.Position());
}

sim::Shape CharacterCapsule::BuildShape(const Vec3&) const {
    const Vec3 half = math::Up * std::max(height / 2.0f - radius, 0.0f);
    return sim::Shape(sim::Convex::Capsule(center - half, center + half, radius));
}

void CharacterCapsule::OnCreate() {
    auto& body = Object().GetOrAddComponent<RigidBody>();
    body.SetKinematic(true);
    body.interpolate = false;
}

} // namespace tolvane
