/*
 * Builds a character's looping animations from formulas instead of recorded data. A bend is given
 * as a function of phase, and `Cycle` samples it at twelve even steps into rotation keys for one
 * named bone. Walk and run are the same gait with other numbers; idle, air and seated are poses
 * with small movements laid over them. Each public function builds its clip on the first call and
 * returns that same shared, read-only clip from then on.
 */
#include "content/characters/CharacterClips.h"

#include "engine/math/Math.h"

#include <cmath>
#include <functional>

namespace tolvane::CharacterClips {
namespace {

constexpr float Tau = 6.2831853f;
constexpr int CycleKeys = 12;

/// Keys a bone's bend, in Euler degrees, at even steps of a cycle; `phase` runs 0..1.
void Cycle(AnimationClip& clip, const char* bone, const std::function<Vec3(float phase)>& bend) {
    // Phase 1 gets no key, as it is the same pose as phase 0: in a walk of 1.05 s the last key
    // falls at 0.9625 s. A bend must therefore come back to its start after a whole cycle, which
    // sines of whole multiples of the phase do.
    for (int key = 0; key < CycleKeys; ++key) {
        const float phase = static_cast<float>(key) / CycleKeys;
        clip.AddRotation(bone, phase * clip.length, bend(phase));
    }
}

void CycleHipsHeight(AnimationClip& clip, const std::function<float(float phase)>& height) {
    for (int key = 0; key < CycleKeys; ++key) {
        const float phase = static_cast<float>(key) / CycleKeys;
        clip.AddPosition("Hips", phase * clip.length, {0.0f, height(phase), 0.0f});
    }
}

/// How a gait differs between a walk and a run.
struct Gait {
    float length;     // s a cycle of two steps
    float thigh;      // degrees of swing either way
    float knee;       // degrees of bend as the foot passes
    float arm;        // degrees of swing
    float elbow;      // degrees of constant bend
    float elbowSwing; // more bend as the arm comes forward
    // The hips move between 0 and twice this value below it, never above: with 0.018 they are at
    // -0.036 m as a foot lands and at 0 a quarter of a cycle later.
    float bob;        // m
    float lean;       // degrees forward
    float twist;      // degrees of the hips, the chest against them
    float stanceKnee; // degrees of bend as the foot lands
};

/// Two steps. The left foot lands at phase 0 and the right at 0.5.
std::shared_ptr<const AnimationClip> MakeGait(const Gait& gait) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = gait.length;
    for (int side = 0; side < 2; ++side) {
        // Half a cycle apart, so both sides share every formula below and the right leg does what
        // the left did one step earlier.
        const float offset = side == 0 ? 0.0f : 0.5f;
        const float outward = side == 0 ? -1.0f : 1.0f; // positive z turns a hanging limb towards +x
        const std::string upperLeg = side == 0 ? "UpperLeg.L" : "UpperLeg.R";
        const std::string lowerLeg = side == 0 ? "LowerLeg.L" : "LowerLeg.R";
        const std::string foot = side == 0 ? "Foot.L" : "Foot.R";
        const std::string upperArm = side == 0 ? "UpperArm.L" : "UpperArm.R";
        const std::string lowerArm = side == 0 ? "LowerArm.L" : "LowerArm.R";
        // Negative x swings a limb forward.
        Cycle(*clip, upperLeg.c_str(),
              [=](float phase) { return Vec3(-gait.thigh * std::cos(Tau * (phase + offset)), 0.0f, 0.0f); });
        Cycle(*clip, lowerLeg.c_str(), [=](float phase) {
            // Above zero only in the half cycle in which the thigh travels forward. For the left
            // leg of a walk it peaks at phase 0.75 with a bend of 4 + 48 = 52 degrees, which lifts
            // the foot past the ground.
            const float swing = std::max(0.0f, std::sin(Tau * (phase + offset - 0.5f)));
            // The doubled sine has two humps a cycle, and the cosine test keeps the one just after
            // landing. It gives as the weight comes on: the walk's formula peaks at 14 degrees at
            // phase 0.125, but the nearest keys, at 1/12 and 2/12, record about 12.7.
            const float landing = std::max(0.0f, std::sin(Tau * (phase + offset) * 2.0f)) *
                                  (std::cos(Tau * (phase + offset)) > 0.0f ? 1.0f : 0.0f);
            // The constant 4 degrees keep the knee from ever being quite straight or bending
            // backwards, since both other terms are zero or more.
            return Vec3(4.0f + gait.knee * swing * swing + gait.stanceKnee * landing, 0.0f, 0.0f);
        });
        Cycle(*clip, foot.c_str(), [=](float phase) {
            // The push off the toes runs from phase 0.3 to 0.8 and is strongest at 0.55, just
            // after the other foot has landed. Squaring it makes it start and end softly.
            const float toeOff = std::max(0.0f, std::sin(Tau * (phase + offset - 0.3f)));
            // The first term takes back 0.4 of the thigh's swing: as the left foot of a walk
            // lands, the thigh is at -24 degrees and the foot at +9.6.
            return Vec3(gait.thigh * 0.4f * std::cos(Tau * (phase + offset)) - 25.0f * toeOff * toeOff, 0.0f, 0.0f);
        });
        // The sign is opposite to the thigh's, so an arm swings back while the leg on its side
        // swings forward. The 7 degrees outward hold it clear of the body.
        Cycle(*clip, upperArm.c_str(),
              [=](float phase) { return Vec3(gait.arm * std::cos(Tau * (phase + offset)), 0.0f, outward * 7.0f); });
        Cycle(*clip, lowerArm.c_str(), [=](float phase) {
            // Above zero only while the arm is in front. A walking elbow bends 14 degrees behind
            // the body and up to 28 at the foremost point.
            const float forward = std::max(0.0f, -std::cos(Tau * (phase + offset)));
            return Vec3(-gait.elbow - gait.elbowSwing * forward, 0.0f, 0.0f);
        });
    }
    // The twist is shared out along the body: in a walk at phase 0 the hips turn 5 degrees, the
    // spine -3, the chest -4 and the head 2.5. These add up to 0.5, so the shoulders work against
    // the hips while the face stays nearly forward.
    Cycle(*clip, "Hips", [=](float phase) { return Vec3(0.0f, gait.twist * std::cos(Tau * phase), 0.0f); });
    Cycle(*clip, "Spine", [=](float phase) {
        // The nod of 1.5 degrees runs at twice the pace, once for each step, and tips furthest
        // forward as a foot lands.
        return Vec3(gait.lean + 1.5f * std::cos(2.0f * Tau * phase), -gait.twist * 0.6f * std::cos(Tau * phase), 0.0f);
    });
    Cycle(*clip, "Chest", [=](float phase) { return Vec3(0.0f, -gait.twist * 0.8f * std::cos(Tau * phase), 0.0f); });
    Cycle(*clip, "Head",
          [=](float phase) { return Vec3(-gait.lean * 0.8f, gait.twist * 0.5f * std::cos(Tau * phase), 0.0f); });
    // Lowest as a foot lands, highest as the other passes it.
    CycleHipsHeight(*clip, [=](float phase) { return -gait.bob * std::cos(2.0f * Tau * phase) - gait.bob; });
    return clip;
}

} // namespace

