/*
 * Stores key frames by bone and blends between them. The Add methods find or create a bone's track
 * through TrackOf and insert the key in time order, which the binary search in Around relies on.
 * The Sample methods pick the two neighbouring keys with Around and interpolate; they are static,
 * so the caller passes in the length and the loop flag.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace tolvane {
namespace {

// A key with the same time as an earlier one goes after it. Two keys at 0.5 therefore make a jump:
// sampling heads for the first until 0.5 and starts from the second there.
template <class T>
void Insert(std::vector<AnimationClip::Key<T>>& keys, float time, const T& value) {
    const auto at = std::ranges::upper_bound(keys, time, {}, &AnimationClip::Key<T>::time);
    keys.insert(at, {time, value});
}

/// The two keys around `time` and how far it is from the first to the second.
template <class T>
std::tuple<const T&, const T&, float> Around(const std::vector<AnimationClip::Key<T>>& keys, float time, float length,
                                             bool loop) {
    // The keys must not be empty, which the Sample methods check first. The returned references
    // point into the keys, so the track must not change while they are in use.
    if (loop && length > 0.0f) {
        time = math::Repeat(time, length);
    }
    const auto next = std::ranges::upper_bound(keys, time, {}, &AnimationClip::Key<T>::time);
    if (next == keys.begin()) {
        if (!loop) {
            return {next->value, next->value, 0.0f};
        }
        // Before the first key: on the way from the last one, across the loop's seam.
        const auto& last = keys.back();
        // With length 1 and keys at 0.2 and 0.8, the way across the seam takes 0.4. Time 0.1 is
        // 0.75 of the way; time 0.9, handled below, is 0.25.
        const float span = keys.front().time + length - last.time;
        return {last.value, next->value, span > 0.0f ? (time + length - last.time) / span : 1.0f};
    }
    const auto& previous = *std::prev(next);
    if (next == keys.end()) {
        if (!loop) {
            return {previous.value, previous.value, 0.0f};
        }
        const auto& first = keys.front();
        const float span = first.time + length - previous.time;
        return {previous.value, first.value, span > 0.0f ? (time - previous.time) / span : 1.0f};
    }
    const float span = next->time - previous.time;
    return {previous.value, next->value, span > 0.0f ? (time - previous.time) / span : 1.0f};
}

} // namespace

AnimationClip& AnimationClip::AddRotation(std::string_view bone, float time, const Quat& rotation) {
    // Normalised on entry, so that sampling can slerp between unit quaternions.
    Insert(TrackOf(bone).rotations, time, glm::normalize(rotation));
    return *this;
}

AnimationClip& AnimationClip::AddPosition(std::string_view bone, float time, const Vec3& position) {
    Insert(TrackOf(bone).positions, time, position);
    return *this;
}

// The pointer is good only until a key is added for a new bone, which can move the tracks in
// memory.
const AnimationClip::Track* AnimationClip::FindTrack(std::string_view bone) const {
    const auto found = std::ranges::find(_tracks, bone, &Track::bone);
    return found == _tracks.end() ? nullptr : &*found;
}

Quat AnimationClip::SampleRotation(const Track& track, float time, float length, bool loop) {
    if (track.rotations.empty()) {
        return math::Identity;
    }
    const auto [from, to, t] = Around(track.rotations, time, length, loop);
    return math::Slerp(from, to, t);
}

Vec3 AnimationClip::SamplePosition(const Track& track, float time, float length, bool loop) {
    // Zero stands in for a missing position, so a caller that wants the bone left where it is has
    // to check for empty positions itself.
    if (track.positions.empty()) {
        return math::Zero;
    }
    const auto [from, to, t] = Around(track.positions, time, length, loop);
    return math::Lerp(from, to, t);
}

// Looking before adding keeps one track for each bone. The reference must be used at once, since
// the next new track may invalidate it.
AnimationClip::Track& AnimationClip::TrackOf(std::string_view bone) {
    if (const auto found = std::ranges::find(_tracks, bone, &Track::bone); found != _tracks.end()) {
        return *found;
    }
    return _tracks.emplace_back(Track{std::string(bone), {}, {}});
}

} // namespace tolvane
