/*
 * Runs the engine frame by frame on virtual time, with every wait counted in frames of
 * frameSeconds.
 */
#include "support/EngineTest.h"

#include "engine/async/Workers.h"

#include <cmath>

namespace tolvane {

EngineTest::EngineTest() {
    RestartEngine();
}

EngineTest::~EngineTest() {
    // The engine goes first, so that exceptions logged while it quits are caught by the check as
    // well.
    engine.reset();
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

void EngineTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        BackgroundWork::WaitForAll(frameSeconds);
        engine->RunFrame(frameSeconds);
    }
}

void EngineTest::RunFor(double seconds) {
    // Rounded, because the division can land just under a whole number: 0.6 s has to give 36
    // frames.
    RunFrames(static_cast<int>(std::lround(seconds / frameSeconds)));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, double seconds) {
    for (; !condition(); seconds -= frameSeconds) {
        // Comes after the condition, so one that is met by the last frame still counts.
        if (seconds <= 0.0) {
            return false;
        }
        RunFrames();
    }
    return true;
}

void EngineTest::RestartEngine(double utcShift) {
    engine.reset();
    engine.emplace(Engine::Options{.dataFolder = dataFolder.Path(), .virtualTime = true, .utcShift = utcShift});
}

} // namespace tolvane
