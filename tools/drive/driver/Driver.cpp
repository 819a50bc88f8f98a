/*
 * Steps the game frame by frame and turns a script's wishes into input events, waits and look-ups.
 * RunFrame is where the engine advances; Run, RunUntil, Click and PressKey are built on it, while
 * the other input methods only feed an event that a later frame picks up. Unless the options ask
 * for real time, a frame lasts a fixed FrameSeconds however long it took to compute. The look-ups
 * read the scene and the UI as they stand between frames, and the waits test them again after each
 * frame.
 */
#include "driver/Driver.h"

#include "engine/async/Workers.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/host/Host.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleSetDown.h"

namespace tolvane {
namespace {

constexpr int ClickingFinger = 9; // clear of the fingers that a script holds down itself

// The class must match exactly: typeid gives the component's own class, so the name of a base
// class finds nothing.
bool HasNameOrType(const SceneObject& object, std::string_view nameOrType) {
    return object.Name() == nameOrType || std::ranges::any_of(object.Components(), [&](const auto& pointer) {
               const Component& component = *pointer;
               return TypeName(typeid(component)) == nameOrType;
           });
}

} // namespace

Driver::Driver(const GameOptions& options) : _options(options) {
    // The host comes before the game. It is also declared before it, so it is destroyed after the
    // game that draws on it.
    if (options.render) {
        GetHost();
    }
    _game.emplace(options);
}

// Defined here, where Host is a complete type, as the unique_ptr needs to delete it.
Driver::~Driver() = default;

// Makes the host at first use. A driver that doesn't render therefore has none until a screenshot
// or a measurement asks for it.
Host& Driver::GetHost() {
    if (!_host) {
        _host = std::make_unique<Host>(Host::Options{.size = _options.size, .offscreen = true});
    }
    return *_host;
}

void Driver::RunFrame() {
    // In virtual time a stall lengthens the next frame once: after Stall(0.5) it lasts about 0.517
    // s, and the exchange sets the sum back to 0 for the one after.
    const double seconds =
        IsRealTime() ? _clock.Tick(1.0 / FrameSeconds) : FrameSeconds + std::exchange(_stalledSeconds, 0.0);
    // Virtual frames can run much faster than real time, so background work is waited for here.
    // The wait comes before BeginFrame, which keeps it out of the frame's statistics, and is
    // summed separately.
    if (!IsRealTime()) {
        const auto waitStart = std::chrono::steady_clock::now();
        BackgroundWork::WaitForAll(FrameSeconds);
        _heldForBackgroundSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
    }
    _stats.BeginFrame(_options.render);
    GetEngine().RunFrame(seconds);
    _stats.EndSimulation();
    if (_options.render) {
        _game->Draw(*_host);
    }
    // Without rendering there may be no host to ask, so empty draw statistics are passed.
    _stats.EndFrame(_options.render ? _host->GetRenderer().Stats() : DrawStats{});
}

void Driver::Run(double seconds) {
    // Half a frame is taken off so that rounding in the summed time can't add a frame. Run(0.05)
    // ends at about 0.042 s: after two frames 0.033 s have passed, a third reaches 0.05 s and the
    // loop stops. Run(0) runs none.
    const double end = Time::Real() + seconds - FrameSeconds / 2.0;
    while (Time::Real() < end && !GetEngine().IsQuitRequested()) {
        RunFrame();
    }
}

bool Driver::RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the first frame and before the time limit, so one that
    // already holds costs no frame, and one that comes true in the last frame still counts. A
    // requested quit ends the wait with false.
    for (const double end = Time::Real() + seconds; !condition(); RunFrame()) {
        if (Time::Real() >= end || GetEngine().IsQuitRequested()) {
            return false;
        }
    }
    return true;
}

void Driver::UntilView(std::string_view type, double seconds) {
    if (!RunUntil([&] { return TakesInput(type); }, seconds)) {
        throw DriveError(
            fmt::format("{} was not shown within {} s; the views are [{}].", type, seconds, fmt::join(Views(), ", ")));
    }
}

void Driver::UntilText(std::string_view text, double seconds) {
    if (!RunUntil([&] { return ShowsText(text); }, seconds)) {
        throw DriveError(fmt::format("'{}' was not shown within {} s; the texts are [{}].", text, seconds,
                                     fmt::join(CanvasQuery::VisibleTexts(), " | ")));
    }
}

void Driver::Stall(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The sleep alone would go unnoticed in virtual time, so the seconds are kept for the next
    // frame. Several stalls before it add up.
    _stalledSeconds += seconds;
}

void Driver::Click(std::string_view nameOrCaption) {
    const std::optional<CanvasQuery::Target> target = CanvasQuery::Find(nameOrCaption);
    if (!target) {
        throw DriveError(fmt::format("Nothing visible is called '{}'; the buttons are [{}].", nameOrCaption,
                                     fmt::join(Buttons(), ", ")));
    }
    if (target->isCovered) {
        // Asks what a pointer would hit at that spot, to name the culprit in the error.
        const Ref<SceneObject> cover = CanvasQuery::HitAt(target->center);
        throw DriveError(fmt::format("'{}' is covered by '{}'.", nameOrCaption, cover ? cover->Name() : "nothing"));
    }
    // Press and release get a frame each, so the game sees the finger down in one and up in the
    // next. The release goes to the same point even if the object has moved meanwhile.
    InputFeed::PointerDown(ClickingFinger, target->center);
    RunFrame();
    InputFeed::PointerUp(ClickingFinger, target->center);
    RunFrame();
}

