/*
 * Puts the brake lamp and caliper behaviours on an equipped car and checks what they do to its
 * renderers and transforms. The lamp test freezes the car, writes its brake field directly and
 * reads the enabled flags and flare properties after some frames. The caliper test drives with
 * keys instead and compares each caliper with a rotation rebuilt from its wheel's own angles.
 */
#include "EquippedCarTest.h"

#include "content/characters/CharacterTemplates.h"
#include "engine/physics/CastWheel.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/behaviours/BrakeDiscBehaviour.h"
#include "vehicles/behaviours/BrakeLightBehaviour.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

/// The player's car with the game's brake lamps and calipers on it.
class BrakeVisualsTest : public EquippedCarTest {
protected:
    BrakeVisualsTest() {
        SceneObject& root = car->Object();
        root.SetActive(false);
        AddBrakeVisuals(root, parts);
        lamps = root.GetComponent<BrakeLightBehaviour>();
        calipers = root.GetComponent<BrakeDiscBehaviour>();
        root.SetActive(true);
        RunFor(0.5);
    }

    float FlareAlpha() const { return parts.lamps.tailFlares->Properties().GetColor("_BaseColor").value_or(Color()).a; }
    // An unset property reads as 0, which fails the checks for 1 and 4 below.
    float FlareIntensity() const {
        return parts.lamps.tailFlares->Properties().GetFloat("_BaseColorRGBIntensity").value_or(0.0f);
    }

    Ref<BrakeLightBehaviour> lamps;
    Ref<BrakeDiscBehaviour> calipers;
};

TEST_F(BrakeVisualsTest, TheBrakeLampsLightFromATenthOfTheBrakeAndTheirHalosFadeUp) {
    Freeze();
    EXPECT_FALSE(parts.lamps.brake->IsEnabled());
    EXPECT_TRUE(parts.lamps.running->IsEnabled());
    EXPECT_NEAR(FlareAlpha(), 0.4f, 1e-3f);
    EXPECT_NEAR(FlareIntensity(), 1.0f, 1e-3f);

    // 0.099 must leave the lamp dark and 0.1 must light it, so the limit itself counts as braking.
    car->brakeInput = 0.099f;
    RunFrames(1);
    EXPECT_FALSE(lamps->DebugIsBraking());
    car->brakeInput = 0.1f;
    RunFrames(1);
    EXPECT_TRUE(parts.lamps.brake->IsEnabled());
    EXPECT_FALSE(parts.lamps.running->IsEnabled()); // the brighter lamp takes its place
    RunFor(0.1);
    // The halo climbs from 1 to 4 gradually: still short after 0.1 s, there 0.15 s later.
    EXPECT_LT(FlareIntensity(), 4.0f);
    RunFor(0.15);
    EXPECT_NEAR(FlareIntensity(), 4.0f, 1e-3f);
    EXPECT_NEAR(FlareAlpha(), 1.0f, 1e-3f);

    // Without daytime lamps the halos go out altogether once the brake is let go.
    car->brakeInput = 0.0f;
    lamps->enableDaytimeRunningLights = false;
    RunFor(0.4);
    EXPECT_FALSE(parts.lamps.brake->IsEnabled());
    EXPECT_FALSE(parts.lamps.running->IsEnabled());
    EXPECT_FALSE(parts.lamps.tailFlares->IsEnabled());
}

TEST_F(BrakeVisualsTest, CalipersSteerWithTheirWheelsButDoNotSpin) {
    Hold("W", 2.0);
    InputFeed::Key("D", true);
    RunFor(0.5);
    for (std::size_t index = 0; index < calipers->wheels.size(); ++index) {
        SCOPED_TRACE(index);
        const BrakeDiscBehaviour::WheelEntry& entry = calipers->wheels[index];
        const Vexo_WheelCollider& wheel = *entry.wheelCollider;
        // Caster and camber are mirrored on the left, so a caster of 5 enters as -5 where x is
        // negative.
        const float side = wheel.GetTransform().LocalPosition().x < 0.0f ? -1.0f : 1.0f;
        const float steer = wheel.Object().GetComponent<CastWheel>()->steerAngle;
        const Quat expected = wheel.GetTransform().Rotation() *
                              math::Euler(side * wheel.caster, steer, side * wheel.camber) * entry.baseOffset;
        EXPECT_LT(math::Angle(expected, entry.nonRotating->Rotation()), 0.05f);
        // On straight wheels a caliper that ignored steering would match too, so the first two
        // must really be turned.
        if (index < 2) {
            EXPECT_GT(std::abs(steer), 3.0f); // the front ones are steering
        }
    }
    InputFeed::Key("D", false);
}

} // namespace
} // namespace tolvane
