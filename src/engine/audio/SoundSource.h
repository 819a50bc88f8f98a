#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundFilter.h"
#include "engine/audio/SoundMixer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>

namespace tolvane {

/// Plays a clip from its object's position, or everywhere alike. Fields may be changed at any time and are heard from
/// the end of the frame. Playback runs on unscaled time, with or without a sound device, and ends when the source is
/// disabled.
class SoundSource final : public Component {
public:
    std::shared_ptr<SoundClip> clip;   // replacing it stops the playback
    std::shared_ptr<MixerGroup> group; // optional
    float volume = 1.0f;               // 0..1
    float pitch = 1.0f;                // playback speed; at 0 the source stands still and is silent, but "plays"
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;

    float spatialBlend = 0.0f;  // 0 is heard everywhere alike, 1 comes from the object
    float minDistance = 1.0f;   // m; full volume up to here, then falling as 1 / distance
    float maxDistance = 500.0f; // m; no softer than here, until it fades out at twice this plus 20 m
    float dopplerLevel = 1.0f;

    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;

    std::optional<SoundFilter> lowPass; // filters are picked up when playback starts
    std::optional<SoundFilter> highPass;

    /// Starts `clip` from its beginning. Nothing happens without a clip, or while the source is disabled.
    void Play();
    /// Ends the clip and every sound started with `PlayOnce`.
    void Stop();
    /// Plays `sound` once, on top of whatever is playing, at `volume * volumeScale`.
    void PlayOnce(std::shared_ptr<SoundClip> sound, float volumeScale = 1.0f);

    /// True while anything plays on this source, or is held by the listener's pause.
    bool IsPlaying() const;
    /// Seconds into `clip`; 0 when it is not playing.
    float Position() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
