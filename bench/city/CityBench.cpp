// Drives a lap of downtown in the real game and prints what it costs: frame times and memory while drawn in software
// at 1280x720 with the default settings and traffic, the speed of the simulation without drawing, the time to build
// the garage and the city, and whether the loading bar kept moving; then, in a game of its own, the frames of the first
// coin, its offer, the first nitro, the first crash and the way back to the garage, and what the longest frames did
// besides their usual work, and what the drawn lap's frames above its 95th and 99th percentile have in common.
// Usage: tolvane-bench-city [--runs N] [--drawn yes|no] [--popup open|closed] [--trace FOLDER]; with
// "--drawn no" only the lap without drawing. The lap without drawing has a process of its own either way, started once
// the disk has taken what the runs before it wrote, so that both ways measure the same thing; it lasts about a second,
// so it also says where that second went.

#include "BenchMain.h"
#include "FrameTrace.h"
#include "content/city/CityPlan.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/GarageScene.h"
#include "driver/CountAllocations.h"
#include "driver/Driver.h"
#include "driver/RoutePilot.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "shell/loading/LoadingBar.h"
#include "shell/loading/LoadingScreen.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double LapLimit = 400.0;    // s of game time; a lap takes under two minutes
constexpr double WarmUpSeconds = 5.0; // of the drive

/// Whether the drawn lap closes the rating popup that greets the driver in the city, as a player would, or drives the
/// lap with it and its dimmed screen up, as the figures before had it.
bool closePopup = false;
/// Where each drawn lap's frames are written, one file a run; none when empty.
std::filesystem::path traceFolder;
int runNumber = 0; // of the drawn laps, from 1

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double MainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// The main thread's seconds on a processor and waiting in line for one, as the scheduler counts them.
struct Scheduled {
    double running = 0.0;
    double waiting = 0.0;

    static Scheduled Now() {
        std::ifstream stat("/proc/thread-self/schedstat");
        std::uint64_t running = 0;
        std::uint64_t waiting = 0;
        stat >> running >> waiting;
        return {1e-9 * static_cast<double>(running), 1e-9 * static_cast<double>(waiting)};
    }
};

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

/// Real seconds spent in the steps of each scene's build, and in creating what they made.
class BuildTimer {
public:
    BuildTimer() {
        Wrap("MainMenu", GarageSceneSteps);
        Wrap("Game", CitySceneSteps);
        Scene::Loaded.Add([this](const std::string& name) {
            if (_seconds.contains(name)) {
                _seconds[name] += SecondsSince(_lastStepEnd);
            }
        });
    }

    double Seconds(const std::string& scene) const { return _seconds.contains(scene) ? _seconds.at(scene) : 0.0; }

private:
    void Wrap(const std::string& scene, std::vector<Scene::Step> (*steps)()) {
        Scene::Register(scene, [this, scene, steps] {
            const Clock::time_point start = Clock::now();
            std::vector<Scene::Step> recipe = steps();
            _seconds[scene] = SecondsSince(start);
            std::vector<Scene::Step> timed;
            for (Scene::Step& step : recipe) {
                timed.emplace_back([this, scene, step = std::move(step)] {
                    const Clock::time_point start = Clock::now();
                    step();
                    _lastStepEnd = Clock::now();
                    _seconds[scene] += std::chrono::duration<double>(_lastStepEnd - start).count();
                });
            }
            return timed;
        });
    }

    std::map<std::string, double> _seconds;
    Clock::time_point _lastStepEnd;
};

/// How the loading screen looked while it was up: the longest frame, and the longest stretch in which the bar stood.
struct LoadingWatch {
    double longestFrameMs = 0.0;
    std::string longestWork;
    double longestStandSeconds = 0.0; // of game time, while the bar was short of full
    float standValue = 0.0f;          // where it stood then

