#pragma once

#include "engine/render/Renderer.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace tolvane {

/// There is no display, or no OpenGL ES 3. Its message is one line, fit to show.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The game's window with its GL context and Renderer, and the source of its input. One exists at a time, on the main
/// thread. It runs no loop: its owner calls Poll, advances the game, and calls Draw and Present. The driver draws on
/// threads of its own, so an owner that presents a frame after the game has run the next one lets it be drawn
/// meanwhile.
class Host {
public:
    struct Options {
        std::string title = "Tolvane";
        IVec2 size{1280, 720};
        /// Draws into memory and needs no display. It has no input and always has the focus.
        bool offscreen = false;
        bool verticalSync = true;
    };

    /// What the window and the process have been told.
    struct Status {
        bool quitRequested = false; // the window was closed, or SIGINT or SIGTERM came
        bool minimized = false;
        bool focused = true;
    };

    /// Throws HostError.
    explicit Host(const Options& options);
    ~Host();

    /// Passes the waiting device events to InputFeed and the window's size to Screen.
    const Status& Poll();

    Renderer& GetRenderer() { return *_renderer; }
    /// Sends the scene as it is now to be drawn, bending the skins that it shows first, and returns while the driver's
    /// threads are still drawing it.
    void Draw();
    /// As Draw, but what the next Present shows is the scene of the call before, under the canvases as they are now
    /// (Renderer::DrawAhead): a frame's pixels are finished while the next one's triangles are set up.
    void DrawAhead();
    /// Shows what was drawn, once it is done; offscreen it only waits for that. Nothing, when nothing was drawn since
    /// the last call.
    void Present();
    /// Draws the scene as it is now and saves it as a PNG file. Throws when that cannot be written.
    void Screenshot(const std::filesystem::path& file);

    std::string ClipboardText() const;
    void SetClipboardText(const std::string& text);

    /// How many threads a software GL driver is asked to shade pixels with, unless the player chose: one for each
    /// processor that this process may use, less one for the game's thread and one for the driver's GL thread.
    static int PixelThreads();

    /// Whether a key goes by that name, in any case: the names of Input. Needs no window.
    static bool IsKeyName(std::string_view name);

    /// A gamepad's axis, as the pad's own events name it.
    enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
    /// Passes the input layer the event that a gamepad sends when that axis moves to `position`: -1 to 1 on a stick,
    /// right and down positive, 0 to 1 on a trigger, in the pad's own steps. It takes the road of a real pad's events,
    /// for a scripted player. Needs no window.
    static void FeedGamepadAxis(GamepadAxis axis, float position);

private:
    struct Window;

    void HandleWindowEvent(int kind);
    void KeepToTargetFrameRate();
    void Send(bool ahead);
    void LetCompilerMemoryGoNowAndThen();

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    Status _status;
    std::chrono::steady_clock::time_point _nextFrame;
    std::int64_t _compilerLookedAt = 0; // the frame
    bool _drawn = false;                // since the last Present
};

} // namespace tolvane
