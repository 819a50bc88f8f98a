/*
 * Boots the game on the fixture's data folder and follows it from the first loading stage to the
 * garage, the city and back. A test sets its options and leaves flags or saves on disk first, then
 * calls Start, advances frames until a text, a view or a condition appears, and at the end checks
 * the log, the saved values and the files. ConfigServer stands in for remote configuration over
 * loopback, with chosen calls made to fail. Boot times are measured on the unscaled game clock, so
 * a boot that waits for the network shows up as a late garage.
 */
#include "ConfigServer.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/core/Provider.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/AdConfigProvider.h"
#include "monetization/ads/MediationAdService.h"
#include "services/device/LocalDevice.h"
#include "services/traffic/TrafficCar.h"
#include "shell/boot/ConnectionWatcher.h"
#include "shell/boot/GameInitializer.h"
#include "shell/boot/InternetRequiredGate.h"
#include "shell/boot/MainLifetimeScope.h"
#include "shell/loading/LoadingBar.h"
#include "shell/loading/LoadingScreen.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/GameManager.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include <SDL.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace tolvane {
namespace {

using namespace testing;

// Adds no state: the helpers work on the options, data folder, log and running game of
// JourneyTest. Whatever a boot must find on disk is written through a short-lived Engine on the
// same folder, which is gone before Start.
class BootTest : public JourneyTest {
protected:
    // The cast is unchecked, so it holds only while the Device provider is filled with a
    // LocalDevice.
    static LocalDevice& TheDevice() { return static_cast<LocalDevice&>(Provider<Device>::Get()); }

    /// Leaves a flag in the cache, as a fetch of an earlier run would have.
    void CacheFlag(std::string_view key, std::string_view json) {
        // This engine lives until the function returns, so call CacheFlag before Start brings up
        // the game on the same folder.
        const Engine earlierRun({.dataFolder = dataFolder.Path()});
        VarnexConfigCache::Set(key, json);
    }

    // A file that can't be opened gives an empty string, not an error. An absolute name replaces
    // the folder in the join, which lets the entries of a directory_iterator be passed as they
    // are.
    std::string FileText(const std::filesystem::path& name) const {
        std::ostringstream text;
        text << std::ifstream(dataFolder.Path() / name).rdbuf();
        return text.str();
    }

    /// Those that the boot scene and the bootstrap leave for the whole run.
    void ExpectTheLastingObjects() const {
        // Exactly one of each is expected, so the check catches an object that is missing as well
        // as one that a second visit to the menu has doubled.
        for (const char* lasting :
             {"MainLifetimeScope", "CustomSceneManager", "GameUIManager", "SaveHelper", "SettingsApplier",
              "MusicManager", "SFXManager", "SessionTimer", "AttributionStartup", "NativeCallbacks",
              "ConnectionWatcher", "AppOpenAdController", "MultiplayerManager"}) {
            EXPECT_THAT(game->Find(lasting), SizeIs(1)) << lasting;
        }
    }