    void Watch(Driver& game, const std::function<bool()>& done) {
        float lastValue = -1.0f;
        double standingSince = Time::PreciseUnscaledNow();
        while (!done()) {
            const Clock::time_point start = Clock::now();
            game.RunFrame();
            if (const double ms = 1000.0 * SecondsSince(start); ms > longestFrameMs) {
                longestFrameMs = ms;
                longestWork = game.TakeStats().longestWork;
            }
            const float value = BarValue();
            if (value != lastValue || value >= LoadingBar::FullValue || value < 0.0f) {
                lastValue = value;
                standingSince = Time::PreciseUnscaledNow();
            }
            if (Time::PreciseUnscaledNow() - standingSince > longestStandSeconds) {
                longestStandSeconds = Time::PreciseUnscaledNow() - standingSince;
                standValue = value;
            }
            if (Time::PreciseUnscaledNow() > 120.0 + standingSince) {
                throw DriveError("The loading never ended.");
            }
        }
    }

    static float BarValue() {
        if (!GameUIManager::Exists()) {
            return -1.0f;
        }
        for (const auto& screen : GameUIManager::Instance()->allScreens) {
            if (const auto* loading = dynamic_cast<const LoadingScreen*>(screen.Get());
                loading && loading->Object().IsActiveInHierarchy() && loading->Bar()) {
                return loading->Bar()->Value();
            }
        }
        return -1.0f;
    }
};

struct Figures {
    double fps = 0.0;
    double p99Ms = 0.0;
    double cpuMs = 0.0;      // the main thread's processor time a frame, the median, which a busy machine moves less
    double glThreadMs = 0.0; // the driver's GL thread's processor time a frame, the mean over the lap
    double pixelThreadsMs = 0.0; // all the pixel threads' together
    double updateMs = 0.0;       // the game's update in a drawn frame, before the drawing: the median
    double firstP99Ms = 0.0;     // over the first seconds of the drive
    double firstMaxMs = 0.0;
    double residentMb = 0.0;
    double peakResidentMb = 0.0;
    double triangles = 0.0;
    double draws = 0.0;
    double vertices = 0.0;
    double timesRealTime = 0.0;
    double timesCpuTime = 0.0; // the same against the main thread's processor time, which a busy machine hardly moves
    // Where the real time of the lap without drawing went: the main thread on a processor, in line for one (another
    // process had it), and held back while a worker wrote to the disk (as a frame is while outside work is under way).
    double lapRealSeconds = 0.0;
    double lapRunningSeconds = 0.0;
    double lapQueuedSeconds = 0.0;
    double lapHeldSeconds = 0.0;
    double garageSeconds = 0.0;
    double citySeconds = 0.0;
    double loadingFrameMs = 0.0;
    double loadingStandSeconds = 0.0;
    double bootRealSeconds = 0.0; // to the garage's menu, with its first car
    double cityLoadRealSeconds = 0.0;
    double lapKm = 0.0;
    double allocationsPerFrame = 0.0; // the median while driving steadily
    // The longest frames of the first coin, its offer, the first nitro and the first crash, and of all frames after
    // loading, in both drawn games.
    double coinMs = 0.0;
    double offerMs = 0.0;
    double nitroMs = 0.0;
    double crashMs = 0.0;
    double afterLoadingMs = 0.0;
    // What the longest frames did besides their usual work; the figures go through a pipe, so no std::string.
    std::array<char, 160> firstMaxWork{};
    std::array<char, 160> afterLoadingWork{};
    double backToGarageMs = 0.0; // the longest frame of the way back, loading screen and all
    std::array<char, 160> backToGarageWork{};
};

void Keep(std::array<char, 160>& text, const std::string& work) {
    text = {};
    std::copy_n(work.begin(), std::min(work.size(), text.size() - 1), text.begin());
}

/// Takes the frames since the last call, and keeps what the longest did if it is the longest after loading so far.
FrameStats::Summary TakeAfterLoading(Driver& game, Figures& figures) {
    FrameStats::Summary stats = game.TakeStats();
    if (stats.maxMs > figures.afterLoadingMs) {
        figures.afterLoadingMs = stats.maxMs;
        Keep(figures.afterLoadingWork, stats.longestWork);
    }
    return stats;
}

