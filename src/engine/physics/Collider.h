#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsComponent.h"
#include "engine/physics/SurfaceMaterial.h"
#include "engine/scene/Layers.h"

namespace tolvane {

namespace sim {
struct Fixture;
class Shape;
} // namespace sim

/// A solid or a trigger on its object's layer, scaled with its object. It belongs to the nearest `RigidBody` on the
/// object or above; without one it is scenery, which costs nothing in a step and may still be moved by its transform.
///
/// Collision hooks go to the object of each party's body, or of the collider when it has none. Trigger hooks go to the
/// objects of both colliders and of their bodies: once for a body, however many colliders it has, also when it is
/// teleported or passes through within one step, and when either side is switched on or off. Only bodies set off
/// triggers.
class Collider : public PhysicsComponent {
public:
    std::shared_ptr<SurfaceMaterial> material; // optional
    LayerMask excludedLayers = 0;              // whose colliders and wheels pass through this one

    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    /// Call it after changing the fields that give the shape, once the collider has been through a step or query.
    void ShapeChanged();

    /// Null for scenery.
    RigidBody* Body() const;
    /// Both follow the transform, and also answer while the collider is disabled.
    Bounds WorldBounds() const;
    /// The point itself when it is inside. Meshes and terrains answer for their bounds.
    Vec3 ClosestPoint(const Vec3& point) const;

protected:
    Collider() : PhysicsComponent(Stage::Attachment) {}

    /// With the shape up to date.
    sim::Fixture& State() const;

private:
    virtual sim::Shape BuildShape(const Vec3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Sync() override;
    void Withdraw() override;
    void OnMoved();

    struct Built {
        std::shared_ptr<sim::Fixture> fixture;
        Vec3 scale;
        bool stale = true;
    };

    bool _trigger = false;
    mutable Transient<Built> _built;
};

} // namespace tolvane