void Driver::Finger(int id, PointerPhase phase, Vec2 position) {
    const auto feed = phase == PointerPhase::Down   ? InputFeed::PointerDown
                      : phase == PointerPhase::Move ? InputFeed::PointerMove
                                                    : InputFeed::PointerUp;
    // Turns y over, as the feed counts from the bottom: on a screen 720 high, 100 from the top
    // becomes 620. Click passes its target's centre as it is.
    feed(id, {position.x, static_cast<float>(Screen::Height()) - position.y});
}

void Driver::Key(std::string_view name, bool down) {
    InputFeed::Key(name, down);
}

void Driver::PressKey(std::string_view name) {
    for (const bool down : {true, false}) {
        Key(name, down);
        RunFrame();
    }
}

void Driver::Type(std::string_view text) {
    InputFeed::Text(text);
}

void Driver::Pad(std::string_view axis, float value) {
    const bool stick = axis == "steer";
    if (!stick && axis != "throttle" && axis != "brake") {
        throw DriveError(fmt::format("There is no pad axis '{}'; it is throttle, brake or steer.", axis));
    }
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(value >= (stick ? -1.0f : 0.0f) && value <= 1.0f)) {
        throw DriveError(fmt::format("The {} goes from {} to 1, not {}.", axis, stick ? -1 : 0, value));
    }
    using enum Host::GamepadAxis;
    // The names were checked above, so what is neither "steer" nor "throttle" is "brake".
    Host::FeedGamepadAxis(stick ? LeftX : axis == "throttle" ? RightTrigger : LeftTrigger, value);
}

void Driver::Place(const Pose& pose) {
    if (!Car()) {
        throw DriveError("There is no car to place.");
    }
    VehicleSetDown::Place(*Car(), pose);
}

void Driver::Place(std::string_view name) {
    const std::vector<SceneObject*> found = Find(name);
    if (found.empty()) {
        throw DriveError(fmt::format("Nothing is called '{}'.", name));
    }
    // Takes the first match, though several objects may share a name or class. Only the yaw of its
    // rotation is kept, so a tilted marker doesn't tilt the car.
    const Transform& marker = found.front()->GetTransform();
    Place(Pose::Facing(marker.Position(), math::Yaw(marker.Forward())));
}

std::vector<const UIViewBase*> Driver::ShownViews() const {
    std::vector<const UIViewBase*> shown;
    if (!GameUIManager::Exists()) {
        return shown;
    }
    const auto collect = [&shown](const auto& views) {
        for (const auto& ref : views) {
            // Entries may be empty and are skipped.
            const UIViewBase* view = ref.Get();
            if (view && view->VisibilityState() == UIViewBase::UIVisibilityState::Showed) {
                shown.push_back(view);
            }
        }
    };
    const GameUIManager& ui = *GameUIManager::Instance();
    collect(ui.allScreens);
    collect(ui.allTabs);
    collect(ui.allOverlays);
    collect(ui.allPopups);
    return shown;
}

std::vector<std::string> Driver::Views() const {
    std::vector<std::string> names;
    for (const UIViewBase* view : ShownViews()) {
        names.push_back(TypeName(typeid(*view)));
    }
    return names;
}

bool Driver::ShowsView(std::string_view type) const {
    return std::ranges::count(Views(), type) > 0;
}

bool Driver::TakesInput(std::string_view type) const {
    // A view counts as shown once its own fade is over, and then its buttons come in, one after another: each is ready
    // when neither it nor anything between it and the view still slides, fades or swells in.
    const auto ready = [](const UIViewBase* view) {
        const SceneObject& root = view->Object();
        for (const Button* button : root.GetComponentsInChildren<Button>()) {
            // Climbs from the button to the view, the view included, and stops there: for a button
            // in a panel, it checks button, panel and view. A view without buttons is ready at
            // once.
            for (const SceneObject* at = &button->Object(); at; at = at == &root ? nullptr : at->Parent()) {
                if (Tween::IsAnyEndingOn(*at)) {
                    return false;
                }
            }
        }
        return true;
    };
    return std::ranges::any_of(ShownViews(),
                               [&](const UIViewBase* view) { return TypeName(typeid(*view)) == type && ready(view); });
}

bool Driver::ShowsText(std::string_view text) const {
    // Part of a text is enough, with upper and lower case told apart: "Play" is found in "Play
    // again".
    return std::ranges::any_of(CanvasQuery::VisibleTexts(),
                               [text](const std::string& shown) { return shown.find(text) != std::string::npos; });
}

std::vector<std::string> Driver::Buttons() const {
    std::vector<std::string> names;
    for (const Ref<Button>& button : CanvasQuery::ClickableButtons()) {
        names.push_back(button->Name());
    }
    return names;
}

std::vector<SceneObject*> Driver::Find(std::string_view nameOrType) const {
    std::vector<SceneObject*> found;
    for (const SceneObject* root : Scene::Roots()) {
        root->Visit(Include::ActiveOnly, [&](SceneObject& object) {
            if (object.IsActiveInHierarchy() && HasNameOrType(object, nameOrType)) {
                found.push_back(&object);
            }
        });
    }
    return found;
}

MainVehicleBehaviour* Driver::Car() const {
    return GameManager::Exists() ? GameManager::Instance()->SpawnedVehicle().Get() : nullptr;
}

void Driver::Screenshot(const std::filesystem::path& file) {
    GetHost().Screenshot(file);
}

// Draws through the host and not through RunFrame, so no game time passes and the frame isn't in
// the statistics. Measuring is switched on for this one draw.
std::vector<Renderer::SeenDraw> Driver::MeasureSeen() {
    Renderer& renderer = GetHost().GetRenderer();
    renderer.MeasureSeen(true);
    GetHost().Draw();
    renderer.MeasureSeen(false);
    return renderer.LastSeen();
}

} // namespace tolvane
