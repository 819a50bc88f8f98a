/*
 * Turns one line of text into calls on a Driver and answers with one line of JSON. Execute splits
 * the line into Words, takes the command from the front and looks it up first in Questions, whose
 * functions return fields for the answer, then in Actions, whose functions return nothing.
 * Handlers with arguments read them in the order written and check for leftovers before they act,
 * so that a malformed line throws before the game is touched. A standard exception from the
 * splitting, the reading or the driver ends up in Execute, which turns it into an error answer.
 */
#include "driver/Commands.h"

#include "driver/Driver.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "shell/save/SaveManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace tolvane {
namespace {

/// The words of a line, split and quoted as a shell does, and taken from the front.
class Words {
public:
    explicit Words(std::string_view line) {
        // The '#' is looked for only between words, so it starts a comment there but is plain text
        // inside a word: "click a#b # note" gives "click" and "a#b".
        for (std::size_t i = 0; i < line.size() && line[i] != '#';) {
            if (IsBlank(line[i])) {
                ++i;
            } else {
                // ReadWord moves i past the word itself. It takes at least one character, since
                // line[i] isn't blank here, so the loop can't hang.
                _words.push_back(ReadWord(line, i));
            }
        }
    }

    // The subtraction is unsigned, but can't wrap: Text alone moves _next, and only while a word
    // is left.
    std::size_t Left() const { return _words.size() - _next; }

    // The argument names the missing word in the error, as in "NAME is missing."
    std::string Text(std::string_view what) {
        if (Left() == 0) {
            throw DriveError(fmt::format("{} is missing.", what));
        }
        return _words[_next++];
    }

    double Number(std::string_view what) {
        constexpr double Largest = 1e7;
        const std::string word = Text(what);
        double number = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // The whole word must be used up, so "12abc" is refused. The size check is written as a
        // negation because from_chars also reads "nan", for which a plain "greater than" would be
        // false. The limit also keeps the callers' casts to int and float in range.
        if (error != std::errc() || end != word.data() + word.size() || !(std::abs(number) <= Largest)) {
            throw DriveError(fmt::format("{} must be a number, not '{}'.", what, word));
        }
        return number;
    }

    double Seconds() {
        const double seconds = Number("SECONDS");
        return seconds >= 0.0 ? seconds : throw DriveError("SECONDS can't be negative.");
    }

    // Returns the place of the word in the list, from 0. Callers rely on that order, so reordering
    // a list changes what its command does.
    std::size_t Choice(std::initializer_list<std::string_view> choices) {
        const std::string expected = fmt::format("One of {}", fmt::join(choices, ", "));
        const std::string word = Text(expected);
        const auto found = std::ranges::find(choices, word);
        if (found == choices.end()) {
            throw DriveError(fmt::format("{} was expected, not '{}'.", expected, word));
        }
        return static_cast<std::size_t>(found - choices.begin());
    }

    /// Complains of leftovers; call it before acting. Passes its argument through.
    template <class T>
    T Last(T value) const {
        // The argument has been evaluated by now, so Left counts what remains after the final word
        // was read. For "click Play now" the name is "Play", and "now" is reported as one word too
        // many.
        if (Left() > 0) {
            throw DriveError(fmt::format("'{}' is one word too many; quote a text with blanks.", _words[_next]));
        }
        return value;
    }

private:
    // A carriage return is blank too, so a line that ends in CR LF doesn't carry it into its last
    // word.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    // Reads from i to the next blank outside quotes and leaves i there. A quote may open in
    // mid-word, so a"b c"d is the single word "ab cd", and an empty pair of quotes gives an empty
    // word.
    static std::string ReadWord(std::string_view line, std::size_t& i) {
        std::string word;
        char quote = 0;
        for (; i < line.size() && (quote || !IsBlank(line[i])); ++i) {
            // A backslash takes the next character literally, except within single quotes, where
            // it is ordinary text. One at the very end of the line has nothing to escape and is
            // kept.
            if (line[i] == '\\' && quote != '\'' && i + 1 < line.size()) {
                word += line[++i];
            } else if (quote ? line[i] == quote : line[i] == '"' || line[i] == '\'') {
                // Closes the open quote or opens a new one. The other kind of quote inside an open
                // one doesn't get here and is kept as text.
                quote = quote ? '\0' : line[i];
            } else {
                word += line[i];
            }
        }
        return quote ? throw DriveError("A quote is not closed.") : word;
    }

