/*
 * Checks what a car shows and sounds like: engine mix, lamps, exhaust, skid marks, dashboard,
 * replay, and a prop it knocks away. Where exact values are expected, the car is frozen or handed
 * to an external controller and its fields are written directly; the driven tests hold keys and
 * mostly accept ranges. Frames have to run between a write and the check, because the components
 * pick up the car's state as time passes.
 */
#include "EquippedCarTest.h"

#include "engine/audio/SoundSource.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/Listening.h"
#include "vehicles/physics/Vexo_DashboardInputs.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_Prop.h"
#include "vehicles/physics/Vexo_Recorder.h"
#include "vehicles/physics/Vexo_Skidmarks.h"
#include "vehicles/physics/Vexo_SkidmarksManager.h"

namespace tolvane {
namespace {

using LightType = Vexo_Light::LightType;

class CarFeedbackTest : public EquippedCarTest {
protected:
    /// `side` is -1 for the left one.
    Vexo_Light& Lamp(LightType type, float side = 1.0f) const {
        // The car must carry such a lamp, as the search result is dereferenced at once.
        // Multiplying by side makes the wanted side positive: x = -0.6 with side -1 gives 0.6. A
        // lamp at exactly 0 matches neither side.
        return **std::ranges::find_if(car->AllLights(), [&](const Ref<Vexo_Light>& lamp) {
            return lamp->lightType == type && lamp->GetTransform().LocalPosition().x * side > 0.0f;
        });
    }
    float Brightness(LightType type, float side = 1.0f) const { return Lamp(type, side).LightSource().intensity; }