GameOptions Options(const std::filesystem::path& folder, bool render) {
    return {.dataFolder = folder,
            .size = {1280, 720},
            .adOutcome = AdOutcome::Instant,
            .seed = 1,
            .realTime = false,
            .render = render};
}

/// From the garage's menu, by way of the choice of mode where there is one.
void DriveIntoCity(Driver& game, LoadingWatch& loading) {
    game.Click("playButton");
    loading.Watch(game, [&] { return game.ShowsView("GameplayScreen") || game.ShowsView("ModeSelectScreen"); });
    if (game.ShowsView("ModeSelectScreen")) {
        game.Click("singleplayerButton");
        loading.Watch(game, [&] { return game.ShowsView("GameplayScreen"); });
    }
}

/// One lap from the spawn, or its first seconds. Returns the game seconds that it took.
// Not inlined, so that a profiler can count the lap apart.
[[gnu::noinline]] double DriveLap(Driver& game, RoutePilot& pilot, double seconds = LapLimit,
                                  FrameTrace* trace = nullptr) {
    const double start = Time::PreciseUnscaledNow();
    while (!pilot.HasArrived() && Time::PreciseUnscaledNow() - start < seconds) {
        pilot.Steer(*game.Car());
        game.RunFrame();
        if (trace) {
            trace->AfterFrame();
        }
    }
    if (!pilot.HasArrived() && seconds >= LapLimit) {
        throw DriveError(
            fmt::format("The lap was not done in {} s; the car got {:.0f} m.", LapLimit, pilot.Distance()));
    }
    return Time::PreciseUnscaledNow() - start;
}

/// The rating popup may greet a player in the city.
void LeaveRatingPopup(Driver& game) {
    if (game.ShowsView("RateUsPopup")) {
        game.Click("closeButton");
        game.Run(1.0);
    }
}

/// Sets the car down and lets it settle; a jump across the city is the script's, not the player's, so its frames count
/// nowhere.
void PlaceAndSettle(Driver& game, const Pose& pose) {
    LeaveRatingPopup(game);
    game.Place(pose);
    game.Run(0.5);
    game.TakeStats();
}

/// The frames of the moments that first use what the drive has not: a coin and the offer that follows it, nitro, a
/// crash into a parked car. A fresh game, so that each is the first of its kind.
void RunFirstMoments(const std::filesystem::path& folder, Figures& figures) {
    Driver game(Options(folder / "moments", true));
    game.UntilView("MainMenuScreen");
    game.Run(1.0);
    LoadingWatch loading;
    DriveIntoCity(game, loading);
    game.TakeStats();
    LeaveRatingPopup(game);
    game.Run(1.0);
    TakeAfterLoading(game, figures);

    constexpr int CoinReward = 1000;
    PlaceAndSettle(game, Pose::Facing({7.6f, 0.0f, -183.0f}, 180.0f)); // the coin on Harbour Avenue, ahead
    const int gold = SaveManager::Gold();
    game.Key("w", true);
    if (!game.RunUntil([&] { return SaveManager::Gold() >= gold + CoinReward; }, 6.0)) {
        throw DriveError("The coin was not picked up.");
    }
    game.Key("w", false);
    figures.coinMs = TakeAfterLoading(game, figures).maxMs;
    game.UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
    game.Run(1.0);
    game.PressKey("Return"); // the ad, which ends at once here, and its payment
    const auto offerIsUp = [&] {
        return game.ShowsView("ClaimGoldMultiplierWithAdsOverlay") || game.ShowsView("GoldClaimedOverlay");
    };
    if (!game.RunUntil([&] { return !offerIsUp(); }, 10.0)) {
        throw DriveError("The coin's offer stayed.");
    }
    game.Run(1.0);
    figures.offerMs = TakeAfterLoading(game, figures).maxMs;

    PlaceAndSettle(game, Pose::Facing({7.6f, 0.0f, -183.0f}, 180.0f));
    game.Key("w", true);
    game.Run(1.0);
    LeaveRatingPopup(game); // it asks after a while in the city
    game.Click("nitroButton");
    game.Run(2.0);
    game.Key("w", false);
    figures.nitroMs = TakeAfterLoading(game, figures).maxMs;

    PlaceAndSettle(game, Pose::Facing({139.5f, 0.1f, -183.0f}, 0.0f)); // a parked car ten metres ahead
    game.Key("w", true);
    game.Run(3.0);
    game.Key("w", false);
    game.Run(1.0);
    figures.crashMs = TakeAfterLoading(game, figures).maxMs;

    // Back to the garage, whose shaders went with it.
    LeaveRatingPopup(game);
    game.Click("pauseButton");
    game.UntilView("PauseScreen", 3.0);
    game.Click("homeButton");
    loading = {};
    loading.Watch(game, [&] { return game.ShowsView("MainMenuScreen"); });
    figures.backToGarageMs = loading.longestFrameMs;
    Keep(figures.backToGarageWork, loading.longestWork);
}

