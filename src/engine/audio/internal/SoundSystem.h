#pragma once

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/internal/Speaker.h"
#include "engine/math/Pose.h"
#include "engine/scene/System.h"

namespace tolvane {

/// Keeps the time of every sound that plays, and has the speaker follow when there is one.
class SoundSystem final : public System {
public:
    struct Voice {
        Ref<SoundSource> source;
        std::shared_ptr<SoundClip> clip;
        bool isExtra = false; // started with PlayOnce, beside the source's own clip
        float volumeScale = 1.0f;

        double position = 0.0;         // s
        std::optional<float> distance; // m from the listener, in the last frame
        float recedingSpeed = 0.0f;    // m/s, smoothed
        Speaker::Channel channel = 0;
    };

    void Start(Voice voice);
    void Stop(const SoundSource& source, bool extrasToo);
    const Voice* FindVoice(const SoundSource& source, bool extrasToo) const;

    void SetSpeaker(std::unique_ptr<Speaker> speaker);
    bool HasSpeaker() const { return _speaker != nullptr; }
    std::vector<float> TakeRecording() { return std::exchange(_recording, {}); }

    std::vector<Ref<SoundListener>> listeners;
    float masterVolume = 1.0f;
    bool paused = false;

private:
    void Run(Phase phase) override;

    Pose EarPose() const;
    /// False when the voice has ended.
    bool Advance(Voice& voice, const Pose& ear, float seconds);
    Speaker::Mix MixFor(Voice& voice, const Pose& ear, float seconds) const;
    void Sound(Voice& voice, const Speaker::Mix& mix);
    void Silence(Voice& voice);
    void Record(float seconds);

    std::unique_ptr<Speaker> _speaker;
    std::vector<Voice> _voices;
    std::vector<float> _recording;
    double _unrecordedFrames = 0.0;
    bool _suspended = false;
};

} // namespace tolvane
