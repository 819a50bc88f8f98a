/*
 * Moves and ages particles on the CPU, spawns new ones by rate and burst, and builds quads from
 * them for a view. The updater calls Advance on the active systems, which first moves what lives
 * and then emits. While Drifts holds, frames only add to a debt of time, so whatever reads, draws
 * or adds particles calls CatchUp first. The earliest death is tracked to settle the debt in time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/View.h"
#include "engine/render/internal/Sprites.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"

namespace tolvane {

namespace {

constexpr float Gravity = 9.81f;
constexpr float LongestStride = 10.0f; // m in one frame; an object that moved further was put there

// A particle fades out as it grows from the first to the second share of its distance. One that fills the screen
// would hide the road and cost as much as the rest of the frame.
constexpr float FadingApparentSize = 0.55f;
constexpr float HiddenApparentSize = 0.95f;

float Draw(const FloatRange& range) {
    return Random::Shared().Range(range.min, range.max);
}

// Draws the cosine evenly rather than the angle, which spreads directions evenly over the cap of
// the sphere around +Z. An angle of 60 gives cosines from 1 down to 0.5; 180 reaches -1, the whole
// sphere.
Vec3 DirectionInCone(float angle) {
    Random& random = Random::Shared();
    const float along = math::Lerp(1.0f, std::cos(angle * math::DegToRad), random.Value());
    const float around = random.Range(0.0f, math::TwoPi);
    return {Vec2(std::cos(around), std::sin(around)) * std::sqrt(std::max(1.0f - along * along, 0.0f)), along};
}

// Runs from 0 at birth to 1 at death: with 0.5 s left of 2 s it gives 0.75.
float AgeShare(const Particle& particle) {
    return math::InverseLerp(particle.startLifetime, 0.0f, particle.remainingLifetime);
}

} // namespace

class ParticleSystem::Updater final : public System {
    void Run(Phase phase) override {
        if (phase == Phase::Animate) {
            std::ranges::for_each(ActiveSet<ParticleSystem>::All(), &ParticleSystem::Advance);
        }
    }
};

ParticleSystem::ParticleSystem() {
    materials = {SoftDiscMaterial(Blend::Alpha)};
    shadows = Shadows::Off;
}

void ParticleSystem::Play() {
    for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>()) {
        system->Start();
    }
}

void ParticleSystem::Start() {
    if (!_state.emitting) {
        _state.emitting = true;
        _state.burstDue = true;
        _state.time = 0.0f;
        _state.owed = 0.0f;
        _state.lastPosition.reset();
    }
}

void ParticleSystem::Stop(Ending ending) {
    for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>()) {
        system->_state.emitting = false;
        if (ending == Ending::Clear) {
            system->_state.particles.clear();
            system->_state.surveyDue = true;
        }
    }
}

void ParticleSystem::Emit(int count, std::optional<Vec3> velocity) {
    for (int i = std::min(count, maxParticles - ParticleCount()); i > 0; --i) {
        Spawn(velocity, 0.0f);
    }
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    System::Get<Updater>();
    ActiveSet<ParticleSystem>::Add(*this);
    if (playOnEnable) {
        Start();
    }
}

void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    ActiveSet<ParticleSystem>::Remove(*this);
    _state.emitting = false;
    _state.particles.clear();
    _state.unmovedFor = 0.0f;
    Survey();
}

void ParticleSystem::Advance() {
    const float deltaTime = unscaledTime ? Time::UnscaledDelta() : Time::Delta();
    // A stopped clock skips everything, which also keeps EmitOver from dividing by zero. Emission
    // comes after the move, so newborns are not moved again for the frame in which they appear.
    if (deltaTime > 0.0f) {
        if (Drifts()) {
            PutOff(deltaTime);
        } else {
            Move(deltaTime);
        }
        if (_state.emitting) {
            EmitOver(deltaTime);
        }
    }
}

bool ParticleSystem::Drifts() const {
    return drag == 0.0f && gravity == 0.0f && sizeOverLife.keys.empty() && !local;
}

void ParticleSystem::Move(float deltaTime) {
    // Time owed from drifting is paid before drag or gravity act, so a force switched on now does
    // not bend the path already covered.
    CatchUp();
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long frame from
    // reversing it.
    const float kept = std::max(0.0f, 1.0f - drag * deltaTime);
    for (Particle& particle : _state.particles) {
        particle.remainingLifetime -= deltaTime;
        particle.velocity = particle.velocity * kept + math::Down * (Gravity * gravity * deltaTime);
        particle.position += particle.velocity * deltaTime;
        particle.rotation += particle.spin * deltaTime;
    }
    Bury();
    if (Drifts()) {
        Survey();
    }
}

/// What `Move` does, owed: the same steps are taken when the particles catch up, or when the first of them dies.
void ParticleSystem::PutOff(float deltaTime) {
    _state.unmovedFor += deltaTime;
    if (_state.surveyDue) {
        Survey();
    }
    // With 0.5 s as the least stored lifetime and frames of 0.125 s, three frames only add to the
    // debt; the fourth settles it and removes the dead.
    if (_state.soonestEnd - _state.unmovedFor <= 0.0f) {
        CatchUp();
        Bury();
        Survey();
    }
}

void ParticleSystem::CatchUp() const {
    const float owed = _state.unmovedFor;
    if (owed == 0.0f) {
        return;
    }
    for (Particle& particle : _state.particles) {
        particle.remainingLifetime -= owed;
        particle.position += particle.velocity * owed;
        particle.rotation += particle.spin * owed;
    }
    // Lowered along with the lifetimes it summarises, so the time until the next death is
    // unchanged and no new scan is needed.
    _state.soonestEnd -= owed;
    _state.unmovedFor = 0.0f;
}

void ParticleSystem::Survey() const {
    _state.soonestEnd = math::Infinity;
    for (const Particle& particle : _state.particles) {
        _state.soonestEnd = std::min(_state.soonestEnd, particle.remainingLifetime);
    }
    _state.surveyDue = false;
}

void ParticleSystem::Bury() {
    std::erase_if(_state.particles, [](const Particle& particle) { return particle.remainingLifetime <= 0.0f; });
}

std::span<Particle> ParticleSystem::Particles() {
    CatchUp();
    // The caller may alter lifetimes through the span, so the least one is measured again before
    // PutOff relies on it. The span views the vector itself: spawning or burying can invalidate
    // it.
    _state.surveyDue = true;
    return _state.particles;
}

void ParticleSystem::EmitOver(float deltaTime) {
    if (emission.enabled) {
        const Vec3 position = GetTransform().Position();
        const Vec3 stride = position - _state.lastPosition.value_or(position);
        _state.velocity = glm::length(stride) < LongestStride ? stride / deltaTime : math::Zero;
        _state.lastPosition = position;

        Emit(_state.burstDue ? emission.burst : 0);
        _state.owed += std::max(emission.rate, 0.0f) * deltaTime;
        // At 10 a second, a 0.25 s frame owes 2.5: two are spawned and 0.5 carries over, so the
        // next such frame spawns three. Whole particles that find no room under maxParticles are
        // dropped, not saved up.
        const int count = std::min(math::FloorToInt(_state.owed), maxParticles - ParticleCount());
        _state.owed -= std::floor(_state.owed);
        // Spread over the frame, or a fast car would leave its smoke in clumps.
        for (int i = 0; i < count; ++i) {
            Spawn(std::nullopt, deltaTime * static_cast<float>(i) / static_cast<float>(count));
        }
    } else {
        // Otherwise the first stride after emission is enabled again would span all the movement
        // in between.
        _state.lastPosition.reset();
    }

    _state.time += deltaTime;
    _state.burstDue = _state.time >= duration;
    if (_state.burstDue) {
        _state.time = 0.0f;
        _state.emitting = looping;
    }
}

void ParticleSystem::Spawn(std::optional<Vec3> velocity, float age) {
    // The debt must be cleared before the newcomer joins, or it would later be aged and moved for
    // time before its birth.
    CatchUp();
    Random& random = Random::Shared();
    const Pose origin = local ? Pose() : GetTransform().GetPose();
    const Vec3 ownVelocity = local ? math::Zero : _state.velocity;

    Particle& particle = _state.particles.emplace_back();
    if (velocity) {
        particle.velocity = local ? GetTransform().InverseTransformDirection(*velocity) : *velocity;
    } else {
        const Vec3 direction = origin.rotation * DirectionInCone(shape.angle);
        particle.velocity = direction * Draw(startSpeed) + ownVelocity * inheritVelocity;
    }
    // A particle born age seconds ago started ownVelocity * age further back and has since flown
    // velocity * age, which leaves the difference of the two. Its lifetime is not shortened by
    // that age.
    particle.position =
        origin.position + random.InsideUnitSphere() * shape.radius + (particle.velocity - ownVelocity) * age;
    particle.startLifetime = particle.remainingLifetime = Draw(startLifetime);
    particle.size = Draw(startSize);
    particle.rotation = Draw(startRotation);
    particle.spin = Draw(startSpin);
    const bool single = startColor.mode == ColorRange::Mode::Single;
    particle.color = single ? startColor.max : math::Lerp(startColor.min, startColor.max, random.Value());
    particle.randomSeed = static_cast<std::uint32_t>(random.Next());
    _state.soonestEnd = std::min(_state.soonestEnd, particle.remainingLifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.size * (sizeOverLife.keys.empty() ? 1.0f : sizeOverLife.Evaluate(AgeShare(particle)));
}

float ParticleSystem::AlphaOf(const Particle& particle) const {
    const float age = AgeShare(particle);
    // Without keys the factor starts at 0.3, peaks at about 0.94 some 6% into life, then falls in
    // step with age: 0.5 at half-life.
    const float fade =
        alphaOverLife.keys.empty() ? std::min(0.3f + age * 10.0f, 1.0f - age) : alphaOverLife.Evaluate(age);
    return particle.color.a * fade;
}

Bounds ParticleSystem::WorldBounds() const {
    CatchUp();
    Bounds bounds;
    for (const Particle& particle : _state.particles) {
        // A full size on every side is more than the half diagonal of a turned square, about 0.71
        // of its size, and leaves room for a streak in any direction.
        const float reach = SizeOf(particle) + glm::length(particle.velocity) * stretch;
        bounds.Include({particle.position - reach, particle.position + reach});
    }
    return local && !bounds.IsEmpty() ? bounds.Transformed(GetTransform().GetPose().Matrix()) : bounds;
}

Drawable::Geometry ParticleSystem::GeometryFor(const View& view) {
    CatchUp();
    const Pose space = local ? GetTransform().GetPose() : Pose();
    const Vec3 right = view.EyePose().Right();
    const Vec3 up = view.EyePose().Up();

    // One mesh is reused by every call, so the geometry returned for one view is overwritten by
    // the next.
    _state.quads.Clear();
    for (const Particle& particle : _state.particles) {
        const Vec3 center = space.TransformPoint(particle.position);
        const Vec3 fromEye = center - view.Eye();
        const float size = SizeOf(particle);
        const float apparentSize = size / std::max(glm::length(fromEye), 0.01f);
        const float alpha = AlphaOf(particle) * math::InverseLerp(HiddenApparentSize, FadingApparentSize, apparentSize);
        if (alpha < 0.01f || particle.remainingLifetime <= 0.0f) {
            continue;
        }

        const Color32 color = particle.color.WithAlpha(alpha);
        const Vec3 streak = space.rotation * particle.velocity * stretch;
        // Without stretch or velocity, or when flying straight along the line of sight, the cross
        // product vanishes and the plain square below is used. Otherwise the streak gains one size
        // in length: 1 m at size 0.2 becomes 1.2 m.
        if (const Vec3 across = math::Normalized(glm::cross(streak, fromEye)); across != math::Zero) {
            AddSprite(_state.quads, center, across * (0.5f * size), 0.5f * (streak + math::Normalized(streak) * size),
                      color);
        } else {
            const float cosine = std::cos(particle.rotation * math::DegToRad) * 0.5f * size;
            const float sine = std::sin(particle.rotation * math::DegToRad) * 0.5f * size;
            AddSprite(_state.quads, center, right * cosine + up * sine, up * cosine - right * sine, color);
        }
    }
    return {&_state.quads};
}

} // namespace tolvane
