#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Layers.h"

namespace tolvane {

struct Collision;
class Vexo_CarControllerV4;

/// What collisions have done to one car. Its controller owns it, sets it up at the first blow and steps it every frame.
class Vexo_Damage {
public:
    Ref<Vexo_CarControllerV4> carController;
    bool initialized = false;
    LayerMask damageFilter = Layers::All; // only what is on these layers does damage
    float minimumCollisionImpulse = 0.5f; // in 10,000 N s

    bool repairNow = false;
    bool repaired = true;
    bool deformingNow = false;
    bool deformed = true;
    Vec3 contactPoint; // the middle of the last damaging blow

    void Initialize(Vexo_CarControllerV4& car);
    void OnCollision(const Collision& collision);
    void UpdateRepair();
    void UpdateDamage();
    void Cleanup();
};

} // namespace tolvane
