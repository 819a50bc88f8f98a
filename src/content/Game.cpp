#include "content/Game.h"
#include "content/events/EventLevels.h"

#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "content/city/City.h"
#include "content/online/OnlineTemplates.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShellResources.h"
#include "content/screens/HouseAdCards.h"
#include "content/screens/RuntimeUiTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/host/HeapThresholds.h"
#include "engine/host/Host.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/threading/MainThreadDispatcher.h"
#include "monetization/analytics/AttributionConfig.h"
#include "monetization/analytics/AttributionIdObtainer.h"
#include "services/analytics/Journal.h"
#include "services/device/LocalDevice.h"
#include "services/http/CurlHttpClient.h"
#include "services/rooms/RoomService.h"

#include <malloc.h>
#include <random>

namespace tolvane {
namespace {

Engine::Options EngineOptionsOf(const GameOptions& options) {
    if (options.log) {
        Log::SetPrinting(Log::Printing::Always);
    }
    return {.dataFolder = options.dataFolder,
            .virtualTime = !options.realTime,
            .seed = options.seed.value_or(std::random_device()()),
            .utcShift = options.clockShift};
}

void InstallProviders(const GameOptions& options, Host* host) {
    LocalDevice::Settings device{.mobile = options.touch, .online = options.online, .country = options.country};
    if (host) {
        device.readClipboard = [host] { return host->ClipboardText(); };
        device.writeClipboard = [host](const std::string& text) { host->SetClipboardText(text); };
    }
    Provider<Device>::Install(std::make_shared<LocalDevice>(device));
    Provider<HttpClient>::Install(std::make_shared<CurlHttpClient>());
    Provider<AdNetwork>::Install(std::make_shared<HouseAds>(options.adOutcome, MakeHouseAdCards()));
    // Read on first use: a game that never goes online makes no loopback key.
    Provider<RoomService>::Install(std::make_shared<RoomService>(options.roomsConfig, RoomsConfig::UserLoopbackFile()));
    InstallJournalProviders(Engine::Current().DataPath() / "analytics.jsonl");
}

void RegisterResources(const GameOptions& options) {
    GameLayers::Configure();
    RegisterShellResources(options.configUrl, options.configEnvironment);
    RegisterRuntimeUi();
    RegisterCarTemplates();
    RegisterCityResources();
    EventLevels::Register();
    RegisterOnlineTemplates();
    AttributionConfig::Register([] {
        auto config = std::make_shared<AttributionConfig>();
        config->androidAppId = "tolvane";
        return config;
    });
}

} // namespace

namespace {

/// A scene is built from large temporary buffers. Left to itself, the allocator raises its thresholds after the first
/// of them is freed and then keeps what the city's build no longer needs; fixed low thresholds hand it back while a
/// scene is built. What the old scene and the build free between blocks still in use stays with the allocator all the
/// same, some 40 MB after a visit to the city, so once a scene stands its free pages go back to the system as well, and
/// the thresholds are raised for the frames, whose buffers come and go draw by draw. The shaders that only the old
/// scene drew go with it: the garage's alone hold some 15 MB.
void KeepFreedBuildMemoryFromLingering() {
    HeapThresholds::ForBuilding();
    Scene::Building.Add([](const std::string&) { HeapThresholds::ForBuilding(); });
    Scene::Loaded.Add([](const std::string&) {
        if (Renderer* renderer = Renderer::Current()) {
            renderer->ReleaseSceneShaders();
        }
        malloc_trim(0);
        HeapThresholds::ForStandingScene();
    });
}

} // namespace

Game::Game(const GameOptions& options, Host* host) : _engine(EngineOptionsOf(options)) {
    KeepFreedBuildMemoryFromLingering();
    Screen::SetSize(options.size);
    MainThreadDispatcher::InitForRuntime();
    InstallProviders(options, host);
    RegisterResources(options);
    RegisterScenes();
    Scene::Load(std::string(BootSceneName));
    PoolManager::Initialize();
    AttributionIdObtainer::Initialize();
}

void Game::Poll(Host& host) {
    const Host::Status& status = host.Poll();
    _engine.SetFocused(status.focused);
    _engine.SetSuspended(Engine::Suspension::Minimised, status.minimized);
    if (status.quitRequested) {
        _engine.RequestQuit();
    }
}

void Game::Draw(Host& host) {
    host.Present();
    host.DrawAhead();
}

} // namespace tolvane
