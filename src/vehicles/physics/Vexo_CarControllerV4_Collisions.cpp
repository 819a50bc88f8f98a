/*
 * Turns the physics engine's collision callbacks into damage, a crash sound and sparks.
 * OnCollisionEnter handles the hit itself, OnCollisionStay the sliding that follows, and
 * OnCollisionExit ends the scratch sparks. Hits and scratches draw on two separate lists of
 * particle systems, which CreateSparks fills on first use and Spark then reuses, so later contacts
 * add no new systems.
 */
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

namespace {

constexpr float SlowestCrash = 5.0f;   // m/s
constexpr float SlowestScratch = 2.0f; // m/s

void Spark(ParticleSystem& sparks, const Vec3& point, float rate) {
    sparks.GetTransform().SetPosition(point);
    sparks.emission.rate = rate;
    sparks.emission.enabled = true;
    sparks.Play();
}

} // namespace

void Vexo_CarControllerV4::OnCollisionEnter(const Collision& collision) {
    if (collision.contacts.empty() || glm::length(collision.relativeVelocity) < SlowestCrash) {
        return;
    }
    // Sent before the layer filter, so listeners also hear of hits on layers that cause no damage,
    // sound or sparks here.
    if (Vexo_SceneManager::Exist() && VexoSceneManager()->activePlayerVehicle == this) {
        Vexo_Events::OnVexoPlayerCollision(*this, collision);
    }
    if (!Layers::Contains(damage.damageFilter, collision.collider->Object().Layer())) {
        return;
    }
    if (useDamage) {
        if (!damage.carController) {
            damage.Initialize(*this);
        }
        damage.OnCollision(collision);
    }

    const float impulse = glm::length(collision.impulse);
    if (useCollisionAudio) {
        // The volume grows with the impulse: with a maximum of 1, an impulse of 5000 plays at 0.5,
        // and from 10000 on at 1.
        crashSound = PlayOnce(Object(), {.audioName = "Crash Sound AudioSource",
                                         .minDistance = 5.0f,
                                         .maxDistance = 20.0f,
                                         .volume = math::Clamp01(Settings().maxCrashSoundVolume * impulse / 10000.0f),
                                         .clip = RandomClip(Settings().crashClips)});
    }
    if (useCollisionParticles) {
        CreateSparks(contactSparkeList, Settings().contactParticles.get());
        // With all systems busy, or none made for lack of a template, the hit goes without sparks.
        const auto idle = std::ranges::find_if_not(contactSparkeList, &ParticleSystem::IsPlaying);
        if (idle != contactSparkeList.end()) {
            Spark(**idle, collision.contacts.front().point, impulse / 500.0f);
        }
    }
}

void Vexo_CarControllerV4::OnCollisionStay(const Collision& collision) {
    const float slidingSpeed = glm::length(collision.relativeVelocity);
    if (collision.contacts.empty() || slidingSpeed < SlowestScratch) {
        for (const Ref<ParticleSystem>& sparks : scratchSparkeList) {
            sparks->emission.enabled = false;
        }
        return;
    }
    if (!useCollisionParticles || !Layers::Contains(damage.damageFilter, collision.collider->Object().Layer())) {
        return;
    }
    CreateSparks(scratchSparkeList, Settings().scratchParticles.get());
    // Each contact is paired with the system of the same index. Contacts beyond the list's size
    // get no sparks, and a system still playing keeps its place and rate.
    for (std::size_t i = 0; i < std::min(collision.contacts.size(), scratchSparkeList.size()); ++i) {
        if (!scratchSparkeList[i]->IsPlaying()) {
            Spark(*scratchSparkeList[i], collision.contacts[i].point, slidingSpeed);
        }
    }
}

void Vexo_CarControllerV4::OnCollisionExit(const Collision&) {
    for (const Ref<ParticleSystem>& sparks : scratchSparkeList) {
        sparks->emission.enabled = false;
        sparks->Stop();
    }
}

/// Fills an empty list with idle copies.
void Vexo_CarControllerV4::CreateSparks(std::vector<Ref<ParticleSystem>>& sparks, const ObjectTemplate* source) const {
    // A list is filled once, so a later change to maximumContactSparkle doesn't resize it.
    if (!sparks.empty() || !source) {
        return;
    }
    for (int i = 0; i < maximumContactSparkle; ++i) {
        auto& copy = source->Instantiate<ParticleSystem>({.parent = allContactParticles.Get()});
        // Left silent and stopped, since the collision handlers only pick systems that aren't
        // playing; Spark turns emission back on.
        copy.emission.enabled = false;
        copy.Stop(ParticleSystem::Ending::Clear);
        sparks.emplace_back(copy);
    }
}

} // namespace tolvane
