/*
 * Runs the pull on a small particle system of its own and checks where particles go, when they die
 * and when they stay put. AddBurst builds the system and leaves it in the fixture for Emit and the
 * assertions, so a second call makes them work on the newer burst. Frames are stepped by hand,
 * which makes it possible to look at a particle after one or two of them.
 */
#include "gameplay/scenery/ParticlesToCoin.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

/// A burst of particles in front of a camera, with no city around it.
class ParticlesToCoinTest : public EngineTest {
protected:
    ParticlesToCoin& AddBurst(bool withCamera, const std::function<void(ParticlesToCoin&)>& author = {}) {
        if (withCamera) {
            camera = SceneObject::Create("Camera").AddComponent<Camera>();
        }
        // The object starts inactive so that the camera and whatever the author callback sets are
        // in place before the components come alive.
        SceneObject& object = SceneObject::Create("Burst", false);
        object.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        system = object.AddComponent<ParticleSystem>();
        system->playOnEnable = false;
        // With no emission rate and no start speed, particles come only from explicit Emit calls,
        // and a velocity they gain comes from the pull.
        system->emission.rate = 0.0f;
        system->startLifetime = 10.0f;
        system->startSpeed = 0.0f;
        auto& pull = object.AddComponent<ParticlesToCoin>();
        pull.cam = camera;
        if (author) {
            author(pull);
        }
        object.SetActive(true);
        RunFrames();
        return pull;
    }

    /// Lets the particles age past their delay.
    void Emit(int count, float age) {
        system->Emit(count, math::Zero);
        // Ages every particle in the system, not just the new ones. With a lifetime of 10 and an
        // age of 2, 8 remain.
        for (Particle& particle : system->Particles()) {
            particle.remainingLifetime = particle.startLifetime - age;
        }
    }

    Ref<Camera> camera;
    Ref<ParticleSystem> system;
};

TEST_F(ParticlesToCoinTest, WithoutAGoldCounterParticlesFlyToTheCornerOfTheScreen) {
    const ParticlesToCoin& pull = AddBurst(true);
    // The point lies at 92% of the view's width and height, 5 units in front of the camera.
    const Vec3 corner = camera->ViewportToWorld({0.92f, 0.92f, 5.0f});
    ASSERT_TRUE(pull.Target());
    EXPECT_LT(glm::distance(*pull.Target(), corner), 1e-3f);

    Emit(1, 2.0f);
    RunFrames(30);
    ASSERT_EQ(system->ParticleCount(), 1);
    const Particle& particle = system->Particles()[0];
    EXPECT_LT(glm::distance(particle.position, corner), 4.0f) << "It heads for the corner.";
    // A positive dot product means that the velocity points towards the corner rather than away
    // from it.
    EXPECT_GT(glm::dot(particle.velocity, corner - particle.position), 0.0f);
}

TEST_F(ParticlesToCoinTest, AParticleDiesWithinReachOfTheTargetAndAYoungOneIsLeftAlone) {
    Ref<Transform> coin;
    AddBurst(true, [&](ParticlesToCoin& pull) {
        pull.targetMode = ParticlesToCoin::TargetMode::Coin3D;
        coin = SceneObject::Create("Coin").GetTransform();
        // Only 0.05 from where the burst emits, so the aged particle is within reach from the
        // start.
        coin->SetPosition({0.05f, 0.0f, 10.0f});
        pull.coin3D = coin;
    });
    Emit(1, 2.0f);
    // Added after the Emit helper, which would have aged this particle too.
    system->Emit(1, math::Zero); // just born
    RunFrames(2);                // the dead are cleared in the frame after
    ASSERT_EQ(system->ParticleCount(), 1);
    EXPECT_EQ(system->Particles()[0].velocity, math::Zero);
}

TEST_F(ParticlesToCoinTest, WithoutACameraTheParticlesAreLeftAlone) {
    AddBurst(false);
    Emit(3, 2.0f);
    RunFrames(10);
    EXPECT_EQ(system->ParticleCount(), 3);
    EXPECT_EQ(system->Particles()[0].velocity, math::Zero);
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

TEST_F(ParticlesToCoinTest, ParticlesMoveWithTheCarOnlyWhenTheyFollowIt) {
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        SceneObject& car = SceneObject::Create("Car");
        AddBurst(false, [&](ParticlesToCoin& pull) {
            pull.car = car.GetTransform();
            pull.followCar = follow;
            // The delay is longer than the particles' lifetime of 10, so the pull never sets in
            // and a change of position can only come from following the car.
            pull.pullDelay = 100.0f;
        });
        Emit(1, 0.0f);
        const Vec3 before = system->Particles()[0].position;
        car.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
        RunFrames();
        EXPECT_EQ(system->Particles()[0].position, before + (follow ? Vec3(0.0f, 0.0f, 3.0f) : math::Zero));
    }
}

} // namespace
} // namespace tolvane