    // Waits for the task to be done, not for success: a load whose step throws ends its task too,
    // and the failed-load test relies on that.
    void Switch(SceneType scene) {
        const Task<> load = CustomSceneManager::Instance()->LoadSceneAsync(scene);
        ASSERT_TRUE(game->RunUntil([&] { return load.IsDone(); }));
    }
};

TEST_F(BootTest, AFirstStartWithoutANetworkReachesTheGarageWithNoWaitButItsOwn) {
    // Start takes the options as they stand, so they have to be set before it.
    options.online = false;
    Start();
    game->UntilText("Calibrating suspension...");
    game->UntilText("Loading menu...");
    game->UntilView("MainMenuScreen");
    RecordProperty("garage_seconds", fmt::format("{:.2f}", Time::UnscaledNow()));

    // The lower bound shows that the stages weren't skipped, the upper one that nothing was waited
    // for. A 5 s network timeout added to the shortest boot would give 9.4 + 5 = 14.4 s, well past
    // 11.5.
    EXPECT_THAT(Time::UnscaledNow(), AllOf(Gt(9.4f), Lt(11.5f))) << "8 s of stages, the load, the bar and its hold";
    EXPECT_THAT(log.Errors(), IsEmpty()) << "no remote configuration is the usual case";
    EXPECT_TRUE(log.Contains("VarnexSDKConfig asset missing; using fallback values only."));
    EXPECT_EQ(Scene::CurrentName(), "MainMenu");
    EXPECT_TRUE(CustomSceneManager::IsMainMenuSceneActiveNow());
    EXPECT_EQ(SaveManager::SelectedVehicle(), VehicleID::Supra);
    // Looking up the interface and looking up the concrete class must lead to one and the same
    // service.
    EXPECT_EQ(ServiceLocator::TryGetService<IAdService>(), ServiceLocator::TryGetService<MediationAdService>());
    ExpectTheLastingObjects();
}

TEST_F(BootTest, AnUnreadableSaveIsKeptAsideAndTheGarageOpensWithTheFreeCar) {
    // Breaks off inside the second key of the first record, so the id can still be read but
    // nothing after it.
    constexpr std::string_view Cut = R"({"vehicles":[{"id":6,"own)";
    {
        // The block ends this engine before Start. The flush comes last, so that the damaged list
        // and the selected car are both on disk by then.
        const Engine earlierRun({.dataFolder = dataFolder.Path()});
        PreferenceStore::Current().SetString("vehicles", Cut);
        PreferenceStore::Current().SetInt("selected_vehicle", static_cast<int>(VehicleID::G63));
        PreferenceStore::Current().Flush();
    }
    Start();
    game->UntilView("MainMenuScreen");

    // The stored choice was the G63, which isn't owned after the repair, so the selection has to
    // move to a car that is.
    EXPECT_EQ(SaveManager::SelectedVehicle(), VehicleID::Supra);
    EXPECT_TRUE(SaveManager::IsOwned(VehicleID::Supra));
    // The damaged text is set aside unchanged, cut end included, so nothing is lost when the
    // repaired list takes its place.
    EXPECT_EQ(PreferenceStore::Current().GetString("vehicles_corrupt"), Cut);
    EXPECT_THAT(log.Errors(), Contains(AllOf(HasSubstr("'vehicles' was damaged"), HasSubstr("1 record(s) kept"),
                                             HasSubstr("kept as 'vehicles_corrupt'"))));
    EXPECT_FALSE(SaveManager::IsOwned(VehicleID::G63)) << "what was cut takes its default";
}

TEST_F(BootTest, ABootstrapThatThrowsStillLeadsToTheGarage) {
    Start();
    // Taking the scope away straight after Start makes the bootstrap throw when it comes to run.
    MainLifetimeScope::Instance()->Object().DestroyNow();
    game->UntilView("MainMenuScreen");

    EXPECT_TRUE(log.Contains("Bootstrap threw"));
    // The flag must be set on the failing path as well. The watcher, which a normal boot leaves
    // behind, doesn't exist here, which shows that the bootstrap really was cut short.
    EXPECT_TRUE(GameInitializer::Initialized());
    EXPECT_FALSE(ConnectionWatcher::Exists());
}

// The cached 333, the built-in 150 and the live 777 all differ, so the amount of gold after a boot
// tells which source it came from.
constexpr int CachedGold = 333;  // left by an earlier run
constexpr int BuiltInGold = 150; // of the fallback records

// One kind of server behaviour and what the boot should make of it. The defaults describe the
// usual failure: the cached gold stays and no live car is handed out, so a row spells out just
// what differs.
struct ServerCase {
    const char* name;
    // Keyed by the last piece of the path. ConfigServer inserts its good replies only for keys
    // that are absent, so a fault given here wins and the other calls go on working.
    ConfigServer::Replies faults;
    // A part of a log line, enough to show that this very path was taken.
    const char* logged;
    int gold = CachedGold;
    bool hasLiveCars = false;
    // Sends the game to a dead address instead of the server, which gives a refused connection
    // where a fault would give a bad reply.
    bool isDown = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ServerCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ServerCase& row, std::ostream* out) {
    *out << row.name;
}

