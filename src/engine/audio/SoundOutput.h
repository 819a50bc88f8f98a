#pragma once

#include <vector>

namespace tolvane {

/// Where the sound of the running engine goes. Until one of the two outputs is opened, sources keep time in silence.
/// While the game is suspended, all sound is held.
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
};

} // namespace tolvane