    static const Mesh& Marks(int surface) {
        return *Vexo_SkidmarksManager::Instance()->skidmarks[surface]->Object().GetComponent<MeshRenderer>()->mesh;
    }
};

TEST_F(CarFeedbackTest, TheEngineMixFollowsRevsAndThrottle) {
    struct Row {
        float revs, low, medium, high;
    };
    // These three settings keep the throttle and revs written below in place while the frame runs.
    car->externalController = true;
    car->Rigid().SetKinematic(true);
    car->automaticGear = false;
    for (const Row row : {Row{0.1f, 0.2f, 0.0f, 0.0f}, {0.4f, 0.8f, 0.7f, 0.0f}, {0.8f, 0.4f, 0.6f, 0.6f}}) {
        car->throttleInput = 0.75f;
        car->OverrideRPM(row.revs * car->maxEngineRPM);
        RunFrames();
        const float full = car->maxEngineSoundVolume;
        EXPECT_NEAR(car->engineSoundLow->volume, full * row.low * 0.75f, 1e-4f);
        // Sounds for an open throttle scale with the pedal, 0.75, and this one with the rest,
        // 0.25. At 0.4 revs that makes 0.7 * 0.25 = 0.175 of full volume.
        EXPECT_NEAR(car->engineSoundMedOff->volume, full * row.medium * 0.25f, 1e-4f);
        EXPECT_NEAR(car->engineSoundHigh->volume, full * row.high * 0.75f, 1e-4f);
        EXPECT_NEAR(car->engineSoundIdle->volume, car->idleEngineSoundVolume * (1.0f - row.revs), 1e-4f);
        EXPECT_NEAR(car->engineSoundHighOff->pitch,
                    math::Lerp(car->minEngineSoundPitch, car->maxEngineSoundPitch, row.revs), 1e-4f);
    }
}

TEST_F(CarFeedbackTest, TheCarIsHeardIdlingLouderUnderPowerAndNotWhenStopped) {
    ASSERT_TRUE(SoundOutput::OpenRecording());
    RunFor(0.5);
    const double idle = Recording().Level();
    EXPECT_GT(idle, 0.02);

    car->KillEngine();
    RunFor(0.2);
    // Drops what was recorded while the engine died away, so that the silence is measured on the
    // next 0.2 s alone.
    SoundOutput::TakeRecording();
    RunFor(0.2);
    EXPECT_LT(Recording().Level(), 0.002);

    car->StartEngine(true);
    Hold("W", 4.0);
    // Kept in a variable so that the level and the peak are judged on the same samples.
    const Recording driving;
    EXPECT_GT(driving.Level(), 1.5 * idle);
    EXPECT_LT(std::ranges::max(driving.samples), 1.0f);
}

TEST_F(CarFeedbackTest, LampsFollowTheCarsFieldsWithoutItsController) {
    Freeze();
    car->brakeInput = 0.1f;
    car->direction = -1;
    car->lowBeamHeadLightsOn = true;
    // Breaking just the left lamp shows that the fault stays on its side: the right one still dips
    // by 10 degrees.
    Lamp(LightType::HeadLight, -1.0f).broken = true;
    RunFor(0.5);
    EXPECT_NEAR(Brightness(LightType::BrakeLight), 1.0f, 0.01f);
    EXPECT_GT(parts.lamps.reverse->SharedMaterial()->GetColor("_EmissionColor")->r, 1.0f);
    EXPECT_NEAR(Lamp(LightType::HeadLight).GetTransform().LocalEulerAngles().x, 10.0f, 0.01f);
    EXPECT_EQ(Brightness(LightType::HeadLight, -1.0f), 0.0f);

    // Just under the limit of 0.1 the lamp falls back to a quarter instead of going dark, as the
    // low beams are still on.
    car->brakeInput = 0.09f;
    car->direction = 1;
    car->highBeamHeadLightsOn = true;
    RunFor(0.5);
    EXPECT_NEAR(Brightness(LightType::BrakeLight), 0.25f, 0.01f);
    EXPECT_EQ(parts.lamps.reverse->SharedMaterial()->GetColor("_EmissionColor"), Color::Clear);
    EXPECT_EQ(Lamp(LightType::HeadLight).LightSource().range, 100.0f);
}

TEST_F(CarFeedbackTest, OneSideBlinksAndTicksOnceASecond) {
    Hold("Q", 0.1);
    const SoundSource& tick = *Lamp(LightType::Indicator).indicatorSound;
    // Both sides share one sound source, so watching it through one lamp counts the ticks of the
    // whole car.
    EXPECT_EQ(Lamp(LightType::Indicator, -1.0f).indicatorSound, &tick);
    int litFrames = 0;
    int ticks = 0;
    for (int frame = 0; frame < 183; ++frame) {
        const bool wasTicking = tick.IsPlaying();
        RunFrames();
        // Counts starts, not playing frames: a tick that sounds through five frames adds one.
        ticks += tick.IsPlaying() && !wasTicking ? 1 : 0;
        litFrames += Brightness(LightType::Indicator, -1.0f) > 0.0f ? 1 : 0;
        ASSERT_EQ(Brightness(LightType::Indicator), 0.0f);
    }
    // Three ticks in 183 frames are 61 frames apiece, and the lamp is lit for about half of them.
    EXPECT_NEAR(litFrames, 90, 6);
    EXPECT_EQ(ticks, 3);
    // With one shared material, the glow of the blinking side would show on the other side as
    // well.
    EXPECT_NE(parts.lamps.leftIndicators->SharedMaterial(), parts.lamps.rightIndicators->SharedMaterial());
}

TEST_F(CarFeedbackTest, TheExhaustBackfiresBrieflyOnALiftAndBurnsBlueOnNitro) {
    Vexo_Exhaust& exhaust = *car->Object().GetComponentInChildren<Vexo_Exhaust>();
    EXPECT_GT(exhaust.particle->ParticleCount(), 0);
    Freeze();
    car->speed = 80.0f;
    // Each call carries on from the state that the previous one left, so the order of the checks
    // below matters.
    const auto burnsAfter = [&](float rpm, float throttle, double seconds) {
        car->engineRPM = rpm;
        car->throttleInput = throttle;
        RunFor(seconds);
        return exhaust.flame->emission.enabled;
    };
    EXPECT_FALSE(burnsAfter(5200.0f, 1.0f, 0.1));
    // With the throttle closed, 5600 revs are too many for a backfire while 5500 still give one.
    // By the last call, 0.4 s later at 5200, it has burnt out.
    EXPECT_FALSE(burnsAfter(5600.0f, 0.0f, 0.1));
    EXPECT_TRUE(burnsAfter(5500.0f, 0.0f, 0.2));
    EXPECT_TRUE(exhaust.flameSource->IsPlaying());
    EXPECT_FALSE(burnsAfter(5200.0f, 0.0f, 0.4));
    EXPECT_FALSE(exhaust.particle->emission.enabled);

    exhaust.nitroActive = true;
    // Nitro burns on for a full second at revs and throttle where nothing else here lights the
    // flame. That second also provides the live particle that front() needs.
    EXPECT_TRUE(burnsAfter(3000.0f, 0.0f, 1.0));
    EXPECT_EQ(exhaust.flame->Particles().front().color, exhaust.boostFlameColor);
}

TEST_F(CarFeedbackTest, TheExhaustShowsTheThrottleThatTheEngineGetsNotThePedal) {
    Vexo_Exhaust& exhaust = *car->Object().GetComponentInChildren<Vexo_Exhaust>();
    Freeze();
    car->speed = 10.0f;
    car->engineRPM = 5200.0f;
    car->throttleInput = 1.0f; // the pedal is down all along
    car->throttleCap = 0.0f;   // and a worn engine misfires
    RunFor(0.2);
    EXPECT_TRUE(exhaust.flame->emission.enabled) << "a misfire backfires";
    EXPECT_EQ(exhaust.particle->emission.rate, exhaust.minEmission) << "and smokes as at idle";

    car->throttleCap = 0.5f;
    RunFor(0.2);
    EXPECT_FALSE(exhaust.flame->emission.enabled);
    // Half the throttle is already enough for the full smoke rate.
    EXPECT_EQ(exhaust.particle->emission.rate, exhaust.maxEmission);
}

TEST_F(CarFeedbackTest, SkidMarksFormStripsInARing) {
    Vexo_SkidmarksManager& manager = *Vexo_SkidmarksManager::Instance();
    int last = -1;
    const auto mark = [&](float z, int surface = 0) {
        // Every result becomes the predecessor of the next mark, so a returned -1 makes the
        // following mark start a new strip.
        return last = manager.AddSkidMark({5.0f, 0.0f, z}, math::Up, 2.0f, 0.3f, last, surface);
    };
    for (const float z : {1.0f, 2.0f, 3.0f}) {
        mark(z);
    }
    // The marks at 1, 2 and 3 got the indices 0, 1 and 2. One only 0.3 further on adds nothing and
    // returns the last index again.
    EXPECT_EQ(mark(3.3f), 2) << "too near to be a section";
    mark(14.0f);
    RunFrames();
    // Three sections make two quads, hence four triangles; the mark at 14 stands alone and adds
    // none.
    EXPECT_EQ(Marks(0).TriangleCount(), 4) << "nothing spans the leap";
    EXPECT_NEAR(Marks(0).LocalBounds().Size().x, 0.3f, 1e-4f);
    // An index from surface 0 is not carried over to another surface, and a surface out of range
    // is refused in the same way.
    EXPECT_EQ(mark(15.0f, 1), -1);
    EXPECT_EQ(mark(15.0f, 99), -1);

    for (int z = 20; z < 1520; ++z) {
        mark(static_cast<float>(z));
    }
    RunFrames();
    // 1500 chained marks would make 1499 quads, but the ring keeps 1022. The far end at 1519 shows
    // that the oldest were given up, not the newest.
    EXPECT_EQ(Marks(0).TriangleCount(), 2 * 1022);
    EXPECT_EQ(Marks(0).LocalBounds().max.z, 1519.0f);
    manager.CleanSkidmarks();
    RunFrames();
    EXPECT_EQ(Marks(0).TriangleCount(), 0);
}

TEST_F(CarFeedbackTest, AHandbrakeStopLeavesMarksAndTheDashboardShowsIt) {
    const auto& dashboard = SceneObject::Create("Dashboard").AddComponent<Vexo_DashboardInputs>();
    Hold("W", 4.0);
    // Clears whatever the start left behind, so that the count covers the handbrake stop alone.
    Vexo_SkidmarksManager::Instance()->CleanSkidmarks();
    Hold("Space", 1.0);
    EXPECT_GT(Marks(0).TriangleCount(), 20);
    EXPECT_TRUE(dashboard.Park);
    EXPECT_NEAR(dashboard.KMH, car->speed, 1.0f);

    // Taken out of the player's hands, as for an event's countdown, the car still shows what it does.
    Hold("W", 3.0);
    car->canControl = false;
    RunFor(1.5);
    EXPECT_NEAR(dashboard.KMH, car->speed, 1.0f);
}

TEST_F(CarFeedbackTest, AReplayRetracesTheDriveAndGivesTheCarBack) {
    auto& recorder = SceneObject::Create("Recorder").AddComponent<Vexo_Recorder>();
    recorder.SetCarController(car.Get());
    recorder.Play();
    EXPECT_FALSE(car->externalController) << "there is no clip yet";

    // Three seconds of driving outlast 100 frames, so the recording fills up and closes without
    // being stopped.
    recorder.maxRecordingFrames = 100;
    recorder.Record();
    Hold("W", 3.0);
    ASSERT_TRUE(recorder.recordedClip);
    EXPECT_THAT(recorder.recordedClip->recordName, testing::MatchesRegex("Recording_[0-9]{8}_[0-9]{6}"));
    ASSERT_EQ(recorder.recordedClip->frames.size(), 100u);

    recorder.Play();
    RunFor(0.1);
    EXPECT_LT(glm::distance(car->Rigid().Position(), Start), 0.5f);
    // The clip lasts about 2 s: the replay still holds the car at 1.95 s and has let go by 2.05 s.
    RunFor(1.85);
    EXPECT_TRUE(car->externalController);
    RunFor(0.1);
    EXPECT_FALSE(car->externalController);
    EXPECT_LT(glm::distance(car->Rigid().Position(), recorder.recordedClip->frames.back().pose.position), 1.5f);
}

TEST_F(CarFeedbackTest, APropSleepsUntilItIsHitAndIsClearedAwayAfterwards) {
    const Ref<SceneObject> crate = AddBlock(Start + Vec3(0.0f, 0.6f, 8.0f), math::One);
    crate->AddComponent<RigidBody>().mass = 40.0f;
    crate->AddComponent<Vexo_Prop>().Reset();
    RunFor(1.0);
    // The exact match is deliberate: a body that was awake for a second would have sunk or settled
    // by some fraction.
    EXPECT_EQ(crate->GetTransform().Position().y, 0.6f);
    EXPECT_EQ(crate->Layer(), GameLayers::Prop);

    car->Rigid().SetVelocity(math::Forward * 12.0f);
    // At 12 m/s the 8 m to the crate take well under a second. It must outlast the hit by a good
    // two seconds and be gone a second later.
    RunFor(3.0);
    EXPECT_TRUE(crate);
    RunFor(1.0);
    EXPECT_FALSE(crate);
}

} // namespace
} // namespace tolvane
