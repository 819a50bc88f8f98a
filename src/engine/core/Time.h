#pragma once

#include <chrono>
#include <cstdint>

namespace tolvane {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// The game's clocks, in seconds since the engine started. All of them can be virtual, so nothing else reads the
/// system's. Main thread only.
class Time {
public:
    static constexpr float PhysicsStep = 0.02f;
    /// A longer frame slows the game down instead of leaping ahead.
    static constexpr float MaxDelta = 0.25f;

    /// Game time: it follows the time scale. Within a physics step, Now and Delta are that step's.
    static float Now() { return static_cast<float>(_state.now); }
    static double PreciseNow() { return _state.now; }
    static float Delta() { return _state.delta; }

    /// Frame time that ignores the time scale. It stands still while the game is suspended.
    static float UnscaledNow() { return static_cast<float>(_state.unscaledNow); }
    static double PreciseUnscaledNow() { return _state.unscaledNow; }
    static float UnscaledDelta() { return _state.unscaledDelta; }

    /// Never stands still, neither within a frame nor while the game is suspended.
    static double Real();
    static UtcTime Utc();
    static std::int64_t UnixSeconds();

    static float Scale() { return _state.scale; }
    /// Takes effect with the next frame.
    static void SetScale(float scale) { _state.scale = scale > 0.0f ? scale : 0.0f; }

    static std::int64_t FrameCount() { return _state.frames; }
    static bool InPhysicsStep() { return _state.inStep; }
    /// How far this frame lies between the last two physics steps' poses, 0..1.
    static float StepFraction();

private:
    friend class Engine;

    struct State {
        double now = 0.0;
        double frameNow = 0.0;
        double unscaledNow = 0.0;
        double virtualReal = 0.0;
        float delta = 0.0f;
        float frameDelta = 0.0f;
        float unscaledDelta = 0.0f;
        float scale = 1.0f;
        std::int64_t frames = 0;
        std::int64_t steps = 0;
        bool inStep = false;
        bool isVirtual = false;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        UtcTime utcAtStart{};
        std::chrono::milliseconds utcShift{};
    };

    static void Start(bool isVirtual, double utcShift);
    static void PassRealTime(double seconds) { _state.virtualReal += seconds; }
    static void BeginFrame(double seconds);
    /// Enters the next step that is due; otherwise returns to the frame's time and answers false.
    static bool NextStep();

    static State _state;
};

} // namespace tolvane