// The parameter comes in through WithParamInterface because the test base is already there by way
// of BootTest.
class ServerBehaviourTest : public BootTest, public WithParamInterface<ServerCase> {};

TEST_P(ServerBehaviourTest, TheGarageOpensOnTimeOnLiveOrCachedOrBuiltInValues) {
    const ServerCase& row = GetParam();
    // The doubled braces are fmt's escape for single ones; the cache receives {"DefaultGold":333}.
    CacheFlag("CurrencyConfig", fmt::format(R"({{"DefaultGold":{}}})", CachedGold));
    const ConfigServer server(row.faults);
    options.configUrl = row.isDown ? LoopbackServer::DeadUrl() : server.Url();
    options.configEnvironment = "live";
    Start();
    // The request must have arrived before the frames are rushed, since the calls ahead of it are
    // answered over a real socket and need real time.
    if (std::ranges::any_of(row.faults, [](const auto& fault) { return fault.second.silent; })) {
        // No answer is coming, so the budget needn't pass in real time.
        ASSERT_TRUE(game->RunUntil([&] { return !server.Requests("evaluate-batch").empty(); }));
        // The limit of 20 s of game time ends the loop even if the boot hangs; the assertion after
        // it then reports the failure.
        while (!GameInitializer::Initialized() && Time::UnscaledNow() < 20.0f) {
            game->GetEngine().RunFrame(Driver::FrameSeconds);
        }
    }
    ASSERT_TRUE(game->RunUntil(GameInitializer::Initialized));
    RecordProperty("ready_seconds", fmt::format("{:.2f}", Time::UnscaledNow()));
    game->UntilView("MainMenuScreen");
    RecordProperty("garage_seconds", fmt::format("{:.2f}", Time::UnscaledNow()));

    // The same upper bound as for a start without a network: even the 5 s timeout has to pass
    // alongside the loading stages, not after them.
    EXPECT_LT(Time::UnscaledNow(), 11.5f);
    // Shows the source that won, or the limit applied to it: a live -500 ends as 0 gold.
    EXPECT_EQ(SaveManager::Gold(), row.gold);
    EXPECT_TRUE(log.Contains(row.logged)) << PrintToString(log.Errors());
    // The G63 is free only in a live VehicleConfig, so owning it proves that the flag was fetched
    // and applied.
    EXPECT_EQ(SaveManager::IsOwned(VehicleID::G63), row.hasLiveCars);
    EXPECT_TRUE(VarnexConfigCache::Has("MilestonesConfig")) << "seeded from the built-in values";

    // Ending the game first brings whatever it logs or writes on its way out into the search
    // below.
    game.reset();
    // Each token starts with this word, and the bodies of the Error and Truncated rows contain it,
    // so one search covers leaked tokens and leaked reply texts alike.
    EXPECT_FALSE(log.Contains("secret"));
    for (const auto& file : std::filesystem::directory_iterator(dataFolder.Path())) {
        EXPECT_THAT(FileText(file), Not(HasSubstr("secret"))) << file;
    }
}

