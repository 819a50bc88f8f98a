#pragma once

#include <vector>

namespace tolvane {

/// Where the sound goes. Until one of the two outputs is opened, sources keep time in silence.
class SoundOutput {
public:
    static constexpr int SampleRate = 44100;

    /// Opens the system's sound device. False when there is none; the game then plays on in silence.
    static bool OpenDevice();
    /// Mixes into memory instead, a frame's worth of samples each frame, for tests that listen.
    static bool OpenRecording();
    /// The interleaved stereo samples mixed since the last call.
    static std::vector<float> TakeRecording();
    static void Close();

    /// Silences and holds everything while the game is in the background and no frames run.
    static void SetSuspended(bool suspended);

    /// Moves playback on and applies the sources' fields. The frame loop calls it at the end of a frame.
    static void EndFrame(float unscaledSeconds);
};

} // namespace tolvane
