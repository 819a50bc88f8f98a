/*
 * Steers live particles by changing their position and velocity late in each frame. `OnLateFrame`
 * fills in missing references, measures how far the car has moved, picks one target for all
 * particles, then carries each one along and hands it to `Pull`. `Pull` leaves young particles
 * alone, blends older ones towards a homing velocity and ends those that arrive.
 */
#include "gameplay/scenery/ParticlesToCoin.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/gold/GoldCounter.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_Camera.h"

namespace tolvane {
void ParticlesToCoin::OnStart() {
    _live.system = Object().GetComponent<ParticleSystem>();
    ResolveReferences();
}

void ParticlesToCoin::ResolveReferences() {
    if (const Ref<GameManager> game = GameManager::Instance()) {
        if (!cam && game->VexoCamera()) {
            cam = game->VexoCamera()->actualCamera;
        }
        if (!car && game->SpawnedVehicle()) {
            car = &game->SpawnedVehicle()->GetTransform();
            // Starting from the car's present place keeps the first measured movement from being a
            // jump from an unset position.
            _live.lastCarPos = car->Position();
            _live.hasLastCarPos = true;
        }
    }
    if (!coinUI && car && GameUIManager::Instance()) {
        coinUI = GoldCounter::Find();
    }
}

void ParticlesToCoin::OnLateFrame() {
    if (!cam || !car) {
        ResolveReferences();
    }
    if (!_live.system) {
        return;
    }
    // This has to run even when there are no particles, because it also updates the last car
    // position. Otherwise a new burst would be shifted by the whole distance driven since the
    // previous one.
    const Vec3 carMovement = CarMovement();
    // Every coin has its burst, but only a taken one has particles to pull; finding the target costs a projection.
    if (_live.system->Particles().empty()) {
        return;
    }
    const std::optional<Vec3> target = Target();
    for (Particle& particle : _live.system->Particles()) {
        particle.position += carMovement;
        if (target) {
            Pull(particle, *target);
        }
    }
}

Vec3 ParticlesToCoin::CarMovement() {
    if (!followCar || !car) {
        return math::Zero;
    }
    const Vec3 position = car->Position();
    const Vec3 moved = _live.hasLastCarPos ? position - _live.lastCarPos : math::Zero;
    _live.lastCarPos = position;
    _live.hasLastCarPos = true;
    return moved;
}

void ParticlesToCoin::Pull(Particle& particle, const Vec3& target) const {
    // The seed gives each particle a fixed share from 0 to 0.999, the same in every frame. Seed
    // 12345 gives 0.345, so with the defaults its pull starts at 1.1 + 0.35 * 0.345, about 1.22 s.
    const float g = static_cast<float>(particle.randomSeed % 1000) / 1000.0f;
    const float age = particle.startLifetime - particle.remainingLifetime;
    if (age < pullDelay + delayVariation * g) {
        return;
    }
    const Vec3 toTarget = target - particle.position;
    const float distance = glm::length(toTarget);
    if (distance < arriveDistance) {
        particle.remainingLifetime = 0.0f;
        return;
    }
    const Vec3 direction = distance > 1e-5f ? toTarget / distance : math::Zero;
    // With the defaults this runs from 15 to just under 35 m/s; a share of 0.345 gives 25 * 0.876
    // = 21.9 m/s.
    const float strength = pullStrength * (1.0f - strengthVariation + 2.0f * g * strengthVariation);
    // At 60 frames per second and a sharpness of 12, a fifth of the velocity difference is closed
    // per frame. The clamp keeps frames longer than 1/12 s from overshooting the wanted velocity.
    const float k = math::Clamp01(Time::Delta() * pullSharpness);
    particle.velocity += (direction * strength - particle.velocity) * k;
}

std::optional<Vec3> ParticlesToCoin::Target() const {
    // Only this target works without a camera. A mode whose object is missing falls through to the
    // screen corner.
    if (targetMode == TargetMode::Coin3D && coin3D) {
        return coin3D->Position();
    }
    if (!cam) {
        return std::nullopt;
    }
    if (targetMode == TargetMode::CoinUI_Overlay && coinUI) {
        return OnScreen(coinUI->ScreenRect().Center());
    }
    if (targetMode == TargetMode::CoinUI_Camera && coinUI) {
        // Canvases here have no camera of their own: the rendering camera projects the counter.
        return OnScreen(Vec2(cam->WorldToScreen(coinUI->GetTransform().Position())));
    }
    return cam->ViewportToWorld(Vec3(screenCorner, targetDepth));
}

Vec3 ParticlesToCoin::OnScreen(Vec2 screenPoint) const {
    return cam->ScreenToWorld(Vec3(screenPoint, targetDepth));
}

} // namespace tolvane
