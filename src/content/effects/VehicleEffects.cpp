/*
 * Fills the shared vehicle settings and the ground table with sounds, particle templates and skid
 * marks. `Register` installs loaders that read the plain asset, pass it through the matching
 * `AddTo` and return it, so whoever loads it gets it with the effects in place. The particle
 * templates are built in layers: `Billow` or `Sparkle` sets the common look, and the template's
 * own lines then override parts of it, so that order matters.
 */
#include "content/effects/VehicleEffects.h"

#include "content/cars/VehicleResources.h"
#include "content/effects/EffectMaterials.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/SoundMixer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "vehicles/physics/Vexo_GroundMaterials.h"
#include "vehicles/physics/Vexo_Settings.h"
#include "vehicles/physics/Vexo_Skidmarks.h"

namespace tolvane::VehicleEffects {
namespace {

using Template = std::shared_ptr<ObjectTemplate>;

// `tune` gets a newly added `ParticleSystem`, so whatever it leaves alone keeps the component's
// default.
template <class Tune>
Template Particles(const char* name, Tune tune) {
    return ObjectTemplate::Create(name, [&](SceneObject& root) { tune(root.AddComponent<ParticleSystem>()); });
}

/// Few and short-lived: large blended squares near the camera are the dearest thing to draw.
void Billow(ParticleSystem& cloud, const Color& color) {
    cloud.materials = {EffectMaterials::GroundSmoke()};
    cloud.drawDistance = 120.0f;
    // At 26 a second and at most 1.3 s of life, about 34 puffs are alive at once, so this cap does
    // not interrupt the stream.
    cloud.maxParticles = 40;
    cloud.emission.rate = 26.0f;
    cloud.shape = {.radius = 0.06f, .angle = 180.0f};
    cloud.startLifetime = {0.7f, 1.3f};
    cloud.startSpeed = {0.2f, 0.6f};
    cloud.startSize = {1.8f, 2.7f};
    // Kept to a small tilt, because the picture has an upright way: it is lit from above and its
    // lower part is empty.
    cloud.startRotation = {-18.0f, 18.0f};
    cloud.startSpin = {-12.0f, 12.0f};
    cloud.startColor = color;
    cloud.inheritVelocity = 0.7f;
    cloud.gravity = -0.22f;
    cloud.drag = 2.2f;
    cloud.sizeOverLife = Curve{{{0.0f, 0.25f}, {0.25f, 0.65f}, {1.0f, 1.0f}}};
    cloud.alphaOverLife = Curve{{{0.0f, 0.5f}, {0.1f, 1.0f}, {0.45f, 0.45f}, {1.0f, 0.0f}}};
}

Template TyreSmoke() {
    // The name is what the garage looks for to tint the smoke.
    return Particles("Vexo_WheelSlipAsphalt", [](ParticleSystem& smoke) { Billow(smoke, Color::Hex(0xF2F0EE, 0.5f)); });
}

// `size` is the largest starting size and the smallest is 0.65 of it, so 1.9 gives 1.235 to 1.9.
// Both this and the gravity replace what `Billow` has set, and must follow it; the weaker lift
// keeps dust lower than tyre smoke.
Template Dust(const char* name, const Color& color, float size) {
    return Particles(name, [&](ParticleSystem& dust) {
        Billow(dust, color);
        dust.startSize = {0.65f * size, size};
        dust.gravity = -0.12f;
    });
}

// Leaves the speed and the amount of sparks to its callers. The material draws at four times the
// particle's colour, so even the darker orange here comes out glaring.
void Sparkle(ParticleSystem& sparks) {
    sparks.materials = {EffectMaterials::Spark()};
    // Sparks wait until they are played; `RimSparks` turns this round for itself.
    sparks.playOnEnable = false;
    sparks.maxParticles = 80;
    sparks.shape = {.radius = 0.15f, .angle = 180.0f};
    sparks.startLifetime = {0.2f, 0.6f};
    sparks.startSize = {0.035f, 0.07f};
    sparks.startColor = {Color::Hex(0xFF5A10), Color::Hex(0xFFA83C)};
    sparks.inheritVelocity = 0.6f;
    sparks.gravity = 1.0f;
    sparks.drag = 1.5f;
    sparks.stretch = 0.035f;
    sparks.alphaOverLife = Curve{{{0.0f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}}};
}

Template ImpactSparks() {
    return Particles("Impact Sparks", [](ParticleSystem& sparks) {
        Sparkle(sparks);
        // One burst per play. A burst of 45 fits the cap of 80, but a second one while the first
        // is still alive finds room for only 35.
        sparks.looping = false;
        sparks.duration = 0.2f;
        sparks.emission.burst = 45;
        sparks.startSpeed = {3.0f, 10.0f};
    });
}

Template ScrapeSparks() {
    return Particles("Scrape Sparks", [](ParticleSystem& sparks) {
        Sparkle(sparks);
        // A short cycle with a small burst: while it loops, 3 sparks every 0.05 s make 60 a
        // second, a steady trickle for as long as the scrape lasts.
        sparks.duration = 0.05f;
        sparks.emission.burst = 3;
        sparks.startSpeed = {1.5f, 4.5f};
    });
}

Template RimSparks() {
    return Particles("Rim Sparks", [](ParticleSystem& sparks) {
        Sparkle(sparks);
        // Has to come after `Sparkle`, which switches it off. These sparks stream from the moment
        // the object is enabled, at most 40 * 0.6 = 24 alive at once.
        sparks.playOnEnable = true;
        sparks.emission.rate = 40.0f;
        sparks.startSpeed = {1.0f, 3.0f};
    });
}

Template Skidmarks(float darkness) {
    return ObjectTemplate::Create("Skidmarks", [darkness](SceneObject& root) {
        // The renderer starts with no mesh, only the material. Each call makes its own material,
        // so one surface's darkness does not touch another's.
        root.AddComponent<MeshRenderer>(nullptr, EffectMaterials::Skidmark(darkness)).shadows = Shadows::Off;
        root.AddComponent<Vexo_Skidmarks>();
    });
}

} // namespace

void AddTo(Vexo_Settings& settings) {
    settings.contactParticles = ImpactSparks();
    settings.scratchParticles = ScrapeSparks();
    settings.wheelDeflateParticles = RimSparks();

    settings.audioMixer = MixerGroup::Create("volume");
    settings.gearShiftingClips = sounds::Takes(SoundFamily::GearShift);
    settings.crashClips = sounds::Takes(SoundFamily::Crash);
    // Despite its singular name this takes a whole family, like the lists around it. It is the
    // blow-off sound; the bursting tyre goes to `wheelDeflateClip`.
    settings.blowoutClip = sounds::Takes(SoundFamily::BlowOff);
    settings.exhaustFlameClips = sounds::Takes(SoundFamily::ExhaustPop);
    settings.reversingClip = sounds::Clip(Sound::ReverseWhine);
    settings.windClip = sounds::Clip(Sound::Wind);
    settings.brakeClip = sounds::Clip(Sound::Brakes);
    settings.wheelDeflateClip = sounds::Clip(Sound::TyreBurst);
    settings.wheelInflateClip = sounds::Clip(Sound::TyreInflate);
    settings.wheelFlatClip = sounds::Clip(Sound::FlatTyre);
    settings.indicatorClip = sounds::Clip(Sound::Indicator);
    settings.bumpClip = sounds::Clip(Sound::Bump);
    settings.NOSClip = sounds::Clip(Sound::Nitro);
    settings.turboClip = sounds::Clip(Sound::Turbo);

    // These sources fall off from one metre, and the chase camera is five away.
    settings.maxGearShiftingSoundVolume = 1.0f;
    settings.maxWindSoundVolume = 1.0f;
    settings.maxBrakeSoundVolume = 0.6f;
}

void AddTo(Vexo_GroundMaterials& ground) {
    for (auto& surface : ground.frictions) {
        // The check allows a surface that has no material. Names are compared exactly, capitals
        // included, so "grass" would end up with the asphalt effects.
        const std::string name = surface.groundMaterial ? surface.groundMaterial->name : "";
        if (name == "Grass") {
            surface.groundSound = sounds::Clip(Sound::SkidGrass);
            surface.groundParticles = Dust("Grass Dust", Color::Hex(0xB5A574, 0.5f), 1.9f);
            surface.skidmark = Skidmarks(0.5f);
        } else if (name == "Dirt") {
            surface.groundSound = sounds::Clip(Sound::SkidDirt);
            surface.groundParticles = Dust("Dirt Dust", Color::Hex(0xC9A678, 0.55f), 2.7f);
            surface.skidmark = Skidmarks(0.45f);
        } else {
            // Also the fallback: a new kind of surface squeals, smokes and marks like asphalt
            // until it gets a branch of its own above.
            surface.groundSound = sounds::Clip(Sound::SkidAsphalt);
            surface.groundParticles = TyreSmoke();
            surface.skidmark = Skidmarks(0.9f);
        }
    }
}

void Register() {
    // The type of `asset` picks the `AddTo` overload, so one helper serves both loaders. It
    // changes the asset in place and hands back the same pointer.
    const auto withEffects = [](auto asset) {
        AddTo(*asset);
        return asset;
    };
    // Captured by copy, because `withEffects` is a local and the loader may run after `Register`
    // has returned.
    Resources::Register<Vexo_Settings>(Vexo_Settings::ResourcePath,
                                       [=] { return withEffects(VehicleResources::ReadSettings()); });
    Resources::Register<Vexo_GroundMaterials>(Vexo_GroundMaterials::ResourcePath,
                                              [=] { return withEffects(VehicleResources::ReadGroundTable()); });
}

} // namespace tolvane::VehicleEffects
