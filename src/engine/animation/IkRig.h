#pragma once

#include "engine/core/Transient.h"
#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace tolvane {

/// Bends two-bone limbs so that their ends reach targets: the driver's hands on the wheel and feet on the pedals.
/// It bends whatever the animator posed in the same frame, or without one the pose that the limb had before; switching
/// it off gives that pose back.
class IkRig final : public Component {
public:
    struct Limb {
        Ref<Transform> upper; // shoulder or hip
        Ref<Transform> lower; // elbow or knee, a descendant of upper
        Ref<Transform> end;   // hand or foot, a descendant of lower
        Ref<Transform> target;
        /// Where the elbow or knee points; without it the limb bends in the plane it already bends in.
        Ref<Transform> hint;
        float weight = 1.0f; // of the end's position; 0 leaves the limb as animated
        /// How far the end also turns to the target's rotation, 0..1.
        float rotationWeight = 1.0f;
    };

    std::vector<Limb> limbs;
    float weight = 1.0f; // of every limb

    /// Poses one limb, on any transforms. Out of reach, the limb stretches straight towards the target.
    static void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                             const Vec3* hint = nullptr);

    /// The engine calls it every frame, after the animators.
    void Solve();

private:
    /// The local rotations of a limb's three bones before and after the rig bent them.
    struct LimbPose {
        using Rotations = std::array<Quat, 3>;

        static Rotations Of(const Limb& limb);
        /// Each bone that nothing else has posed since.
        void GiveBack(const Limb& limb) const;

        Rotations before;
        Rotations after;
        bool bent = false;
    };

    void OnEnable() override;
    void OnDisable() override;

    Transient<std::vector<LimbPose>> _poses;
};

} // namespace tolvane
