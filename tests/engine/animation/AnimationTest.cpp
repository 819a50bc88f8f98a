/*
 * Checks how poses are made and shown: limb solving, animator blending and fading, and bending a
 * skin to its bones. The tests build small hierarchies, set the components' fields directly, step
 * frames and then read transforms or vertices back. Within a test the checks share one scene, so
 * each stage starts from the pose and the parameters that the stage before it left. Several checks
 * run extra frames only to show that a result holds still instead of building up.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/IkRig.h"
#include "engine/animation/SkinnedMesh.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

// Passes within 2 mm on the straight-line distance, and prints the actual vector because a bare
// mismatch would not show how far off it was.
MATCHER_P(IsNear, expected, "") {
    *result_listener << arg.x << " " << arg.y << " " << arg.z;
    return glm::distance(arg, expected) < 0.002f;
}

/// A leg: hip at the origin, knee and foot straight below, half a metre apart.
struct Leg {
    // The local offsets are set after parenting, so they count from the parent whatever SetParent
    // does with an earlier position: the knee ends at y -0.5 and the foot at -1.0.
    Leg() {
        knee.SetParent(&hip);
        foot.SetParent(&knee);
        knee.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        foot.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    }

    Transform& Hip() const { return hip.GetTransform(); }
    Transform& Knee() const { return knee.GetTransform(); }
    Transform& Foot() const { return foot.GetTransform(); }

    // These refer to objects made by SceneObject::Create, and Leg has no destructor that removes
    // them, so the legs of earlier loop passes may share the scene with later ones.
    SceneObject& hip = SceneObject::Create("Hip");
    SceneObject& knee = SceneObject::Create("Knee");
    SceneObject& foot = SceneObject::Create("Foot");
};

using AnimationTest = EngineTest;

TEST_F(AnimationTest, ALimbReachesWhatIsInReachAndStretchesTowardsWhatIsNot) {
    struct Case {
        Vec3 target;
        bool straightStart;
    };
    // All four targets lie nearer than the 1 m reach, at about 0.79, 0.4, 0.62 and 0.91 m. The
    // second is on the line of the straight leg itself, where only the hint can say which way the
    // knee should bend.
    for (const auto& [target, straightStart] : {Case{{0.3f, -0.7f, 0.2f}, true}, Case{{0.0f, -0.4f, 0.0f}, true},
                                                Case{{-0.5f, 0.2f, 0.3f}, false}, Case{{0.1f, -0.9f, -0.1f}, false}}) {
        Leg leg;
        if (!straightStart) {
            leg.Knee().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
        }
        const Vec3 hint{0.0f, -0.5f, 2.0f};
        IkRig::SolveTwoBone(leg.Hip(), leg.Knee(), leg.Foot(), target, &hint);
        EXPECT_THAT(leg.Foot().Position(), IsNear(target)) << target.x << " " << target.y << " " << target.z;
        // Both bones must keep their half metre, so the solver may turn joints but not reach a
        // target by stretching a bone.
        EXPECT_NEAR(glm::distance(leg.Hip().Position(), leg.Knee().Position()), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::distance(leg.Knee().Position(), leg.Foot().Position()), 0.5f, 1e-4f);
        // The hip stands at the origin, so the target is also the direction from hip to foot.
        // Removing that direction from the knee and the hint leaves their sideways parts, and a
        // positive dot product puts both on the same side.
        const Vec3 line = math::Normalized(target);
        const Vec3 kneeSide = math::ProjectOnPlane(leg.Knee().Position(), line);
        EXPECT_GT(glm::dot(kneeSide, math::ProjectOnPlane(hint, line)), 0.0f) << "the knee points at the hint";
    }

    Leg leg;
    // The target is 3 m away, so the best the 1 m leg can do is lie along x with the foot near x =
    // 1. No hint is passed here.
    IkRig::SolveTwoBone(leg.Hip(), leg.Knee(), leg.Foot(), {3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(leg.Foot().Position().x, 1.0f, 0.01f);
    EXPECT_NEAR(leg.Foot().Position().y, 0.0f, 0.05f);
    // An infinite target has no useful answer. The only demand is that no infinity or NaN gets
    // into the transforms.
    IkRig::SolveTwoBone(leg.Hip(), leg.Knee(), leg.Foot(), {math::Infinity, 0.0f, 0.0f});
    EXPECT_TRUE(math::IsFinite(leg.Foot().Position()));
}

TEST_F(AnimationTest, ARigBendsWhatTheAnimatorPosedAndLetsGoWhenSwitchedOff) {
    Leg leg;
    SceneObject& pedal = SceneObject::Create("Pedal");
    // About 0.88 m from the hip, so within reach, and tilted so that the foot's rotation has
    // something to match.
    pedal.GetTransform().SetPose({{0.2f, -0.8f, 0.3f}, math::Euler(30.0f, 0.0f, 0.0f)});
    auto clip = std::make_shared<AnimationClip>();
    // A single key holds the knee at 10 degrees all the time, which gives the later checks an
    // exact pose to compare with.
    clip->AddRotation("Knee", 0.0f, Vec3(10.0f, 0.0f, 0.0f));
    Animator& animator = leg.hip.AddComponent<Animator>();
    animator.states = {{.name = "Sit", .motions = {{clip}}}};
    IkRig& rig = leg.hip.AddComponent<IkRig>();
    rig.limbs.push_back({.upper = leg.Hip(), .lower = leg.Knee(), .end = leg.Foot(), .target = pedal.GetTransform()});
    RunFrames();
    EXPECT_THAT(leg.Foot().Position(), IsNear(pedal.GetTransform().Position()));
    EXPECT_LT(math::Angle(leg.Foot().Rotation(), pedal.GetTransform().Rotation()), 0.1f);

    rig.limbs[0].weight = 0.0f;
    RunFrames();
    EXPECT_EQ(leg.Knee().LocalRotation(), math::Euler(10.0f, 0.0f, 0.0f)) << "as animated";
    // Full weight is restored first, so that only the disabled component can explain the animated
    // pose that follows.
    rig.limbs[0].weight = 1.0f;
    rig.SetEnabled(false);
    RunFrames();
    EXPECT_EQ(leg.Knee().LocalRotation(), math::Euler(10.0f, 0.0f, 0.0f));

    rig.SetEnabled(true);
    rig.limbs[0].weight = 0.5f;
    // With the animator off, nothing rewrites the pose between frames. A rig that blended from its
    // own last result would creep from a half to 0.75, then 0.875, and the ten extra frames would
    // show it.
    for (const bool animated : {true, false}) {
        animator.SetEnabled(animated);
        RunFrames();
        const Vec3 halfway = leg.Foot().Position();
        RunFrames(10);
        EXPECT_THAT(leg.Foot().Position(), IsNear(halfway)) << "a half weight stays half, animated: " << animated;
    }
    // No frame runs before the check and the animator is still off, so the rig itself must put the
    // pose back at the moment it is disabled.
    rig.SetEnabled(false);
    EXPECT_LT(math::Angle(leg.Knee().LocalRotation(), math::Euler(10.0f, 0.0f, 0.0f)), 0.01f)
        << "switching off gives the pose back";

    rig.limbs[0].weight = 1.0f;
    rig.SetEnabled(true);
    // The turn of the foot has a weight of its own, and a part of it stays a part.
    rig.limbs[0].rotationWeight = 0.0f;
    RunFrames();
    const Quat own = leg.Foot().Rotation();
    EXPECT_THAT(leg.Foot().Position(), IsNear(pedal.GetTransform().Position()));
    // Halving a tiny angle would prove nothing within the 0.1 tolerance, so the two rotations must
    // first be clearly apart.
    ASSERT_GT(math::Angle(own, pedal.GetTransform().Rotation()), 10.0f);
    rig.limbs[0].rotationWeight = 0.5f;
    RunFrames(10);
    EXPECT_NEAR(math::Angle(own, leg.Foot().Rotation()), math::Angle(own, pedal.GetTransform().Rotation()) / 2.0f,
                0.1f);
}

TEST_F(AnimationTest, AnAnimatorBlendsBySpeedFadesBetweenStatesAndDampsItsParameters) {
    SceneObject& body = SceneObject::Create("Body");
    SceneObject& arm = SceneObject::Create("Arm");
    arm.SetParent(&body);
    auto walk = std::make_shared<AnimationClip>();
    walk->AddRotation("Arm", 0.0f, Vec3(-20.0f, 0.0f, 0.0f)).AddRotation("Arm", 0.5f, Vec3(20.0f, 0.0f, 0.0f));
    auto run = std::make_shared<AnimationClip>();
    run->length = 0.5f;
    run->AddRotation("Arm", 0.0f, Vec3(-60.0f, 0.0f, 0.0f)).AddRotation("Arm", 0.25f, Vec3(60.0f, 0.0f, 0.0f));
    auto fall = std::make_shared<AnimationClip>();
    fall->AddRotation("Arm", 0.0f, Vec3(0.0f, 0.0f, 90.0f));
    Animator& animator = body.AddComponent<Animator>();
    animator.crossFadeSeconds = 0.25f;
    // Move has no condition and so is not ruled out while Grounded is false; the test expects
    // Fall, listed before it, to win then.
    animator.states = {
        {.name = "Fall", .motions = {{fall}}, .conditionBool = "Grounded", .conditionValue = false},
        {.name = "Move", .motions = {{walk, 1.0f}, {run, 5.0f}}, .blendParameter = "Speed"},
    };
    // Euler angles may come back as 340 for -20. DeltaAngle from zero gives the signed value that
    // the comparisons need.
    const auto pitch = [&] { return math::DeltaAngle(0.0f, arm.GetTransform().LocalEulerAngles().x); };

    animator.SetBool("Grounded", true);
    animator.SetFloat("Speed", 1.0f);
    RunFrames();
    EXPECT_EQ(animator.CurrentState(), "Move");
    // The walk turns 40 degrees in 0.5 s, so one frame of 1/60 s adds about 1.33 and the arm
    // stands near -18.7.
    EXPECT_NEAR(pitch(), -20.0f + 40.0f / 60.0f / 0.5f, 0.5f) << "the walk alone, a frame in";
    RunFor(0.5);
    EXPECT_GT(pitch(), 15.0f);

    // The hashed name must reach the same parameter as the string did. Speed 3 lies midway between
    // the motions at 1 and 5, so each counts half, and the peak is (20 + 60) / 2 = 40.
    animator.SetFloat(Animator::StringToHash("Speed"), 3.0f);
    float swing = 0.0f;
    for (int frame = 0; frame < 45; ++frame) { // a cycle of 0.75 s, halfway between the walk's and the run's
        RunFrames();
        swing = std::max(swing, pitch());
    }
    EXPECT_NEAR(swing, 40.0f, 1.5f) << "halfway between the walk's swing and the run's";

    animator.SetBool("Grounded", false);
    RunFrames();
    EXPECT_EQ(animator.CurrentState(), "Fall");
    // After one frame of a 0.25 s fade, a linear blend would have covered 1/15 of the 90 degrees,
    // about 6. A cut would show 90 at once.
    EXPECT_LT(arm.GetTransform().LocalEulerAngles().z, 45.0f) << "fading in";
    RunFor(0.25);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().z, 90.0f, 0.5f);

    Time::SetScale(0.0f);
    animator.SetBool("Grounded", true);
    RunFor(1.0);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().z, 90.0f, 0.5f) << "game time stands still";
    // The fade that stood still at time scale zero now runs on real time, and 0.5 s is more than
    // its 0.25 s.
    animator.unscaledTime = true;
    RunFor(0.5);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().z, 0.0f, 0.5f);

    // The time step is passed in, so damping needs no frames. Thirty calls make 0.5 s, about four
    // damping times, enough to come near 6 from 3 without overshooting.
    for (int frame = 0; frame < 30; ++frame) {
        animator.SetFloat("Speed", 6.0f, 0.12f, 1.0f / 60.0f);
    }
    EXPECT_GT(animator.GetFloat("Speed"), 5.5f);
    EXPECT_LE(animator.GetFloat("Speed"), 6.0f);
    EXPECT_FALSE(animator.GetBool("Unknown"));
    EXPECT_EQ(animator.GetFloat("Unknown"), 0.0f);
}

TEST_F(AnimationTest, ASkinIsBentBeforeAFrameIsDrawnOnlyWhenItsBonesMovedAndACameraIsNearEnough) {
    SceneObject& figure = SceneObject::Create("Figure");
    SceneObject& bone = figure.AddChild("Bone");
    auto source = std::make_shared<Mesh>(Mesh::Box(math::One));
    MeshRenderer& renderer = figure.AddChild("Skin").AddComponent<MeshRenderer>(source, Material::Lit());
    renderer.drawDistance = 20.0f;
    SkinnedMesh& skin = figure.AddComponent<SkinnedMesh>();
    skin.source = source;
    // One default entry for each vertex. The checks below rely on that default tying a vertex
    // fully to the only bone, since the vertex rises by the bone's whole height.
    skin.influences.resize(source->positions.size());
    skin.bones = {&bone.GetTransform()};
    skin.renderer = &renderer;
    skin.Bind();
    SceneObject::Create("Camera").AddComponent<Camera>();

    const auto shown = [&] { return renderer.mesh->positions[0].y - source->positions[0].y; };
    // Moves the bone, checks that running frames alone leaves the vertices as they were, then
    // skins and returns how far the first vertex now stands above its source.
    const auto lift = [&](float height) {
        const float before = shown();
        bone.GetTransform().SetLocalPosition({0.0f, height, 0.0f});
        RunFrames();
        EXPECT_FLOAT_EQ(shown(), before) << "frames that nobody draws leave the skin alone";
        SkinnedMesh::SkinForDrawing();
        return shown();
    };
    figure.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(lift(1.0f), 1.0f);
    EXPECT_EQ(source->positions[0].y, -0.5f) << "the renderer has a copy of its own";
    bone.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    RunFrames();
    // Cleared by hand, as if the mesh had been uploaded, so a flag found set afterwards can only
    // come from new skinning.
    renderer.mesh->Gpu().stale = false;
    SkinnedMesh::SkinForDrawing();
    EXPECT_FLOAT_EQ(shown(), 0.0f);
    EXPECT_TRUE(renderer.mesh->Gpu().stale);
    renderer.mesh->Gpu().stale = false;
    RunFrames();
    SkinnedMesh::SkinForDrawing();
    EXPECT_FALSE(renderer.mesh->Gpu().stale) << "bones that stand still cost nothing";

    figure.GetTransform().SetPosition({0.0f, 0.0f, -15.0f});
    EXPECT_FLOAT_EQ(lift(2.0f), 2.0f) << "behind the camera it may still throw a shadow";
    figure.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    EXPECT_FLOAT_EQ(lift(3.0f), 2.0f) << "too far to be drawn";
    // Zero lifts the distance limit. The bone already stood at 3 during the skipped call, so this
    // also shows that a movement missed while far away is still caught up.
    renderer.drawDistance = 0.0f;
    EXPECT_FLOAT_EQ(lift(3.0f), 3.0f);
    renderer.SetEnabled(false);
    EXPECT_FLOAT_EQ(lift(4.0f), 3.0f);
}

} // namespace
} // namespace tolvane
