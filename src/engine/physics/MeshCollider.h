#pragma once

#include "engine/physics/Collider.h"

namespace tolvane {

class Mesh;

/// The triangles of a mesh, solid from both sides. It is for scenery and kinematic bodies: on any other body, others
/// bump into it but it finds nothing itself, so use a `HullCollider` there.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<const Mesh> mesh; // only its positions and indices are read

private:
    sim::Shape BuildShape(const Vec3& scale) const override;
};

} // namespace tolvane
