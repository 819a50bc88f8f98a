#pragma once

#include "engine/math/Pose.h"
#include "vehicles/physics/Vexo_Core.h"

#include <optional>
#include <vector>

namespace tolvane {

/// Records a car's driving in memory, a frame for each physics step, and replays it by forcing the car through them.
class Vexo_Recorder final : public Vexo_Core {
public:
    enum class RecorderMode { Neutral, Record, Play };

    struct PlayerInput {
        float throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, boostInput;
    };
    struct Frame {
        PlayerInput input;
        Pose pose;
        Vec3 velocity;
        Vec3 angularVelocity;
    };
    struct RecordedClip {
        std::string recordName;
        std::vector<Frame> frames; // never empty
    };

    float maxRecordingDuration = 300.0f; // s
    int maxRecordingFrames = 18000;

    RecorderMode mode = RecorderMode::Neutral;
    std::optional<RecordedClip> recordedClip; // the last finished recording

    /// Starts a recording, or finishes the one that runs.
    void Record();
    /// Starts the replay, or stops it. Does nothing without a clip; an unfinished recording is dropped.
    void Play();
    /// Finishes a recording or ends a replay, and gives the car back to its driver.
    void Stop();
    void ClearRecordedClip() { recordedClip.reset(); }

private:
    void OnEnable() override { ClearFrames(); }
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    void RecordFrame();
    void ReplayFrame();
    void SaveRecording();
    void ClearFrames();
    void SetExternalControl(bool external);

    std::vector<Frame> _frames;
    float _recordingTime = 0.0f;
    size_t _playbackFrame = 0; // counted, since a sum of step lengths would repeat or skip frames
};

} // namespace tolvane
