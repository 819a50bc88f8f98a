#pragma once

#include "content/Game.h"
#include "driver/FrameStats.h"
#include "engine/host/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/math/Pose.h"
#include "engine/render/Renderer.h"

namespace tolvane {

class MainVehicleBehaviour;
class SceneObject;
class UIViewBase;

/// A step of a script that couldn't be done.
class DriveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole game, played by a program instead of a person. Input enters as real pointer and key events, and time
/// passes only within these calls. A call that can't do what it says throws DriveError.
class Driver {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    static constexpr double DefaultPatience = 60.0; // s

    explicit Driver(const GameOptions& options);
    ~Driver();

    Engine& GetEngine() { return _game->GetEngine(); }
    bool IsRealTime() const { return _options.realTime; }

    void RunFrame();
    void Run(double seconds);
    /// False when the condition still doesn't hold after that long.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = DefaultPatience);
    /// Until a view of that class is fully shown and takes input: its entrance played out, so that its buttons stand
    /// where they will stay and can be clicked.
    void UntilView(std::string_view type, double seconds = DefaultPatience);
    void UntilText(std::string_view text, double seconds = DefaultPatience);
    /// Blocks the main loop for real seconds.
    void Stall(double seconds);

    /// Presses and releases on the topmost visible object of that name or caption, which must not be covered.
    void Click(std::string_view nameOrCaption);
    /// In pixels from the top left. Like Key and Type, it arrives with the next frame.
    void Finger(int id, PointerPhase phase, Vec2 position);
    void Key(std::string_view name, bool down);
    /// Down for a frame, and up again.
    void PressKey(std::string_view name);
    void Type(std::string_view text);
    /// A gamepad's trigger or stick held there until changed, sent as the pad's own events: "throttle" and "brake"
    /// 0 to 1, "steer" -1 to 1.
    void Pad(std::string_view axis, float value);

    /// Sets the player's car down at rest.
    void Place(const Pose& pose);
    void Place(std::string_view name);

    /// The class names of the views that are fully shown.
    std::vector<std::string> Views() const;
    bool ShowsView(std::string_view type) const;
    bool ShowsText(std::string_view text) const;
    /// The object names of the buttons that a click would reach.
    std::vector<std::string> Buttons() const;
    /// The active objects of that name, or with a component of that class.
    std::vector<SceneObject*> Find(std::string_view nameOrType) const;
    /// Null without one.
    MainVehicleBehaviour* Car() const;

    /// Of the frames since the last call.
    FrameStats::Summary TakeStats() { return _stats.Take(); }
    /// Whether TakeStats gives every frame as well, for a trace.
    void KeepFrameRecords(bool on) { _stats.KeepRecords(on); }
    /// The real seconds that virtual frames have been held back, since the start, while a worker job or a request was
    /// under way: a disk's or a network's time, not the game's.
    double HeldForBackgroundSeconds() const { return _heldForBackgroundSeconds; }
    void Screenshot(const std::filesystem::path& file);
    /// Draws a frame and tells of each draw of the main view whether it put a pixel on screen.
    std::vector<Renderer::SeenDraw> MeasureSeen();

private:
    Host& GetHost();
    /// The fully shown views.
    std::vector<const UIViewBase*> ShownViews() const;
    bool TakesInput(std::string_view type) const;

    GameOptions _options;
    std::unique_ptr<Host> _host; // only once something is drawn
    std::optional<Game> _game;
    FrameClock _clock;
    FrameStats _stats;
    double _stalledSeconds = 0.0;
    double _heldForBackgroundSeconds = 0.0;
};

} // namespace tolvane
