/*
 * Gives a skidding, bumped or punctured wheel its noise, smoke and marks. Marks, particles and the
 * skid loop all wait for `totalSlip` to pass the `slip` of the ground entry that `groundIndex`
 * selects, so one table tunes them together. `CreateEffects` must come before `UpdateSkidSound`,
 * which uses `audioSource` without a check. `Deflate` and `Inflate` switch the `deflated` state,
 * and `UpdateFlatTyre` turns that state into sound and particles and itself calls `Deflate` on a
 * puncturing surface.
 */
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SkidmarksManager.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

/// A copy that does not emit yet; null without a template.
ParticleSystem* AddParticles(const ObjectTemplate* source, SceneObject& parent, const Vec3& localPosition) {
    if (!source || !source->GetComponent<ParticleSystem>()) {
        return nullptr;
    }
    auto& particles = source->Instantiate<ParticleSystem>({.parent = &parent});
    particles.GetTransform().SetLocalPose({localPosition});
    // `SetEmitting` and `UpdateFlatTyre` turn this on later. Left on, the copies for every surface
    // would emit together from the start.
    particles.emission.enabled = false;
    return &particles;
}

// Does nothing without a clip, so the settings may leave either tyre sound out.
void PlayTyreSound(SceneObject& wheel, const std::shared_ptr<SoundClip>& clip) {
    if (clip) {
        Vexo_Core::PlayOnce(
            wheel,
            {.audioName = clip->Name(), .minDistance = 5.0f, .maxDistance = 50.0f, .volume = 1.0f, .clip = clip});
    }
}

} // namespace

void Vexo_WheelCollider::CreateEffects() {
    audioSource = NewAudioSource(Car().Object(), {.audioName = "Skid Sound AudioSource",
                                                  .minDistance = 5.0f,
                                                  .maxDistance = 50.0f,
                                                  .loop = true,
                                                  .playNow = true});
    // The source is made for the car's object, so it is moved to where this wheel stands.
    audioSource->GetTransform().SetPosition(GetTransform().Position());

    allWheelParticles.clear();
    if (!Settings().dontUseAnyParticleEffects) {
        for (const Surface& surface : GroundMaterials().frictions) {
            // An entry is added even when the surface has no template, which keeps this list in
            // step with `groundIndex`. With particles turned off the list stays empty, and the
            // bounds checks below handle that.
            allWheelParticles.emplace_back(AddParticles(surface.groundParticles.get(), Object(), math::Zero));
        }
    }
}

void Vexo_WheelCollider::Quieten() {
    wheelSlipAmountForward = wheelSlipAmountSideways = totalSlip = _oldForce = 0.0f;
    if (audioSource) {
        audioSource->volume = 0.0f;
        audioSource->Stop();
    }
    // The index goes back to -1 so that the next `UpdateParticles` sees a change and turns
    // emission on again if the wheel still skids.
    SetEmitting(std::exchange(activeWheelParticleIndex, -1), false);
    if (_wheel) {
        _wheel->motorTorque = _wheel->brakeTorque = _wheel->steerAngle = 0.0f;
    }
}

void Vexo_WheelCollider::UpdateSkidmarks() {
    if (!drawSkid || Settings().dontUseSkidmarks) {
        return;
    }
    const Vec3 velocity = Car().Rigid().Velocity();
    // The contact point, moved on by the car's travel in one frame: at 20 m/s and 0.02 s that is
    // 0.4 m.
    const Vec3 point = wheelHit.point + velocity * Time::Delta();
    const bool marks = totalSlip > Ground().slip && isGrounded && glm::length(velocity) > 1.0f &&
                       std::abs(point.x) > 1.0f && std::abs(point.z) > 1.0f;
    // The returned index goes back in with the next mark. A frame without a mark resets it to -1,
    // so a later skid does not continue the old trail.
    lastSkidmark = marks ? Vexo_SkidmarksManager::Instance()->AddSkidMark(point, wheelHit.normal, totalSlip, wheelWidth,
                                                                          lastSkidmark, groundIndex)
                         : -1;
}

void Vexo_WheelCollider::UpdateParticles() {
    const bool smokes = totalSlip > Ground().slip && groundIndex < std::ssize(allWheelParticles);
    // Emission is touched only when the wanted surface changes. Going from surface 2 to 0 turns 2
    // off and 0 on; when the skid ends the wanted index is -1, which `SetEmitting` ignores.
    if (const int wanted = smokes ? groundIndex : -1; wanted != activeWheelParticleIndex) {
        SetEmitting(std::exchange(activeWheelParticleIndex, wanted), false);
        SetEmitting(wanted, true);
    }
    if (smokes && isGrounded) {
        if (const Ref<ParticleSystem>& particles = allWheelParticles[static_cast<std::size_t>(groundIndex)]) {
            particles->GetTransform().SetPosition(wheelHit.point + GetTransform().Up() * 0.05f);
        }
    }
}

// Ignores -1, an index past the end and an empty entry, so callers need not check first.
void Vexo_WheelCollider::SetEmitting(int index, bool emitting) {
    if (index >= 0 && index < std::ssize(allWheelParticles) && allWheelParticles[static_cast<std::size_t>(index)]) {
        allWheelParticles[static_cast<std::size_t>(index)]->emission.enabled = emitting;
    }
}

