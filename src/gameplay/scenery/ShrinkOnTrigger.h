#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace tolvane {

class ParticleSystem;

/// A pickup's burst of particles, which can also shrink an object away.
class ShrinkOnTrigger final : public Component {
public:
    Ref<ParticleSystem> particles;
    float shrinkDuration = 0.2f; // s of game time
    Ref<Transform> shrinkTarget; // this object's when empty

    Transform& Target() const;
    void PlayParticles() const;
    /// Plays the particles and scales the target from where it is now to `targetScale`, replacing a running shrink.
    /// The first step is taken at once.
    void TriggerShrink(const Vec3& targetScale);
    bool IsShrinking() const { return _shrink.isShrinking; }

private:
    struct Shrink {
        bool isShrinking = false;
        Vec3 from;
        Vec3 to;
        float elapsed = 0.0f;
        std::int64_t lastFrame = -1; // a shrink moves once a frame
    };

    void OnFrame() override;
    void Step();

    Shrink _shrink;
};

} // namespace tolvane
