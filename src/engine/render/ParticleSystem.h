#pragma once

#include "engine/math/Curve.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <span>

namespace tolvane {

/// Each particle draws its own value from between the two. A single number converts by itself.
struct FloatRange {
    FloatRange(float value = 0.0f) : min(value), max(value) {}
    FloatRange(float low, float high) : min(low), max(high) {}

    float min;
    float max;

    bool operator==(const FloatRange&) const = default;
};

/// One colour, which is kept in `max`, or two that each particle draws its own from.
struct ColorRange {
    enum class Mode { Single, TwoColors };

    ColorRange(const Color& color = Color::White) : mode(Mode::Single), min(color), max(color) {}
    ColorRange(const Color& low, const Color& high) : mode(Mode::TwoColors), min(low), max(high) {}

    Mode mode;
    Color min;
    Color max;

    bool operator==(const ColorRange&) const = default;
};

struct Particle {
    Vec3 position; // in the world, unless the system is `local`
    Vec3 velocity;
    float startLifetime = 0.0f;     // s
    float remainingLifetime = 0.0f; // s; at 0 it dies
    float size = 1.0f;              // m, before `sizeOverLife`
    float rotation = 0.0f;          // degrees
    float spin = 0.0f;              // degrees a second
    Color color;
    std::uint32_t randomSeed = 0;
};

/// Smoke, sparks and bursts: squares that face the camera, thrown along the object's +Z. They are moved on the CPU,
/// after every OnFrame and before every OnLateFrame. Without a material they are soft blended discs.
class ParticleSystem final : public Drawable {
public:
    struct Emission {
        bool enabled = true;
        float rate = 10.0f; // a second
        int burst = 0;      // at once, each time that playing starts or loops
    };

    /// Particles start inside a ball and leave within a cone.
    struct Shape {
        float radius = 0.0f; // m
        float angle = 25.0f; // degrees from the axis; 180 is all around
    };

    ParticleSystem();

    bool playOnEnable = true;
    bool looping = true;
    float duration = 1.0f; // s
    bool unscaledTime = false;
    /// Particles move with the object, as a flame does, and are not left behind.
    bool local = false;
    int maxParticles = 200;
    Emission emission;
    Shape shape;

    FloatRange startLifetime = 1.0f; // s
    FloatRange startSpeed = 1.0f;    // m/s
    FloatRange startSize = 1.0f;     // m
    FloatRange startRotation = {0.0f, 360.0f};
    FloatRange startSpin = 0.0f; // degrees a second
    ColorRange startColor;
    float inheritVelocity = 0.0f; // share of the object's own velocity

    float gravity = 0.0f; // share of the world's; below 0 they rise
    float drag = 0.0f;    // 1/s
    /// Factors over a particle's life, 0..1. Without keys the size stays, and the alpha fades in quickly and out
    /// slowly.
    Curve sizeOverLife;
    Curve alphaOverLife;
    /// Above 0, a particle is drawn as a streak over the way that it goes in so many seconds.
    float stretch = 0.0f;

    enum class Ending { LetLive, Clear };

    /// Play and Stop also reach the systems on the objects below. Play does nothing to a system that is emitting.
    void Play();
    void Stop(Ending ending = Ending::LetLive);
    /// True from Play until it has stopped emitting and its last particle has died.
    bool IsPlaying() const { return _state.emitting || !_state.particles.empty(); }

    /// Whether or not it is playing. A given velocity replaces the cone's.
    void Emit(int count, std::optional<Vec3> velocity = std::nullopt);
    /// The live particles, to read and to change.
    std::span<Particle> Particles();
    int ParticleCount() const { return static_cast<int>(_state.particles.size()); }

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const View& view) override;

private:
    class Updater;

    struct State {
        std::vector<Particle> particles;
        bool emitting = false;
        bool burstDue = false;
        float time = 0.0f;
        float owed = 0.0f; // the fraction of a particle carried to the next frame
        std::optional<Vec3> lastPosition;
        Vec3 velocity;
        Mesh quads;
        // Particles that only drift are neither moved nor aged from frame to frame, but when one of them dies, one
        // is born or something reads or draws them: then they catch up by the time that they are owed, in one step.
        float unmovedFor = 0.0f;           // s
        float soonestEnd = math::Infinity; // s, the least lifetime left of them, as stored
        bool surveyDue = false;            // they may have been changed from outside
    };

    void OnEnable() override;
    void OnDisable() override;

    void Advance();
    void Start();
    /// Neither slowed, pulled nor grown: where a particle is follows from its velocity and its age alone.
    bool Drifts() const;
    void Move(float deltaTime);
    void PutOff(float deltaTime);
    void CatchUp() const;
    void Survey() const;
    void Bury();
    void EmitOver(float deltaTime);
    void Spawn(std::optional<Vec3> velocity, float age);
    float SizeOf(const Particle& particle) const;
    float AlphaOf(const Particle& particle) const;

    mutable Transient<State> _state; // caught up by what reads it
};

} // namespace tolvane
