#include "vehicles/behaviours/GroundDecals.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace tolvane {

void GroundDecals::OnLateFrame() {
    constexpr float StartHeight = 0.5f; // m; a car's origin dips into the ground when it lands
    constexpr float Vanished = 1e-3f;   // a scale of 0 has no inverse

    Transform& decals = GetTransform();
    const Transform& car = *decals.Parent();
    const Ray down{car.Position() + car.Up() * StartHeight, -car.Up()};
    const std::optional<CastHit> ground = Physics::CastRay(down, StartHeight + reach, {.layers = groundLayers});
    if (!ground) {
        decals.SetLocalScale(Vec3(Vanished));
        return;
    }
    decals.SetPose({ground->point, math::FromToRotation(car.Up(), ground->normal) * car.Rotation()});
    const float height = ground->distance - StartHeight;
    decals.SetLocalScale(Vec3(math::SmoothStep(1.0f, Vanished, math::InverseLerp(reach * 0.2f, reach, height))));
}

} // namespace tolvane
