/*
 * Starts, turns and ends one run of the game. RunFrame first applies changes of focus and
 * suspension, then runs either the full game frame or a reduced one; both end with World::EndFrame
 * and the output systems. The full frame runs systems, component hooks and waiting code in a fixed
 * order. The constructor and the destructor both clear the global state, which is why only one
 * engine may exist at a time.
 */
#include "engine/scene/Engine.h"

#include "engine/async/Wait.h"
#include "engine/async/Workers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/System.h"
#include "engine/scene/internal/World.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PreferenceStore.h"

#include <thread>

namespace tolvane {
namespace {

Engine* current = nullptr;
std::thread::id mainThread = std::this_thread::get_id();

template <class... Args>
void Raise(const Event<Args...>& event, Args... args) {
    try {
        event(args...);
    } catch (...) {
        Log::Exception("Engine");
    }
}

} // namespace

/// Everything goes in the order of who may still call whom: objects, waiting code, assets and statics, systems.
void Engine::ClearEverything() {
    World& world = World::Get();
    world.DestroyRoots(World::Home::Running);
    detail::StopWorkers();
    detail::PromiseBase::DestroyAll();
    detail::DropWaits();
    // Once more, for objects made while the tasks and waits were being dropped.
    world.DestroyRoots(World::Home::Running);
    world.DestroyRoots(World::Home::Incoming);
    world.DestroyRoots(World::Home::Template);
    world.EndFrame();
    System::DestroyAll();
    StaticReset::RunAll();
    // Resetting the statics can let go of further objects and systems, so both are cleared again.
    world.EndFrame();
    System::DestroyAll();
}

Engine::Engine(const Options& options) {
    if (current) {
        throw std::logic_error("Only one engine can run at a time.");
    }
    ClearEverything();
    Time::Start(options.virtualTime, options.utcShift);
    Random::Shared() = Random(options.seed);
    _dataFolder = std::make_unique<DataFolder>(options.dataFolder);
    _preferences = std::make_unique<PreferenceStore>(DataPath() / "preferences.db");
    _credentials = std::make_unique<CredentialStore>(DataPath());
    mainThread = std::this_thread::get_id();
    // Set last: if the data folder or a store throws, no engine counts as running and another can
    // be tried.
    current = this;
}

Engine::~Engine() {
    Quit();
    ClearEverything();
    // Cleared last, so that hooks run by the clearing still find the engine through Current.
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) {
        throw std::logic_error("No engine is running.");
    }
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

bool Engine::IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

const std::filesystem::path& Engine::DataPath() const {
    return _dataFolder->Path();
}

void Engine::RunFrame(double seconds) {
    Time::PassRealTime(seconds);
    ApplyPauseAndFocus();
    if (_suspended) {
        RunSuspendedFrame();
    } else {
        RunGameFrame(seconds);
    }
    World::Get().EndFrame();
    System::RunAll(Phase::Output);
}

void Engine::RunGameFrame(double seconds) {
    World& world = World::Get();
    Time::BeginFrame(seconds);
    System::RunAll(Phase::Input);
    System::RunAll(Phase::Services);
    // Runs as many steps as Time says are due, which may be none. Code waiting for a step goes on
    // after each one.
    while (Time::NextStep()) {
        world.RunPhysicsStep();
        System::RunAll(Phase::Simulate);
        detail::ResumeWaits(detail::WaitPoint::PhysicsStep);
    }
    System::RunAll(Phase::Interpolate);
    System::RunAll(Phase::Pointers);
    world.RunFrame();
    detail::FinishJobs();
    DiskWriter::Finish();
    detail::ResumeWaits(detail::WaitPoint::Frame);
    System::RunAll(Phase::Animate);
    world.RunLateFrame();
    System::RunAll(Phase::Cameras);
    System::RunAll(Phase::Layout);
    world.RunFrameEnd();
    detail::ResumeWaits(detail::WaitPoint::FrameEnd);
}

void Engine::RunSuspendedFrame() {
    // The game's clock gets zero seconds, and only the systems of the four phases below run: no
    // physics step, component frame hook or wait.
    Time::BeginFrame(0.0);
    for (const Phase phase : {Phase::Input, Phase::Services, Phase::Pointers, Phase::Layout}) {
        System::RunAll(phase);
    }
}

void Engine::SetSuspended(Suspension reason, bool suspended) {
    const auto bit = static_cast<unsigned>(reason);
    // With Minimised (1) and Covered (2) both set the value is 3. Clearing Minimised leaves 2, so
    // the game stays suspended.
    _suspensions = suspended ? _suspensions | bit : _suspensions & ~bit;
}

void Engine::ApplyPauseAndFocus() {
    const bool suspended = _suspensions != 0;
    // Suspension counts as a loss of focus, so components hear that the focus went before they
    // hear of the pause.
    const bool focused = _windowFocused && !suspended;
    // The first frame always tells of the focus.
    if (std::exchange(_focused, focused) != focused || Time::FrameCount() == 0) {
        World::Get().SendFocus(focused);
        Raise(FocusChanged, focused);
    }
    if (std::exchange(_suspended, suspended) != suspended) {
        World::Get().SendPause(suspended);
        Raise(PauseChanged, suspended);
        if (suspended) {
            // A game sent away may be ended without another word: what it saved must be on the disk by then. Nobody
            // sees this frame wait, but a disk that hangs must not hold the game: the wait gives up, and says so.
            _preferences->Flush();
            _preferences->WaitForWrites();
        }
    }
}

void Engine::Quit() {
    // Stops a hook or listener that calls Quit again, and the destructor after an explicit Quit.
    if (std::exchange(_quitting, true)) {
        return;
    }
    _quitRequested = true;
    World::Get().SendQuit();
    Raise(Quitting);
    World::Get().UnloadScene();
    World::Get().DestroyRoots(World::Home::Running);
    // Comes after the objects are destroyed, so that what they store in their last hooks is
    // flushed too. Both stores flush before the wait.
    _preferences->Flush();
    _credentials->Flush();
    _preferences->WaitForWrites();
}

} // namespace tolvane