// The good reply names three flags, but AdConfig is null and isn't counted, hence "Fetched 2
// flag(s)". Its key "defaultgold" still sets the gold, so the case of a key doesn't matter. A
// reply that fails as a whole leaves the cached 333. In WronglyTypedFlag the reply is sound and
// one flag is not: that flag drops to the built-in 150, while the VehicleConfig beside it still
// applies. The last two rows send 4 MiB of blanks and 100,000 open brackets, to be turned down by
// size and by depth.
INSTANTIATE_TEST_SUITE_P(
    Servers, ServerBehaviourTest,
    Values(
        ServerCase{"Good", {}, "Fetched 2 flag(s)", ConfigServer::LiveGold, true},
        ServerCase{"RefusesProperties",
                   {{"properties", {.status = 403}}},
                   "properties update failed: 403",
                   ConfigServer::LiveGold,
                   true},
        ServerCase{"Silent", {{"evaluate-batch", {.silent = true}}}, "timed out after 5s"},
        ServerCase{"Down", {}, "auth request failed: 0", CachedGold, false, true},
        ServerCase{"Error", {{"evaluate-batch", {.status = 500, .body = "secret"}}}, "evaluate failed: 500"},
        ServerCase{"Truncated", {{"evaluate-batch", {.body = R"({"features":{"secret)"}}}, "Invalid JSON at byte"},
        ServerCase{"WronglyTyped", {{"evaluate-batch", {.body = R"({"features":[1]})"}}}, "using cached prefs values"},
        ServerCase{
            "WronglyTypedFlag",
            {{"evaluate-batch",
              {.body =
                   R"({"features":{"CurrencyConfig":{"DefaultGold":"plenty"},"VehicleConfig":{"G63":{"free":true}}}})"}}},
            "Failed to parse 'CurrencyConfig' as CurrencyConfig",
            BuiltInGold,
            true},
        ServerCase{"NegativeStartingGold",
                   {{"evaluate-batch", {.body = R"({"features":{"CurrencyConfig":{"DefaultGold":-500}}})"}}},
                   "Fetched 1 flag(s)",
                   0},
        ServerCase{"Oversized", {{"evaluate-batch", {.body = std::string(4 << 20, ' ')}}}, "too large"},
        ServerCase{"Bottomless", {{"evaluate-batch", {.body = std::string(100'000, '[')}}}, "nested too deeply"}),
    [](const auto& info) { return info.param.name; });

// The good refresh reply is replaced by a 401, so the client must fall back to asking for a fresh
// token.
TEST_F(BootTest, ARejectedRefreshEndsInANewTokenAndLiveValues) {
    const ConfigServer server({{"refresh", {.status = 401}}});
    options.configUrl = server.Url();
    options.configEnvironment = "live";
    Start();
    ASSERT_TRUE(game->RunUntil(GameInitializer::Initialized));

    // Two hours on, the access token of one hour has expired but the refresh token of 24 hours
    // hasn't, so the second start tries a refresh first. Only the game's clock moves; the server
    // stamps its tokens with the real one.
    options.clockShift = 7200.0;
    Start();
    game->UntilView("MainMenuScreen", 11.5);
    RecordProperty("garage_seconds", fmt::format("{:.2f}", Time::UnscaledNow()));
    EXPECT_TRUE(log.Contains("Refresh failed (Varnex auth request failed: 401"));
    // One token request for each start. The log spans both starts too, so the two fetches are
    // counted together.
    EXPECT_THAT(server.Requests("token"), SizeIs(2));
    EXPECT_EQ(log.Count("Fetched 2 flag(s)"), 2);
}

TEST_F(BootTest, ARestrictedCountryCanOnlyQuit) {
    options.country = "cn";
    Start();
    // Longer than the 11.5 s in which a normal boot opens the garage, so a boot that merely runs
    // late would be noticed.
    game->Run(15.0);
    EXPECT_TRUE(game->ShowsText("This app is not available in your country."));
    // With a single button there is no way past the notice but to quit.
    EXPECT_THAT(game->Buttons(), SizeIs(1));
    EXPECT_FALSE(GameInitializer::Initialized());

    game->Click("Quit");
    EXPECT_TRUE(game->RunUntil([&] { return game->GetEngine().IsQuitRequested(); }, 0.5));
}

TEST_F(BootTest, WithoutOfflinePlayTheBootWaitsAndALostConnectionFreezesTheGame) {
    // The rule must come from the cache, because a device without a network can't fetch it.
    CacheFlag("OfflinePlayConfig", R"({"OfflinePlayAllowed":false,"RecheckIntervalSeconds":0})");
    options.online = false;
    Start();
    // By 12 s a boot that didn't wait would have reached the garage.
    game->Run(12.0);
    EXPECT_TRUE(game->ShowsText("Waiting for an internet connection..."));
    EXPECT_FALSE(GameInitializer::Initialized());
    // Still offline, so Retry has to answer with a message and leave the boot waiting.
    game->Click("Retry");
    game->UntilText("Still no connection.", 1.0);

    // No second click on Retry follows: the boot must notice the connection by itself.
    TheDevice().SetOnline(true);
    game->UntilView("MainMenuScreen");
    EXPECT_FALSE(game->ShowsText("No Internet Connection"));

    // Half speed rather than 1, so that putting back the earlier scale can be told from a plain
    // reset to 1.
    Time::SetScale(0.5f);
    TheDevice().SetOnline(false);
    game->UntilText("No Internet Connection", 1.0);
    // The game is frozen at scale 0 meanwhile, so the blocked time has to be taken from the
    // unscaled clock. These 2.8 s and the moments around them are reported as 3.
    game->Run(2.8);
    EXPECT_EQ(Time::Scale(), 0.0f);

    TheDevice().SetOnline(true);
    game->Run(1.0);
    EXPECT_EQ(Time::Scale(), 0.5f);
    EXPECT_FALSE(InternetRequiredGate::IsBlocking());
    EXPECT_THAT(FileText("analytics.jsonl"), ContainsRegex("internet_required_restored.*\"blocked_seconds\":3"));
}

TEST_F(BootTest, ClosingTheWindowOrASignalFlushesTheSave) {
    // Zero stands for the window and is distinct from both signal numbers, so one loop covers the
    // three endings.
    constexpr int WindowClosed = 0;
    for (const int ending : {WindowClosed, SIGINT, SIGTERM}) {
        SCOPED_TRACE(ending);
        int savesBefore = 0;
        {
            // The host is declared before the game, so it is destroyed after it.
            Host host({.size = {64, 64}, .offscreen = true});
            Game running(options, &host);
            running.GetEngine().RunFrame(Driver::FrameSeconds);
            savesBefore = PreferenceStore::Current().GetInt("save_counter");
            // Gives 1000 for the window and a different sum for each signal, so a value left by
            // the previous round can't pass.
            SaveManager::SetGold(1000 + ending);

            SDL_Event closed{.type = SDL_QUIT};
            // raise returns only after the handler has run. Without a handler in place, the
            // default action of either signal would end the test process.
            ending == WindowClosed ? SDL_PushEvent(&closed) : std::raise(ending);
            running.Poll(host);
            EXPECT_TRUE(running.GetEngine().IsQuitRequested());
        }
        // Opened once the game and its host are gone, so it sees what reached the disk and not
        // what was held in memory.
        const PreferenceStore onDisk(dataFolder.Path() / "preferences.db");
        EXPECT_EQ(onDisk.GetInt("coins"), 1000 + ending);
        // Setting the gold and shutting down must add up to exactly one save.
        EXPECT_EQ(onDisk.GetInt("save_counter"), savesBefore + 1);
    }
}

TEST_F(BootTest, ToTheCityAndBack) {
    StartInGarage();
    std::vector<std::string> loaded;
    Scene::Loaded.Add([&](const std::string& name) { loaded.push_back(name); });
    // No car has this number, so the city has to pick a replacement by itself.
    SaveManager::SetSelectedVehicle(VehicleID{77});

    CustomSceneManager::Instance()->LoadGameScene();
    // Comes while the first load is under way. It must be dropped, not queued, or the menu would
    // follow the city.
    CustomSceneManager::Instance()->LoadMainMenuScene();
    EXPECT_TRUE(log.Contains("Ignored LoadScene(MainMenu)"));
    EXPECT_TRUE(CustomSceneManager::IsGameSceneLoadingOrLoaded());
    EXPECT_FALSE(CustomSceneManager::IsMainMenuSceneActiveNow());
    ASSERT_TRUE(game->RunUntil(CustomSceneManager::IsGameSceneActiveNow));

    EXPECT_TRUE(game->ShowsView("GameplayScreen"));
    EXPECT_TRUE(log.Contains("Selected vehicle '77' is unavailable. Falling back to 'Supra'."));
    const Ref<GameManager> city = GameManager::Instance();
    const Transform& car = city->SpawnedVehicle()->GetTransform();
    // A copy of the spawn position, while car is a reference that gives the current position at
    // each call.
    const Vec3 start = city->VehicleSpawnPoint()->Position();
    EXPECT_LT(glm::distance(car.Position(), start), 1.0f);
    game->Key("W", true);
    game->Run(3.0);
    game->Key("W", false);
    EXPECT_GT(glm::distance(car.Position(), start), 10.0f);
    // The camera has to keep up with a car that has moved more than 10 units.
    EXPECT_LT(glm::distance(car.Position(), Camera::Main()->GetTransform().Position()), 12.0f);

    EXPECT_THAT(Scene::FindAll<TrafficCar>(), Not(IsEmpty()));
    city->SetTrafficActive(false);
    game->Run(1.0);
    EXPECT_THAT(Scene::FindAll<TrafficCar>(), IsEmpty());

    SaveManager::SetSelectedVehicle(VehicleID::Supra);
    // Has to precede the load, so that the second garage_opened event can carry "pause" as its
    // reason.
    MainMenuSceneLoader::NoteReopenFromPause();
    Switch(SceneType::MainMenu);
    game->UntilView("MainMenuScreen");
    EXPECT_THAT(game->Views(), Not(Contains("DriveDistanceMilestoneOverlay")));
    // Each switch passes through the empty scene, and the dropped request for the menu left no
    // entry.
    EXPECT_THAT(loaded, ElementsAre("EmptySceneForLoading", "Game", "EmptySceneForLoading", "MainMenu"));
    ExpectTheLastingObjects();
    EXPECT_THAT(FileText("analytics.jsonl"), ContainsRegex("garage_opened.*session_start.*garage_opened.*\"pause\""));
}

TEST_F(BootTest, OnTheWayToTheCityTheLoadingBarNeverStandsStill) {
    StartInGarage();
    const Ref<LoadingScreen> loading = GameUIManager::Instance()->GetScreen<LoadingScreen>();
    CustomSceneManager::Instance()->LoadGameScene();
    // Lies below any progress value, so the first reading counts as a movement.
    float last = -1.0f;
    double movedAt = Time::PreciseUnscaledNow();
    double longestStand = 0.0;
    ASSERT_TRUE(game->RunUntil([&] {
        const float value = loading->Bar()->Value();
        EXPECT_GE(value, last - 1e-4f);
        // A full bar may rest while the load finishes, so it counts as moving. Before that, a bar
        // that stays at 0.4 from 5.0 s to 5.3 s gives a stand of 0.3 s and fails the limit of
        // 0.25.
        if (value != last || loading->Bar()->IsComplete()) {
            last = value;
            movedAt = Time::PreciseUnscaledNow();
        }
        longestStand = std::max(longestStand, Time::PreciseUnscaledNow() - movedAt);
        return CustomSceneManager::IsGameSceneActiveNow();
    }));
    EXPECT_LT(longestStand, 0.25);
}

// A loading picture is a screenful of pixels that nobody sees between two loads.
TEST_F(BootTest, OnceTheLoadingScreenHasGoneItsPicturesHoldNoCopyInTheDriver) {
    StartInGarage();
    const Ref<LoadingScreen> loading = GameUIManager::Instance()->GetScreen<LoadingScreen>();
    // With no pictures the loops below would pass without checking anything.
    ASSERT_FALSE(loading->loadingBackgrounds.empty());
    CustomSceneManager::Instance()->LoadGameScene();
    ASSERT_TRUE(game->RunUntil([&] { return game->ShowsView("LoadingScreen"); }));
    // Planted once the screen is showing, so it is the hiding that has to clear the copies.
    for (const auto& [scene, picture] : loading->loadingBackgrounds) {
        picture->Gpu().upload = std::make_unique<GpuCopy::Upload>(); // as a draw would have left it
    }
    ASSERT_TRUE(game->RunUntil(CustomSceneManager::IsGameSceneActiveNow));
    // The city can be active while the screen is still on its way out, so the hiding is awaited
    // separately.
    ASSERT_TRUE(game->RunUntil([&] { return loading->VisibilityState() == UIViewBase::UIVisibilityState::Hidden; }));
    for (const auto& [scene, picture] : loading->loadingBackgrounds) {
        EXPECT_FALSE(picture->Gpu().upload) << static_cast<int>(scene);
        EXPECT_TRUE(!picture->Pixels().Pixels().empty() || picture->IsPacked()) << "kept to be shown again";
    }
}

// The driving-tip rectangle that shows while the city loads stands in a frame of the loading screen's own, which is
// there only for it: not at the boot, not on the way home.
TEST_F(BootTest, OnTheWayToTheCityTheAdRectangleStandsInTheLoadingScreensFrame) {
    StartInGarage();
    const Ref<SceneObject> frame = GameUIManager::Instance()->GetScreen<LoadingScreen>()->adSlot;
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsActiveInHierarchy());
    // Gives nothing while no object has that name, so it can be polled until the rectangle
    // appears.
    const auto shownRect = [this](std::string_view name) -> std::optional<Rect> {
        const std::vector<SceneObject*> found = game->Find(name);
        return found.empty() ? std::nullopt : std::optional(found.front()->GetComponent<CanvasRect>()->ScreenRect());
    };

    CustomSceneManager::Instance()->LoadGameScene();
    ASSERT_TRUE(game->RunUntil([&] { return shownRect("adRectangle").has_value(); }));
    const std::optional<Rect> around = shownRect("adSlot");
    ASSERT_TRUE(around);
    const Rect ad = *shownRect("adRectangle");
    EXPECT_EQ(around->Intersection(ad), ad) << "the rectangle lies wholly in its frame";
    EXPECT_NEAR(glm::distance(around->Center(), ad.Center()), 0.0f, 1.0f);
    ASSERT_TRUE(game->RunUntil(CustomSceneManager::IsGameSceneActiveNow));
    EXPECT_FALSE(frame->IsActiveInHierarchy());

    const Task<> home = CustomSceneManager::Instance()->LoadSceneAsync(SceneType::MainMenu);
    // Checked at each poll, so a frame that shows briefly in mid-load is caught as well.
    ASSERT_TRUE(game->RunUntil([&] {
        EXPECT_FALSE(frame->IsActiveInHierarchy());
        return home.IsDone();
    }));

    // A policy without the rectangle leaves the picture whole.
    VarnexConfigCache::Set("AdConfig", R"({"AdLoadingMrecEnabled": false})");
    // Changing the cache isn't enough: the provider has to parse it again before the new policy
    // counts.
    ServiceLocator::GetService<AdConfigProvider>()->Reparse();
    const Task<> city = CustomSceneManager::Instance()->LoadSceneAsync(SceneType::Game);
    ASSERT_TRUE(game->RunUntil([&] {
        EXPECT_FALSE(frame->IsActiveInHierarchy());
        return city.IsDone();
    }));
}

TEST_F(BootTest, AFailedLoadFreesTheSwitcherAndACityWithoutTrafficCanBeDriven) {
    StartInGarage();
    // Registers the city again under its own name, with a single step that throws.
    Scene::Register("Game", [] { return std::vector<Scene::Step>{[] { throw std::runtime_error("no ground"); }}; });
    Switch(SceneType::Game);
    EXPECT_TRUE(log.Contains("Failed to load scene 'Game': no ground"));
    EXPECT_FALSE(CustomSceneManager::IsGameSceneActiveNow());

    // The smallest city that can be driven in: a GameManager that is its own spawn point, with no
    // traffic.
    Scene::Register("Game", [] {
        return std::vector<Scene::Step>{[] {
            auto& city = SceneObject::Create("GameManager").AddComponent<GameManager>();
            city.vehicleSpawnPoint = city.GetTransform();
        }};
    });
    // Succeeds only if the failed load before it has left the switcher free.
    Switch(SceneType::Game);
    EXPECT_TRUE(log.Contains("driving without traffic"));
    EXPECT_TRUE(CustomSceneManager::IsGameSceneActiveNow());
    EXPECT_TRUE(GameManager::Instance()->SpawnedVehicle());
    // There is no traffic to switch on, so the call just has to return without throwing.
    GameManager::Instance()->SetTrafficActive(true);
}

} // namespace
} // namespace tolvane