Figures RunOnce(const std::filesystem::path& folder) {
    Figures figures;
    {
        Driver game(Options(folder / "drawn", true));
        const BuildTimer builds;
        LoadingWatch loading;
        loading.Watch(game, [&] { return game.ShowsView("MainMenuScreen"); });
        fmt::print(stderr, "boot and garage: bar stood {:.2f} s at most, longest frame {:.0f} ms: {}\n",
                   loading.longestStandSeconds, loading.longestFrameMs, loading.longestWork);
        game.Run(1.0);
        loading = {};
        DriveIntoCity(game, loading);
        figures.garageSeconds = builds.Seconds("MainMenu");
        figures.citySeconds = builds.Seconds("Game");
        figures.loadingFrameMs = loading.longestFrameMs;
        figures.loadingStandSeconds = loading.longestStandSeconds;
        fmt::print(stderr, "city: bar stood {:.2f} s at {:.0f}%, longest frame {:.0f} ms: {}\n",
                   loading.longestStandSeconds, 100.0f * loading.standValue, loading.longestFrameMs,
                   loading.longestWork);

        if (closePopup) {
            game.UntilView("RateUsPopup", 5.0);
            LeaveRatingPopup(game);
        }
        // The first seconds in the city draw much for the first time; they are reported apart.
        RoutePilot pilot(CityPlan::Get().benchmarkRoute, false);
        game.TakeStats();
        DriveLap(game, pilot, WarmUpSeconds);
        const FrameStats::Summary first = TakeAfterLoading(game, figures);
        figures.firstP99Ms = first.p99Ms;
        figures.firstMaxMs = first.maxMs;
        Keep(figures.firstMaxWork, first.longestWork);
        game.KeepFrameRecords(true);
        FrameTrace trace;
        DriveLap(game, pilot, LapLimit, &trace);
        const FrameStats::Summary drawn = TakeAfterLoading(game, figures);
        game.KeepFrameRecords(false);
        fmt::print("\nrun {}: the drawn lap's long frames\n{}", runNumber, trace.DescribeTail(drawn.records));
        std::fflush(stdout); // this process ends without flushing
        if (!traceFolder.empty()) {
            trace.Write(traceFolder / fmt::format("lap-{}.tsv", runNumber), drawn.records);
        }
        const FrameTrace::Threads driver = trace.SinceStart();
        figures.glThreadMs = driver.glMs / std::max(drawn.frames, 1);
        figures.pixelThreadsMs = driver.pixelsMs / std::max(drawn.frames, 1);
        figures.allocationsPerFrame = drawn.medianAllocations;
        figures.fps = 1000.0 / drawn.medianMs;
        figures.p99Ms = drawn.p99Ms;
        figures.cpuMs = drawn.medianCpuMs;
        figures.updateMs = drawn.medianSimulationMs;
        figures.residentMb = drawn.residentMb;
        figures.triangles = drawn.triangles;
        figures.draws = drawn.draws;
        figures.vertices = drawn.vertices;
        figures.lapKm = pilot.Distance() / 1000.0;
        figures.peakResidentMb = PeakResidentMb();
    }
    return figures;
}