    std::vector<std::string> _words;
    // Index of the next word to hand out; the words before it have been taken.
    std::size_t _next = 0;
};

Json PositionOf(const SceneObject& object) {
    const Vec3 position = object.GetTransform().Position();
    return {position.x, position.y, position.z};
}

// The car must have its controller, which is used unchecked; a damage receiver is optional, and
// without one the health is reported as full.
Json CarState(const MainVehicleBehaviour& car) {
    const Vexo_CarControllerV4& controller = *car.vehicleController;
    // The gear is -1 while the direction is negative and otherwise counts from 1, so a currentGear
    // of 0 is reported as 1.
    return {{"id", static_cast<int>(car.vehicleID)},
            {"position", PositionOf(car.Object())},
            {"yaw", car.GetTransform().EulerAngles().y},
            {"speed_kmh", controller.speed},
            {"max_speed_kmh", controller.maxspeed},
            {"gear", controller.direction < 0 ? -1 : controller.currentGear + 1},
            {"rpm", controller.engineRPM},
            {"health", car.damageReceiver ? car.damageReceiver->EngineHealth() : VehicleDamageReceiver::MaxHealth},
            {"grounded", controller.isGrounded}};
}

/// The other players' cars, where they are drawn.
Json RemoteCars() {
    Json cars = Json::array();
    for (const Ref<NetworkVehicle>& vehicle : NetworkVehicle::All()) {
        const NetworkObject* networked = vehicle ? vehicle->Networked() : nullptr;
        // A vehicle over which this side has state authority is its own, not another player's, and
        // is left out, as is one without a network object or a car.
        if (networked && !networked->HasStateAuthority() && vehicle->Car()) {
            cars.push_back({{"position", PositionOf(vehicle->Car()->Object())}});
        }
    }
    return cars;
}

// Without a car the "car" field is JSON null, so the set of fields stays the same.
Json State(Driver& driver, Words&) {
    return {{"time", Time::Real()},
            {"scene", Scene::CurrentName()},
            {"views", driver.Views()},
            {"texts", CanvasQuery::VisibleTexts()},
            {"buttons", driver.Buttons()},
            {"gold", SaveManager::Gold()},
            {"on_foot", OnFootModeController::Exists() && OnFootModeController::Instance()->IsOnFoot()},
            {"car", driver.Car() ? CarState(*driver.Car()) : Json()},
            {"remote_cars", RemoteCars()}};
}

// Asking empties the statistics, so two questions in a row cover separate stretches of frames.
Json Stats(Driver& driver, Words&) {
    const FrameStats::Summary stats = driver.TakeStats();
    return {
        {"frames", stats.frames},
        {"frame_ms", {{"mean", stats.meanMs}, {"median", stats.medianMs}, {"p99", stats.p99Ms}, {"max", stats.maxMs}}},
        {"longest_frame_work", stats.longestWork},
        {"cpu_ms", stats.medianCpuMs},
        {"triangles", stats.triangles},
        {"draws", stats.draws},
        {"vertices", stats.vertices},
        {"allocations_per_frame", stats.allocationsPerFrame},
        {"errors_logged", stats.errorsLogged},
        {"rss_mb", stats.residentMb}};
}

// Finding nothing is a valid answer with an empty list, whereas "place" with an unknown name is an
// error.
Json Find(Driver& driver, Words& words) {
    Json found = Json::array();
    for (const SceneObject* object : driver.Find(words.Last(words.Text("NAME")))) {
        found.push_back({{"name", object->Name()}, {"position", PositionOf(*object)}});
    }
    return {{"found", found}};
}

void Until(Driver& driver, Words& words) {
    const bool isView = words.Choice({"view", "text"}) == 0;
    const std::string wanted = words.Text(isView ? "TYPE" : "TEXT");
    // The time limit is optional. A text with blanks needs quotes: in "until text Play now" the
    // word "now" is read as SECONDS and refused.
    const double seconds = words.Last(words.Left() > 0 ? words.Seconds() : Driver::DefaultPatience);
    isView ? driver.UntilView(wanted, seconds) : driver.UntilText(wanted, seconds);
}

void Finger(Driver& driver, Words& words) {
    const auto id = static_cast<int>(words.Number("ID"));
    // The index is cast straight to PointerPhase, so the words must stand in the order of its
    // values.
    const auto phase = static_cast<PointerPhase>(words.Choice({"down", "move", "up"}));
    // X gets a statement of its own because the order in which a call's arguments are evaluated
    // isn't fixed, and Y must be read after it.
    const double x = words.Number("X");
    driver.Finger(id, phase, Vec2(x, words.Last(words.Number("Y"))));
}

void Key(Driver& driver, Words& words) {
    const std::string name = words.Text("NAME");
    const bool down = words.Last(words.Choice({"down", "up"})) == 0;
    // An unknown name is refused here, before the driver is called, so that a misspelt key fails
    // with a hint.
    if (!Host::IsKeyName(name)) {
        throw DriveError(fmt::format("There is no key '{}'; keys go by their SDL names, such as W, Space, Escape, "
                                     "Return or 'Left Shift'.",
                                     name));
    }
    driver.Key(name, down);
}

void Pad(Driver& driver, Words& words) {
    const std::string axis = words.Text("AXIS");
    driver.Pad(axis, static_cast<float>(words.Last(words.Number("VALUE"))));
}

void Place(Driver& driver, Words& words) {
    // One word is a name; none leads there too and gives "NAME is missing." Two or more are read
    // as X Y Z YAW, so "place 1 2" complains that Z is missing.
    if (words.Left() <= 1) {
        driver.Place(words.Text("NAME"));
        return;
    }
    // Braces evaluate their items from left to right, which parentheses wouldn't promise; the
    // words are taken in that order.
    const Vec3 position{words.Number("X"), words.Number("Y"), words.Number("Z")};
    driver.Place(Pose::Facing(position, static_cast<float>(words.Last(words.Number("YAW")))));
}

/// What a drawable is counted under: a cell of scenery by its layer's name, anything else by its object's layer.
std::string GroupOf(const Drawable& drawable) {
    const SceneObject& object = drawable.Object();
    if (const SceneObject* parent = object.Parent(); parent && parent->Name() == "Scenery") {
        // Keeps the name up to its first blank. Without a blank, find returns npos and substr
        // gives the whole name.
        return object.Name().substr(0, object.Name().find(' '));
    }
    const std::string_view layer = Layers::Name(object.Layer());
    return layer.empty() ? fmt::format("layer {}", object.Layer()) : std::string(layer);
}

/// Draws a frame and tells, group by group, how many of the triangles that it sent put no pixel on screen, and of
/// those left out as hidden, how many would have shown.
Json Seen(Driver& driver, Words&) {
    struct Count {
        int draws = 0, triangles = 0, unseenDraws = 0, unseenTriangles = 0, culledDraws = 0, culledTriangles = 0,
            culledSeen = 0;
    };
    std::map<std::string, Count> groups;
    for (const Renderer::SeenDraw& draw : driver.MeasureSeen()) {
        // A draw is counted in its own group and again in "all". Both pointers stay valid while
        // groups grows, since a std::map doesn't move its elements.
        for (Count* count : {&groups[draw.drawable ? GroupOf(*draw.drawable) : "other"], &groups["all"]}) {
            // A culled draw goes into the culled counters alone, so "draws" and "triangles" cover
            // just what was sent. The continue moves on to the second counter, not to the next
            // draw.
            if (draw.culled) {
                ++count->culledDraws;
                count->culledTriangles += draw.triangles;
                count->culledSeen += draw.seen ? 1 : 0;
                continue;
            }
            ++count->draws;
            count->triangles += draw.triangles;
            count->unseenDraws += draw.seen ? 0 : 1;
            // Visibility is known per draw, not per triangle: a draw of 500 triangles adds all 500
            // when it showed nothing, and none once a single pixel showed.
            count->unseenTriangles += draw.seen ? 0 : draw.triangles;
        }
    }
    // Starts as an object, so that without a draw the answer is {} and not null.
    Json answer = Json::object();
    for (const auto& [name, count] : groups) {
        answer[name] = {{"draws", count.draws},
                        {"triangles", count.triangles},
                        {"unseen_draws", count.unseenDraws},
                        {"unseen_triangles", count.unseenTriangles},
                        {"culled_draws", count.culledDraws},
                        {"culled_triangles", count.culledTriangles},
                        {"culled_seen", count.culledSeen}};
    }
    return {{"seen", answer}};
}

// These must return JSON objects, because Execute merges their fields into the answer.
const std::map<std::string, Json (*)(Driver&, Words&)> Questions{
    {"find", Find}, {"state", State}, {"stats", Stats}, {"seen", Seen}};

// "quit" only asks the engine to stop, so its answer is still returned; the driver's waiting loops
// look for that request.
const std::map<std::string, void (*)(Driver&, Words&)> Actions{
    {"run", [](Driver& driver, Words& words) { driver.Run(words.Last(words.Seconds())); }},
    {"until", Until},
    {"click", [](Driver& driver, Words& words) { driver.Click(words.Last(words.Text("NAME"))); }},
    {"pointer", Finger},
    {"key", Key},
    {"pad", Pad},
    {"type", [](Driver& driver, Words& words) { driver.Type(words.Last(words.Text("TEXT"))); }},
    {"place", Place},
    {"screenshot", [](Driver& driver, Words& words) { driver.Screenshot(words.Last(words.Text("FILE"))); }},
    {"stall", [](Driver& driver, Words& words) { driver.Stall(words.Last(words.Seconds())); }},
    {"quit", [](Driver& driver, Words&) { driver.GetEngine().RequestQuit(); }},
};

} // namespace

std::string Execute(Driver& driver, std::string_view line) {
    Json answer = {{"ok", true}};
    try {
        // Built inside the try block, so that an unclosed quote becomes an error answer too.
        Words words(line);
        if (words.Left() == 0) {
            return {};
        }
        const std::string command = words.Text("COMMAND");
        if (const auto question = Questions.find(command); question != Questions.end()) {
            // The fields land beside "ok" at the top level, so a question shouldn't return a field
            // of that name.
            answer.update(question->second(driver, words));
        } else if (const auto action = Actions.find(command); action != Actions.end()) {
            action->second(driver, words);
        } else {
            throw DriveError(fmt::format("There is no command '{}'.", command));
        }
    } catch (const std::exception& error) {
        // Replaces the answer as a whole, so no half-filled fields go out with an error.
        answer = {{"ok", false}, {"error", error.what()}};
    }
    return PrintJson(answer);
}

} // namespace tolvane