void Vexo_WheelCollider::UpdateSkidSound() {
    SoundSource& source = *audioSource;
    // The share of the remaining gap closed in each call: at 0.02 s it is 0.1, so a fade to
    // silence takes the volume from 0.5 to 0.45.
    const float rate = Time::Delta() * 5.0f;
    if (totalSlip <= Ground().slip) {
        source.volume = math::Lerp(source.volume, 0.0f, rate);
        // The fade only approaches zero, so 0.05 counts as silent and ends playback.
        if (source.volume <= 0.05f && source.IsPlaying()) {
            source.Stop();
        }
        return;
    }
    // New ground brings a new clip, which has to be started again. The volume carries over, so the
    // change does not jump in loudness.
    if (source.clip != Ground().groundSound || !source.IsPlaying()) {
        source.clip = Ground().groundSound;
        source.Play();
    }
    // Wheels spinning under a nearly still car fade out here, but the loop keeps playing, ready to
    // swell once the car moves.
    if (glm::length(Car().Rigid().Velocity()) <= 1.0f) {
        source.volume = math::Lerp(source.volume, 0.0f, rate);
    } else {
        // With a slip of 0.5 on ground of volume 0.8, the volume heads for 0.4 and the pitch for
        // 1.0.
        source.volume = math::Lerp(source.volume, Ground().volume * math::Clamp01(totalSlip), rate);
        source.pitch = math::Lerp(source.pitch, 0.9f + 0.2f * math::Clamp01(totalSlip), rate);
    }
}

void Vexo_WheelCollider::PlayBumps() {
    constexpr float QuietestBump = 5000.0f; // N more than in the step before
    // The new force is stored before the early return, so slow rises never add up to a bump.
    // Landing counts in full, since the force in the air is zero: 0 to 6500 N gives a volume of
    // 0.5.
    const float bumpForce = wheelHit.force - std::exchange(_oldForce, wheelHit.force);
    if (bumpForce < QuietestBump) {
        return;
    }
    if (SoundSource* source = PlayOnce(Car().Object(), {.audioName = "Bump Sound AudioSource",
                                                        .minDistance = 5.0f,
                                                        .maxDistance = 50.0f,
                                                        .volume = math::Clamp01((bumpForce - QuietestBump) / 3000.0f),
                                                        .clip = Settings().bumpClip})) {
        source->pitch = Random::Shared().Range(0.95f, 1.05f);
    }
}

void Vexo_WheelCollider::UpdateFlatTyre() {
    const float rpm = std::abs(WheelCollider().Rpm());
    // The loop is made at the first flat that has a clip, then kept and reused for later ones.
    if (const std::shared_ptr<SoundClip>& clip = Settings().wheelFlatClip; deflated && clip && !flatSource) {
        flatSource = NewAudioSource(
            Object(),
            {.audioName = clip->Name(), .minDistance = 1.0f, .maxDistance = 15.0f, .clip = clip, .loop = true});
    }
    if (flatSource) {
        // Silent in the air; on the ground 400 rpm gives 0.4, and from 1000 rpm it is at full
        // volume.
        flatSource->volume = isGrounded ? std::min(rpm * 0.001f, 1.0f) : 0.0f;
        if (deflated && !flatSource->IsPlaying()) {
            flatSource->Play();
        } else if (!deflated && flatSource->IsPlaying()) {
            flatSource->Stop();
        }
    }
    if (_deflateParticles) {
        _deflateParticles->emission.enabled = deflated && rpm > 100.0f && isGrounded;
    }

    const auto punctures = [this](const Surface& surface) {
        return surface.deflate && surface.groundMaterial == wheelHit.collider->material;
    };
    // `punctures` reads the collider's material, so the test for a collider has to come first.
    // Staying on such ground is harmless, as `Deflate` returns at once when the tyre is already
    // flat.
    if (wheelHit.collider && std::ranges::any_of(GroundMaterials().frictions, punctures)) {
        Deflate();
    }
}

void Vexo_WheelCollider::Deflate() {
    if (std::exchange(deflated, true)) {
        return;
    }
    // The full radius is remembered only once, so repeated flats do not shrink the wheel step by
    // step: with a multiplier of 0.8, 0.35 m becomes 0.28 m each time.
    _inflatedRadius = _inflatedRadius.value_or(WheelCollider().radius);
    WheelCollider().radius = *_inflatedRadius * deflateRadiusMultiplier;
    PlayTyreSound(Object(), Settings().wheelDeflateClip);
    if (!_deflateParticles) {
        _deflateParticles = AddParticles(Settings().wheelDeflateParticles.get(), Object(), {0.0f, -0.2f, 0.0f});
    }
    // A random sideways push of up to 30 either way, applied at the wheel so that it can also turn
    // the car.
    const Vec3 jolt = GetTransform().Right() * (Random::Shared().Range(-1.0f, 1.0f) * 30.0f);
    Car().Rigid().AddForceAt(jolt, GetTransform().Position(), PushKind::Acceleration);
}

// Does nothing unless the tyre is flat. The flat loop and its particles end at the next
// `UpdateFlatTyre`, which reads `deflated`.
void Vexo_WheelCollider::Inflate() {
    if (std::exchange(deflated, false)) {
        WheelCollider().radius = _inflatedRadius.value_or(WheelCollider().radius);
        PlayTyreSound(Object(), Settings().wheelInflateClip);
    }
}

} // namespace tolvane