/// The lap once more, in a game that draws nothing: the speed of the simulation.
Figures RunUndrawnOnce(const std::filesystem::path& folder) {
    Figures figures;
    {
        const Clock::time_point boot = Clock::now();
        Driver game(Options(folder / "undrawn", false));
        game.UntilView("MainMenuScreen");
        figures.bootRealSeconds = SecondsSince(boot);
        game.Run(1.0);
        LoadingWatch loading;
        const Clock::time_point load = Clock::now();
        DriveIntoCity(game, loading);
        figures.cityLoadRealSeconds = SecondsSince(load);
        RoutePilot pilot(CityPlan::Get().benchmarkRoute, false);
        const Clock::time_point start = Clock::now();
        const double cpuStart = MainThreadCpuSeconds();
        const Scheduled scheduledAtStart = Scheduled::Now();
        const double heldAtStart = game.HeldForBackgroundSeconds();
        const double gameSeconds = DriveLap(game, pilot);
        figures.lapRealSeconds = SecondsSince(start);
        figures.timesRealTime = gameSeconds / figures.lapRealSeconds;
        figures.timesCpuTime = gameSeconds / (MainThreadCpuSeconds() - cpuStart);
        const Scheduled scheduled = Scheduled::Now();
        figures.lapRunningSeconds = scheduled.running - scheduledAtStart.running;
        figures.lapQueuedSeconds = scheduled.waiting - scheduledAtStart.waiting;
        figures.lapHeldSeconds = game.HeldForBackgroundSeconds() - heldAtStart;
        fmt::print(stderr, "undrawn lap: {:.1f} s of game time in {:.2f} s, {:.0f} m\n", gameSeconds,
                   SecondsSince(start), pilot.Distance());
    }
    return figures;
}

Figures RunMomentsOnce(const std::filesystem::path& folder) {
    Figures figures;
    RunFirstMoments(folder, figures);
    return figures;
}

/// Each run has a process of its own, so that its memory is the game's alone. Nothing runs in this one but children.
Figures RunInChild(const std::filesystem::path& folder, Figures (*run)(const std::filesystem::path&)) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        throw std::runtime_error("No pipe for the run.");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        int code = 0;
        try {
            const Figures figures = run(folder);
            code = write(pipe[1], &figures, sizeof figures) == sizeof figures ? 0 : 1;
        } catch (const std::exception& error) {
            fmt::print(stderr, "tolvane-bench-city: {}\n", error.what());
            code = 1;
        }
        _exit(code);
    }
    close(pipe[1]);
    Figures figures;
    const bool complete = child > 0 && read(pipe[0], &figures, sizeof figures) == sizeof figures;
    close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete) {
        throw std::runtime_error("A run failed.");
    }
    return figures;
}

double Median(std::vector<Figures> runs, double Figures::* figure) {
    std::ranges::sort(runs, {}, figure);
    return runs[runs.size() / 2].*figure;
}

