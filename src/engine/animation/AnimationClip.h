#pragma once

#include "engine/math/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Key frames of the local rotations, and optionally positions, of named bones: a walk, an idle, a wave. Clips are
/// plain data, made in code, shared by every animator that plays them. A bone that a clip does not name keeps the
/// pose that the animator found on it.
class AnimationClip {
public:
    template <class T>
    struct Key {
        float time = 0.0f; // s
        T value;
    };

    struct Track {
        std::string bone;
        std::vector<Key<Quat>> rotations; // by rising time
        std::vector<Key<Vec3>> positions; // by rising time; empty leaves the position alone
    };

    float length = 1.0f; // s
    bool loop = true;

    /// Keys may come in any order; each track keeps its own sorted.
    AnimationClip& AddRotation(std::string_view bone, float time, const Quat& rotation);
    AnimationClip& AddRotation(std::string_view bone, float time, const Vec3& eulerAngles) {
        return AddRotation(bone, time, math::Euler(eulerAngles));
    }
    AnimationClip& AddPosition(std::string_view bone, float time, const Vec3& position);

    const std::vector<Track>& Tracks() const { return _tracks; }
    const Track* FindTrack(std::string_view bone) const;

    /// Between the keys around `time`: slerped rotations, lerped positions. A looping clip wraps the time and blends
    /// from its last key back to its first; one that doesn't holds its ends.
    static Quat SampleRotation(const Track& track, float time, float length, bool loop);
    static Vec3 SamplePosition(const Track& track, float time, float length, bool loop);

private:
    Track& TrackOf(std::string_view bone);

    std::vector<Track> _tracks;
};

} // namespace tolvane
