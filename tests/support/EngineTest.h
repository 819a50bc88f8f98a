#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Engine.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tolvane {

/// A real engine on virtual time, with an empty scene and a data folder of its own.
/// A test that leaves an unhandled exception in the log fails; one that expects it calls log.Clear().
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    void RunFrames(int count = 1);
    void RunFor(double seconds);
    /// False when the condition still doesn't hold after that long.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 60.0);

    /// Runs until the task ends, and returns its result or throws its error.
    template <class T>
    T Await(const Task<T>& task, double seconds = 60.0) {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, seconds)) << "The task did not end.";
        return task.Result();
    }

    /// Quits, and starts a new engine on the same data folder.
    void RestartEngine(double utcShift = 0.0);

    double frameSeconds = 1.0 / 60.0;
    LogCapture log;
    TemporaryFolder dataFolder;
    std::optional<Engine> engine;
};

} // namespace tolvane