void Report(const std::vector<Figures>& runs, bool drawn) {
    struct Line {
        const char* what;
        double Figures::* figure;
        const char* format;
        double target;
        bool atLeast;
        bool isUndrawn = false; // a figure of the game that draws nothing
    };
    constexpr double None = -1.0;
    const Line lines[]{
        {"median frames per second, drawn", &Figures::fps, "{:.1f}", 45.0, true},
        {"99th percentile frame, ms", &Figures::p99Ms, "{:.1f}", 40.0, false},
        {"main thread's CPU time a frame, ms", &Figures::cpuMs, "{:.1f}", None, false},
        {"the driver's GL thread's CPU a frame, ms", &Figures::glThreadMs, "{:.1f}", None, false},
        {"its pixel threads' CPU a frame, ms", &Figures::pixelThreadsMs, "{:.0f}", None, false},
        {"the game's update in a drawn frame, ms", &Figures::updateMs, "{:.2f}", None, false},
        {"the same over the first 5 s of the drive", &Figures::firstP99Ms, "{:.1f}", None, false},
        {"longest frame of the first 5 s, ms", &Figures::firstMaxMs, "{:.0f}", None, false},
        {"resident memory while driving, MB", &Figures::residentMb, "{:.0f}", 350.0, false},
        {"peak resident memory, MB", &Figures::peakResidentMb, "{:.0f}", None, false},
        {"triangles drawn a frame", &Figures::triangles, "{:.0f}", None, false},
        {"draws a frame", &Figures::draws, "{:.0f}", None, false},
        {"vertices transformed a frame", &Figures::vertices, "{:.0f}", None, false},
        {"without drawing, times real time", &Figures::timesRealTime, "{:.1f}", 100.0, true, true},
        {"the same by the main thread's CPU time", &Figures::timesCpuTime, "{:.1f}", None, false, true},
        {"that lap, real s", &Figures::lapRealSeconds, "{:.2f}", None, false, true},
        {"  of them on a processor", &Figures::lapRunningSeconds, "{:.2f}", None, false, true},
        {"  in line for a processor", &Figures::lapQueuedSeconds, "{:.2f}", None, false, true},
        {"  held while a worker wrote", &Figures::lapHeldSeconds, "{:.2f}", None, false, true},
        {"garage built in, s", &Figures::garageSeconds, "{:.2f}", 1.0, false},
        {"city built in, s", &Figures::citySeconds, "{:.2f}", 2.0, false},
        {"start to the garage's menu, real s", &Figures::bootRealSeconds, "{:.2f}", None, false, true},
        {"garage menu to driving, real s", &Figures::cityLoadRealSeconds, "{:.2f}", None, false, true},
        {"longest frame while loading, ms", &Figures::loadingFrameMs, "{:.0f}", None, false},
        {"longest stand of the loading bar, s", &Figures::loadingStandSeconds, "{:.2f}", 0.5, false},
        {"lap, km", &Figures::lapKm, "{:.2f}", None, false},
        {"heap allocations a frame, driving", &Figures::allocationsPerFrame, "{:.0f}", 10.0, false},
        {"longest frame of the first coin, ms", &Figures::coinMs, "{:.0f}", None, false},
        {"of the coin's offer, ms", &Figures::offerMs, "{:.0f}", None, false},
        {"of the first nitro, ms", &Figures::nitroMs, "{:.0f}", None, false},
        {"of the first crash, ms", &Figures::crashMs, "{:.0f}", None, false},
        {"longest frame after loading, ms", &Figures::afterLoadingMs, "{:.0f}", 100.0, false},
        {"longest frame back to the garage, ms", &Figures::backToGarageMs, "{:.0f}", None, false},
    };
    fmt::print("\n{} runs; medians, and each run\n", runs.size());
    for (const Line& line : lines) {
        if (!drawn && !line.isUndrawn) {
            continue;
        }
        std::vector<std::string> each;
        for (const Figures& run : runs) {
            each.push_back(fmt::format(fmt::runtime(line.format), run.*line.figure));
        }
        const double median = Median(runs, line.figure);
        const bool met = line.atLeast ? median >= line.target : median < line.target;
        const std::string verdict = line.target == None ? ""
                                                        : fmt::format("{} {} {}", met ? "meets" : "MISSES",
                                                                      line.atLeast ? ">=" : "<", line.target);
        fmt::print("{:<40} {:>8}  {:<18} [{}]\n", line.what, fmt::format(fmt::runtime(line.format), median), verdict,
                   fmt::join(each, " "));
    }
    if (!drawn) {
        return;
    }
    fmt::print("\nwhat the longest frames did, each run\n");
    for (std::size_t run = 0; run < runs.size(); ++run) {
        fmt::print("run {}: first 5 s {:.0f} ms: {}\n       after loading {:.0f} ms: {}\n"
                   "       back to the garage {:.0f} ms: {}\n",
                   run + 1, runs[run].firstMaxMs, runs[run].firstMaxWork.data(), runs[run].afterLoadingMs,
                   runs[run].afterLoadingWork.data(), runs[run].backToGarageMs, runs[run].backToGarageWork.data());
    }
}

