/*
 * TriggerShrink and OnFrame both advance the scale through Step, which blends by elapsed game time
 * and ends one step after the target scale is reached.
 */
#include "gameplay/scenery/ShrinkOnTrigger.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace tolvane {

Transform& ShrinkOnTrigger::Target() const {
    return shrinkTarget ? *shrinkTarget : GetTransform();
}

void ShrinkOnTrigger::PlayParticles() const {
    if (particles) {
        particles->Play();
    }
}

void ShrinkOnTrigger::TriggerShrink(const Vec3& targetScale) {
    PlayParticles();
    // Elapsed time and last frame start afresh here too, so a running shrink leaves nothing
    // behind.
    _shrink = {.isShrinking = true, .from = Target().LocalScale(), .to = targetScale};
    Step();
}

void ShrinkOnTrigger::OnFrame() {
    if (_shrink.isShrinking && _shrink.lastFrame != Time::FrameCount()) {
        Step();
    }
}

void ShrinkOnTrigger::Step() {
    _shrink.lastFrame = Time::FrameCount();
    // With a duration of 0.2 and frames of 0.1 s the shares are 0.5 and 1; a zero duration never
    // reaches the division.
    if (_shrink.elapsed < shrinkDuration) {
        _shrink.elapsed += Time::Delta();
        const float share = math::Clamp01(_shrink.elapsed / shrinkDuration);
        Target().SetLocalScale(_shrink.from + (_shrink.to - _shrink.from) * share);
        return;
    }
    Target().SetLocalScale(_shrink.to);
    _shrink.isShrinking = false;
}

} // namespace tolvane