std::shared_ptr<const AnimationClip> Idle() {
    static const auto clip = [] {
        auto idle = std::make_shared<AnimationClip>();
        idle->length = 3.6f;
        // Chest, head and arms all follow this one wave, so they rise and fall together as a
        // single breath.
        const auto breath = [](float phase) { return std::sin(Tau * phase); };
        Cycle(*idle, "Chest", [=](float phase) { return Vec3(-1.5f * breath(phase), 0.0f, 0.0f); });
        Cycle(*idle, "Spine", [=](float phase) { return Vec3(1.0f, 0.0f, 1.2f * std::sin(Tau * phase)); });
        Cycle(*idle, "Head", [=](float phase) {
            // Multiplying the two sines makes the head look to one side, then for longer to the
            // other, and rest in between. At the twelve keys the turn reaches 4.5 degrees, not the
            // full 6.
            return Vec3(2.0f + 1.0f * breath(phase), 6.0f * std::sin(Tau * phase * 2.0f) * std::sin(Tau * phase), 0.0f);
        });
        for (int side = 0; side < 2; ++side) {
            const float outward = side == 0 ? -1.0f : 1.0f;
            Cycle(*idle, side == 0 ? "UpperArm.L" : "UpperArm.R",
                  [=](float phase) { return Vec3(3.0f, 0.0f, outward * (6.0f + 1.5f * breath(phase))); });
            Cycle(*idle, side == 0 ? "LowerArm.L" : "LowerArm.R",
                  [=](float phase) { return Vec3(-12.0f - 2.0f * breath(phase), 0.0f, 0.0f); });
            // The weight rests on the left leg, the right one a little bent.
            Cycle(*idle, side == 0 ? "UpperLeg.L" : "UpperLeg.R",
                  [=](float) { return Vec3(side == 0 ? 0.0f : -6.0f, 0.0f, outward * 2.5f); });
            Cycle(*idle, side == 0 ? "LowerLeg.L" : "LowerLeg.R",
                  [=](float) { return Vec3(side == 0 ? 2.0f : 10.0f, 0.0f, 0.0f); });
            // Thigh, knee and foot add up to zero on either side (0 + 2 - 2 and -6 + 10 - 4),
            // which keeps both soles level. Change one of them and the others must follow.
            Cycle(*idle, side == 0 ? "Foot.L" : "Foot.R", [=](float) { return Vec3(side == 0 ? -2.0f : -4.0f, 0, 0); });
        }
        Cycle(*idle, "Hips", [=](float phase) { return Vec3(0.0f, 0.0f, -1.0f + 0.6f * std::sin(Tau * phase)); });
        return idle;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> Walk() {
    static const auto clip = MakeGait({.length = 1.05f,
                                       .thigh = 24.0f,
                                       .knee = 48.0f,
                                       .arm = 20.0f,
                                       .elbow = 14.0f,
                                       .elbowSwing = 14.0f,
                                       .bob = 0.018f,
                                       .lean = 3.0f,
                                       .twist = 5.0f,
                                       .stanceKnee = 10.0f});
    return clip;
}

// A step takes 0.34 s against the walk's 0.525, and the knee folds up to 4 + 95 = 99 degrees as
// the foot passes.
std::shared_ptr<const AnimationClip> Run() {
    static const auto clip = MakeGait({.length = 0.68f,
                                       .thigh = 38.0f,
                                       .knee = 95.0f,
                                       .arm = 34.0f,
                                       .elbow = 70.0f,
                                       .elbowSwing = 20.0f,
                                       .bob = 0.035f,
                                       .lean = 10.0f,
                                       .twist = 8.0f,
                                       .stanceKnee = 18.0f});
    return clip;
}

std::shared_ptr<const AnimationClip> Air() {
    static const auto clip = [] {
        auto air = std::make_shared<AnimationClip>();
        air->length = 1.2f;
        // The left thigh is held well in front of the right one. Their sways have opposite signs,
        // so the legs pedal slowly: -38 and -16 degrees at phase 0.25, then -46 and -8 at 0.75.
        Cycle(*air, "UpperLeg.L", [](float phase) { return Vec3(-42.0f + 4.0f * std::sin(Tau * phase), 0, -4.0f); });
        // A fixed bend is still keyed twelve times, because `Cycle` is the one way in which bones
        // are turned here.
        Cycle(*air, "LowerLeg.L", [](float) { return Vec3(62.0f, 0.0f, 0.0f); });
        Cycle(*air, "UpperLeg.R", [](float phase) { return Vec3(-12.0f - 4.0f * std::sin(Tau * phase), 0, 4.0f); });
        Cycle(*air, "LowerLeg.R", [](float) { return Vec3(38.0f, 0.0f, 0.0f); });
        Cycle(*air, "Foot.L", [](float) { return Vec3(20.0f, 0.0f, 0.0f); });
        Cycle(*air, "Foot.R", [](float) { return Vec3(15.0f, 0.0f, 0.0f); });
        // On the left arm negative z is outward, so both arms spread 38 degrees and flap by 5 in
        // time with each other.
        Cycle(*air, "UpperArm.L",
              [](float phase) { return Vec3(-25.0f, 0.0f, -38.0f - 5.0f * std::sin(Tau * phase)); });
        Cycle(*air, "UpperArm.R", [](float phase) { return Vec3(-10.0f, 0.0f, 38.0f + 5.0f * std::sin(Tau * phase)); });
        Cycle(*air, "LowerArm.L", [](float) { return Vec3(-40.0f, 0.0f, 0.0f); });
        Cycle(*air, "LowerArm.R", [](float) { return Vec3(-30.0f, 0.0f, 0.0f); });
        Cycle(*air, "Spine", [](float) { return Vec3(8.0f, 0.0f, 0.0f); });
        Cycle(*air, "Head", [](float) { return Vec3(-6.0f, 0.0f, 0.0f); });
        return air;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> Seated() {
    static const auto clip = [] {
        auto seated = std::make_shared<AnimationClip>();
        seated->length = 4.0f;
        for (int side = 0; side < 2; ++side) {
            const float outward = side == 0 ? -1.0f : 1.0f;
            Cycle(*seated, side == 0 ? "UpperLeg.L" : "UpperLeg.R",
                  [=](float) { return Vec3(-78.0f, 0.0f, outward * 6.0f); });
            // The thigh is raised 78 degrees and the knee takes back 55, so the shin still points
            // about 23 degrees forward of straight down.
            Cycle(*seated, side == 0 ? "LowerLeg.L" : "LowerLeg.R", [](float) { return Vec3(55.0f, 0.0f, 0.0f); });
            Cycle(*seated, side == 0 ? "Foot.L" : "Foot.R", [](float) { return Vec3(-20.0f, 0.0f, 0.0f); });
            Cycle(*seated, side == 0 ? "UpperArm.L" : "UpperArm.R",
                  [=](float) { return Vec3(-50.0f, 0.0f, outward * 12.0f); });
            Cycle(*seated, side == 0 ? "LowerArm.L" : "LowerArm.R", [](float) { return Vec3(-40.0f, 0.0f, 0.0f); });
            // Turns the hands 10 degrees back inward, against most of the 12 degrees by which the
            // upper arms are spread.
            Cycle(*seated, side == 0 ? "Hand.L" : "Hand.R", [=](float) { return Vec3(0.0f, 0.0f, outward * -10.0f); });
        }
        // Upright against the reclined seat, so that the hands reach the wheel at any turn.
        Cycle(*seated, "Spine", [](float phase) { return Vec3(1.0f + 0.8f * std::sin(Tau * phase), 0.0f, 0.0f); });
        Cycle(*seated, "Chest", [](float) { return Vec3(7.0f, 0.0f, 0.0f); });
        Cycle(*seated, "Head", [](float phase) {
            // The product repeats every half clip, so the head makes the same glance every 2 s. On
            // the keys it ranges from 2 degrees one way to 4 the other.
            return Vec3(6.0f, 4.0f * std::sin(Tau * phase) * std::sin(Tau * phase * 3.0f), 0.0f);
        });
        return seated;
    }();
    return clip;
}

} // namespace tolvane::CharacterClips