int Main(int runs, bool drawn) {
    const BenchFolder folder("tolvane-city-bench");
    if (!traceFolder.empty()) {
        std::filesystem::create_directories(traceFolder);
    }
    std::vector<Figures> results;
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove_all(folder.Path() / "drawn");
        std::filesystem::remove_all(folder.Path() / "undrawn");
        std::filesystem::remove_all(folder.Path() / "moments");
        Figures figures;
        runNumber = run + 1;
        if (drawn) {
            figures = RunInChild(folder.Path(), RunOnce);
            const Figures moments = RunInChild(folder.Path(), RunMomentsOnce);
            figures.coinMs = moments.coinMs;
            figures.offerMs = moments.offerMs;
            figures.nitroMs = moments.nitroMs;
            figures.crashMs = moments.crashMs;
            figures.backToGarageMs = moments.backToGarageMs;
            figures.backToGarageWork = moments.backToGarageWork;
            if (moments.afterLoadingMs > figures.afterLoadingMs) {
                figures.afterLoadingMs = moments.afterLoadingMs;
                figures.afterLoadingWork = moments.afterLoadingWork;
            }
        }
        // What the drawn runs wrote would otherwise still be on its way to the disk during the lap, and the lap's own
        // writes would wait behind it.
        sync();
        const Figures undrawn = RunInChild(folder.Path(), RunUndrawnOnce);
        figures.bootRealSeconds = undrawn.bootRealSeconds;
        figures.cityLoadRealSeconds = undrawn.cityLoadRealSeconds;
        figures.timesRealTime = undrawn.timesRealTime;
        figures.timesCpuTime = undrawn.timesCpuTime;
        figures.lapRealSeconds = undrawn.lapRealSeconds;
        figures.lapRunningSeconds = undrawn.lapRunningSeconds;
        figures.lapQueuedSeconds = undrawn.lapQueuedSeconds;
        figures.lapHeldSeconds = undrawn.lapHeldSeconds;
        results.push_back(figures);
        fmt::print(stderr, "run {} of {}: {:.1f} fps, p99 {:.1f} ms, {:.1f} times real time undrawn\n", run + 1, runs,
                   results.back().fps, results.back().p99Ms, results.back().timesRealTime);
    }
    Report(results, drawn);
    return 0;
}

} // namespace
} // namespace tolvane

constexpr std::string_view Usage =
    "Usage: tolvane-bench-city [--runs 3] [--drawn yes|no] [--popup open|closed] [--trace FOLDER]\n"
    "  --drawn no       only the lap without drawing, for the speed of the simulation\n"
    "  --popup closed   the drawn lap closes the rating popup first, as a player would\n"
    "  --trace FOLDER   writes each drawn lap's frames there, one line a frame, as lap-1.tsv and on";

int main(int argc, char** argv) {
    int runs = 3;
    bool drawn = true;
    const auto take = [&](std::string_view name, const char* text) {
        const std::string_view value = text;
        if (name == "--runs") {
            return std::from_chars(value.data(), value.data() + value.size(), runs).ec == std::errc() && runs > 0 &&
                   runs <= 100;
        }
        if (name == "--popup" && (value == "open" || value == "closed")) {
            tolvane::closePopup = value == "closed";
            return true;
        }
        if (name == "--trace" && !value.empty()) {
            tolvane::traceFolder = std::filesystem::absolute(value);
            return true;
        }
        if (name == "--drawn" && (value == "yes" || value == "no")) {
            drawn = value == "yes";
            return true;
        }
        return false;
    };
    return tolvane::RunWithOptions("tolvane-bench-city", Usage, argc, argv, take,
                                   [&] { return tolvane::Main(runs, drawn); });
}
