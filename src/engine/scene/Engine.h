#pragma once

#include "engine/core/Event.h"

#include <filesystem>

namespace tolvane {

class CredentialStore;
class DataFolder;
class PreferenceStore;

/// One run of the game: it owns the data folder and turns the frame loop (System.h shows a frame's order). It knows no
/// window; a host calls RunFrame and draws afterwards. One exists at a time, and when it is destroyed every object,
/// task, system and GameStatic goes with it, so that the next starts as in a new process.
class Engine {
public:
    struct Options {
        std::filesystem::path dataFolder;
        /// Real time and UTC then pass only by the seconds given to RunFrame.
        bool virtualTime = false;
        std::uint64_t seed = 1;
        double utcShift = 0.0; // s
    };

    /// Why the game stands still. It runs again when no reason is left.
    enum class Suspension { Minimised = 1, Covered = 2 };

    /// Throws when the data folder can't be made, or another game is using it.
    explicit Engine(const Options& options);
    /// Quits first, unless that has happened.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Throws when none is running.
    static Engine& Current();
    static bool Exists();
    static bool IsMainThread();

    /// One frame, `seconds` after the last.
    void RunFrame(double seconds);

    /// Suspending takes the focus, calls OnPause, flushes the preferences and waits for the disk writer to put every
    /// save on the disk. Until it ends, no hook, wait or tween
    /// runs and only real time passes. Both take effect when the next frame begins.
    void SetSuspended(Suspension reason, bool suspended);
    bool IsSuspended() const { return _suspended; }
    void SetFocused(bool focused) { _windowFocused = focused; }

    /// Asks the host to leave its loop.
    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    /// Calls OnQuit, raises Quitting, destroys all objects, flushes the preferences and waits for the disk writer.
    void Quit();
    bool IsQuitting() const { return _quitting; }

    const std::filesystem::path& DataPath() const;
    PreferenceStore& Preferences() { return *_preferences; }
    CredentialStore& Credentials() { return *_credentials; }

    /// For listeners that aren't components; raised after the components' hooks.
    static inline StaticEvent<bool> PauseChanged;
    static inline StaticEvent<bool> FocusChanged;
    static inline StaticEvent<> Quitting;

private:
    static void ClearEverything();
    void ApplyPauseAndFocus();
    void RunGameFrame(double seconds);
    void RunSuspendedFrame();

    std::unique_ptr<DataFolder> _dataFolder;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<CredentialStore> _credentials;
    unsigned _suspensions = 0;
    bool _suspended = false;
    bool _windowFocused = true;
    bool _focused = true;
    bool _quitRequested = false;
    bool _quitting = false;
};

} // namespace tolvane
