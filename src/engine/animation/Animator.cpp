/*
 * Turns parameters into bone poses, frame by frame. Evaluate binds the bones on its first call,
 * lets ChooseState pick a state from the bools, has Advance move the phases on, and blends what
 * SampleBone gives for the current and the previous state. Parameters, phases, fade and bones all
 * live in `_live`. Binding has to come before the first pose is written, since it records the rest
 * poses that stand in for whatever a clip does not move.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/internal/AnimationUpdater.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane {
namespace {

/// The two motions around `value` and the weight of the second.
std::tuple<const Animator::Motion*, const Animator::Motion*, float> Blend(const std::vector<Animator::Motion>& motions,
                                                                          float value) {
    // `motions` must not be empty, which both callers check first. With thresholds 0, 2 and 6, a
    // value of 3 gives the second and third motions and a weight of 0.25; a value beyond either
    // end gives the motion at that end twice.
    if (motions.size() == 1 || value <= motions.front().threshold) {
        return {&motions.front(), &motions.front(), 0.0f};
    }
    for (std::size_t i = 1; i < motions.size(); ++i) {
        // With rising thresholds the strict comparison steps over equal ones, so the two that
        // reach InverseLerp differ.
        if (value < motions[i].threshold) {
            const Animator::Motion& below = motions[i - 1];
            const Animator::Motion& above = motions[i];
            return {&below, &above, math::InverseLerp(below.threshold, above.threshold, value)};
        }
    }
    return {&motions.back(), &motions.back(), 0.0f};
}

void CollectBones(SceneObject& object, std::vector<SceneObject*>& found) {
    for (SceneObject* child : object.Children()) {
        found.push_back(child);
        CollectBones(*child, found);
    }
}

} // namespace

int Animator::StringToHash(std::string_view name) {
    return static_cast<int>(strings::Fnv1a(name));
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    Parameter& parameter = _live.floats[id];
    // Damping starts from the stored value, which is 0 for a new parameter, and carries the
    // velocity over from call to call.
    parameter.value = dampTime > 0.0f && deltaTime > 0.0f
                          ? math::SmoothDamp(parameter.value, value, parameter.velocity, dampTime, deltaTime)
                          : value;
}

float Animator::GetFloat(int id) const {
    const auto found = _live.floats.find(id);
    return found == _live.floats.end() ? 0.0f : found->second.value;
}

bool Animator::GetBool(int id) const {
    const auto found = _live.bools.find(id);
    return found != _live.bools.end() && found->second;
}

std::string_view Animator::CurrentState() const {
    // The index is -1 until a state is chosen, and `states` can be changed from outside after
    // that. The view returned points into the state's own name.
    const int state = _live.current.state;
    return state >= 0 && state < static_cast<int>(states.size()) ? std::string_view(states[state].name) : "";
}

void Animator::Evaluate(float deltaTime) {
    if (!_live.bound) {
        Bind();
    }
    // Speed scales the fade as well as the clips: at speed 2 a cross-fade of 0.2 seconds takes
    // 0.1.
    deltaTime *= speed;
    if (const int chosen = ChooseState(); chosen != _live.current.state) {
        // Only one outgoing state is kept, so a change in the middle of a fade starts from the
        // state that was fading in.
        _live.previous = _live.current;
        _live.current = {chosen, 0.0f};
        _live.fade = _live.previous.state < 0 || crossFadeSeconds <= 0.0f ? 1.0f : 0.0f;
    }
    Advance(_live.current, deltaTime);
    if (_live.fade < 1.0f) {
        Advance(_live.previous, deltaTime);
        _live.fade = std::min(1.0f, _live.fade + deltaTime / crossFadeSeconds);
    }

    for (const Bone& bone : _live.bones) {
        if (!bone.transform) {
            continue;
        }
        Pose to = bone.rest;
        const bool moves = SampleBone(_live.current, bone, to);
        Pose pose = to;
        if (_live.fade < 1.0f) {
            Pose from = bone.rest;
            // SampleBone stands first because `||` would skip it when `moves` is true and leave
            // `from` at the rest pose.
            if (SampleBone(_live.previous, bone, from) || moves) {
                pose = {math::Lerp(from.position, to.position, _live.fade),
                        math::Slerp(from.rotation, to.rotation, _live.fade)};
            }
        }
        // Bones that neither state moves are written too, which returns them to rest.
        bone.transform->SetLocalPose(pose);
    }
}

void Animator::OnEnable() {
    internal::AnimationUpdater::Get().Add(*this);
}

void Animator::OnDisable() {
    internal::AnimationUpdater::Get().Remove(*this);
}

// Runs once, so a clip added later moves only those of its bones that are already bound.
void Animator::Bind() {
    std::vector<std::string_view> named;
    for (const State& state : states) {
        for (const Motion& motion : state.motions) {
            if (motion.clip) {
                for (const AnimationClip::Track& track : motion.clip->Tracks()) {
                    named.push_back(track.bone);
                }
            }
        }
    }
    std::vector<SceneObject*> below;
    CollectBones(Object(), below);
    for (SceneObject* object : below) {
        // The search goes depth first, and of several objects with the same name the first one
        // found is bound.
        if (std::ranges::find(named, object->Name()) != named.end() &&
            std::ranges::find(_live.bones, object->Name(), &Bone::name) == _live.bones.end()) {
            Transform& transform = object->GetTransform();
            _live.bones.push_back({object->Name(), transform, transform.LocalPose()});
        }
    }
    _live.bound = true;
}

int Animator::ChooseState() const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& state = states[i];
        // An earlier state without a condition hides all that follow it. A bool that was never set
        // reads as false, so a state that waits for false can play from the start.
        if (!state.motions.empty() &&
            (state.conditionBool.empty() || GetBool(state.conditionBool) == state.conditionValue)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Advance(Playing& playing, float deltaTime) const {
    // The previous state's index was chosen in an earlier frame and may no longer fit `states`.
    if (playing.state < 0 || playing.state >= static_cast<int>(states.size()) ||
        states[playing.state].motions.empty()) {
        return;
    }
    const State& state = states[playing.state];
    const auto [below, above, weight] =
        Blend(state.motions, state.blendParameter.empty() ? 0.0f : GetFloat(state.blendParameter));
    const auto lengthOf = [](const Motion& motion) { return motion.clip ? motion.clip->length : 0.0f; };
    // Both motions share one phase, so the cycle's length is blended too: clips of 1.2 and 0.8
    // seconds at weight 0.25 make a cycle of 1.1, and 0.055 seconds move the phase by 0.05.
    const float length = math::Lerp(lengthOf(*below), lengthOf(*above), weight);
    if (length > 0.0f) {
        playing.phase += deltaTime / length;
        // The lower motion alone decides whether the phase wraps or stops at 1, where it holds the
        // end of the clip.
        const bool loops = below->clip && below->clip->loop;
        playing.phase = loops ? math::Repeat(playing.phase, 1.0f) : math::Clamp01(playing.phase);
    }
}

bool Animator::SampleBone(const Playing& playing, const Bone& bone, Pose& pose) const {
    if (playing.state < 0 || playing.state >= static_cast<int>(states.size()) ||
        states[playing.state].motions.empty()) {
        return false;
    }
    const State& state = states[playing.state];
    const auto [below, above, weight] =
        Blend(state.motions, state.blendParameter.empty() ? 0.0f : GetFloat(state.blendParameter));
    const auto sample = [&](const Motion& motion, Pose& out) {
        const AnimationClip::Track* track = motion.clip ? motion.clip->FindTrack(bone.name) : nullptr;
        if (!track) {
            return false;
        }
        // The same phase gives each clip its own time: 0.5 is 0.6 seconds into a clip of 1.2 and
        // 0.4 into one of 0.8.
        const float time = playing.phase * motion.clip->length;
        if (!track->rotations.empty()) {
            out.rotation = AnimationClip::SampleRotation(*track, time, motion.clip->length, motion.clip->loop);
        }
        if (!track->positions.empty()) {
            out.position = AnimationClip::SamplePosition(*track, time, motion.clip->length, motion.clip->loop);
        }
        return true;
    };
    // A motion without a track for this bone, or with only rotations or only positions, leaves the
    // rest at the rest pose.
    Pose first = bone.rest;
    Pose second = bone.rest;
    const bool belowMoves = sample(*below, first);
    const bool aboveMoves = sample(*above, second);
    pose = {math::Lerp(first.position, second.position, weight), math::Slerp(first.rotation, second.rotation, weight)};
    return belowMoves || aboveMoves;
}

} // namespace tolvane
