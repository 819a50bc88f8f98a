/*
 * Runs the remote config service with and without a server and checks what it reads, sends, stores
 * and logs. Each test starts on a data folder of its own, and Fetch plays the start of a further
 * run on that same folder, so stored tokens carry over from run to run. The server records its
 * requests, which lets a test count exchanges and compare paths, headers and bodies.
 */
#include "shell/remoteconfig/VarnexConfigService.h"

#include "ConfigServer.h"
#include "ShellTest.h"
#include "engine/async/Workers.h"
#include "gameplay/milestones/MilestonesConfig.h"
#include "shell/remoteconfig/VarnexAuth.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/remoteconfig/VarnexFlagKeys.h"
#include "shell/save/CurrencyConfig.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

using namespace testing;

constexpr double Hour = 3600.0;

class RemoteConfigTest : public ShellTest {
protected:
    /// Game time keeps to real time while the server is asked.
    void AwaitServer(const Task<>& task) {
        while (!task.IsDone()) {
            BackgroundWork::WaitForAll(frameSeconds);
            RunFrames();
        }
        // Throws the task's error, which is how the cancelled fetch further down reaches its
        // EXPECT_THROW.
        task.Result();
    }

    /// A new run of the game, as far as its fetch.
    void Fetch(const ConfigServer& server, double secondsLater = 0.0) {
        // Comes first, since it installs the providers and the server address for the new run. The
        // shift is passed on as given, not added to earlier ones.
        Restart(secondsLater, server.Url());
        service = std::make_shared<VarnexConfigService>();
        AwaitServer(service->InitializeAsync());
    }

    int DefaultGold() { return service->GetConfig<CurrencyConfig>(VarnexFlagKeys::CurrencyConfig)->defaultGold; }

    std::shared_ptr<VarnexConfigService> service = std::make_shared<VarnexConfigService>();
};

TEST_F(RemoteConfigTest, TheBuiltInTuningLetsANewPlayerStartAndReachEveryCar) {
    Await(service->InitializeAsync());
    log.Clear();

    VehicleObtainType ways{};
    for (int number = 1; number <= VehicleCount; ++number) {
        const VehicleObtainType way = service->GetVehicleConfig(VehicleID{number}).obtainType;
        EXPECT_NE(way, VehicleObtainType{}) << number;
        EXPECT_EQ(way == VehicleObtainType::Free, number == 1) << number;
        ways = ways | way;
    }
    // 15 is 1 + 2 + 4 + 8, so each of the four lowest flags must be set for at least one vehicle.
    EXPECT_EQ(ways, VehicleObtainType{15});
    const auto milestones = service->GetConfig<MilestonesConfig>(VarnexFlagKeys::MilestonesConfig)->milestones;
    EXPECT_THAT(milestones, Not(IsEmpty()));
    EXPECT_TRUE(std::ranges::is_sorted(milestones, {}, &MilestoneConfigEntry::thresholdKm));
    for (const std::string_view key : VarnexFlagKeys::All) {
        // One type serves every key because the point is that the text parses; value() throws as
        // well when a key has no text.
        EXPECT_NO_THROW(FromJson<CurrencyConfig>(service->GetRawJson(key).value())) << key;
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(RemoteConfigTest, AFetchSpeaksTheProtocolAndReplacesWhatWasReadBefore) {
    const ConfigServer server;
    // The extra slash must not turn up doubled in the request paths checked below.
    Restart(0.0, server.Url() + "/");
    EXPECT_EQ(DefaultGold(), 150);
    int goldWhenAnnounced = 0;
    // Adds rather than assigns, so a second announcement would double the sum and miss LiveGold.
    service->OnConfigUpdated.Add([&] { goldWhenAnnounced += DefaultGold(); });

    AwaitServer(service->InitializeAsync());
    // The second call must not ask again: a single evaluate-batch request is expected below.
    AwaitServer(service->InitializeAsync());
    // The user properties request may outlast InitializeAsync, so frames run on until the log
    // mentions it.
    while (!log.Contains("user propertie")) {
        AwaitServer(NextFrame());
    }

    EXPECT_EQ(goldWhenAnnounced, ConfigServer::LiveGold);
    EXPECT_EQ(service->GetVehicleConfig(VehicleID::G63), (ResolvedVehicleConfig{VehicleObtainType::Free, 5}));
    EXPECT_TRUE(service->GetVehicleConfig(VehicleID::RX7).Has(VehicleObtainType::ByWatchAds)) << "built in";
    EXPECT_THAT(log.Errors(), IsEmpty());

    const std::string user = SaveManager::UserId();
    const std::string properties = fmt::format(
        R"("properties":{{"appVersion":"[0-9.]+","countryCode":"US","language":"\w+","platform":"android","userId":"{}"}}}})",
        user);
    const auto isJson = [](const std::string& pattern) {
        // An opening brace would start a repeat count in the regex. Square brackets are left
        // alone, so the patterns escape literal ones themselves.
        return MatchesRegex(strings::ReplaceAll(pattern, "{", "\\{"));
    };
    const auto mint = server.Requests("token").at(0);
    EXPECT_EQ(mint.path, "/v1/client/auth/token");
    EXPECT_EQ(mint.body, fmt::format(R"({{"user_id":"{}","environment_id":"live"}})", user));
    EXPECT_FALSE(mint.headers.contains("Authorization"));

    ASSERT_THAT(server.Requests("evaluate-batch"), SizeIs(1));
    const auto batch = server.Requests("evaluate-batch")[0];
    EXPECT_EQ(batch.path, "/v1/client/environments/live/features/evaluate-batch");
    EXPECT_EQ(batch.headers.at("Authorization"), "Bearer secret-minted");
    EXPECT_THAT(batch.body, isJson(R"({"keys":\["VehicleConfig",("\w+",)+"UpgradeConfig"\],"user_id":")" + user +
                                   "\"," + properties));
    EXPECT_THAT(server.Requests("properties").at(0).body,
                isJson(R"({"user_id":")" + user + R"(","id":"[-0-9a-f]+","timestamp":[0-9]+,)" + properties));
}

TEST_F(RemoteConfigTest, ATokenIsKeptThenRefreshedThenMintedAnew) {
    struct Run {
        double later;
        std::size_t mints, refreshes;
        const char* bearer;
    };
    const ConfigServer server;
    // The counts are running totals, as one server sees all the runs. The first token still serves
    // after 0.9 hours, but 45 seconds before the full hour it is already refreshed. After 5 hours
    // a second refresh follows; after 25 hours none is tried and the mints go from 1 to 2.
    for (const Run run :
         {Run{0.0, 1, 0, "minted"}, Run{0.9 * Hour, 1, 0, "minted"}, Run{Hour - 45.0, 1, 1, "refreshed"},
          Run{5.0 * Hour, 1, 2, "refreshed"}, Run{25.0 * Hour, 2, 2, "minted"}}) {
        SCOPED_TRACE(run.later);
        Fetch(server, run.later);
        EXPECT_THAT(server.Requests("token"), SizeIs(run.mints));
        EXPECT_THAT(server.Requests("refresh"), SizeIs(run.refreshes));
        EXPECT_THAT(server.Requests("evaluate-batch").back().headers.at("Authorization"), EndsWith(run.bearer));
    }

    // A kept token belongs to one user, so a changed id forces a third mint.
    Store().SetString("user_id", "somebody else");
    Fetch(server);
    EXPECT_THAT(server.Requests("token"), SizeIs(3));
}

TEST_F(RemoteConfigTest, ABadTokenIsAFailureThatLeavesTheStoredOnesAlone) {
    Fetch(ConfigServer());
    // In turn: an empty token, one whose line break would start a new header, a number, text cut
    // short, a JSON null and no body.
    for (const char* body : {R"({"access_token":""})", R"({"access_token":"secret\r\nX-Admin: 1"})",
                             R"({"access_token":7})", R"({"access_token":"secret-cut)", "null", ""}) {
        SCOPED_TRACE(body);
        const ConfigServer server({{"token", {.body = body}}, {"refresh", {.body = body}}});
        log.Clear();
        // Two hours on, the stored token has run out. Refresh and mint both get the bad body, so
        // neither way can yield a token.
        Fetch(server, 2.0 * Hour);

        EXPECT_TRUE(log.Contains("auth/fetch failed"));
        EXPECT_FALSE(log.Contains("secret"));
        EXPECT_THAT(server.Requests("evaluate-batch"), IsEmpty());
        EXPECT_EQ(CredentialStore::Current().GetString("varnex_access_token"), "secret-minted");
        EXPECT_EQ(CredentialStore::Current().GetString("varnex_refresh_token"), "secret-renewer");
    }
}

TEST_F(RemoteConfigTest, TwoCallersShareOneExchangeAndACancelledFetchIsNotReady) {
    const ConfigServer server;
    Restart(0.0, server.Url());
    const auto ensure = [&] { return VarnexAuth::EnsureValidAccessTokenAsync({server.Url(), "live"}, "me", {}); };
    // Both calls start before either has an answer, so the second has to join the first one's
    // request.
    AwaitServer(WhenAll({ensure(), ensure()}));
    EXPECT_THAT(server.Requests("token"), SizeIs(1));

    CancellationSource caller;
    const Task<> fetch = service->InitializeAsync(caller.Token());
    caller.Cancel();
    EXPECT_THROW(AwaitServer(fetch), OperationCancelled);
    EXPECT_FALSE(service->IsReady());
}

TEST_F(RemoteConfigTest, ABrokenCacheOrFlagFallsThroughToTheBuiltInValue) {
    Store().SetString("varnex_config_cache", "[1,");
    EXPECT_FALSE(VarnexConfigCache::HasAny());
    // These entries are valid JSON of the wrong shape, so they fail at the typed read and not when
    // the cache loads. "Prices" is no typed config, yet GetInt still reads 3 from it.
    VarnexConfigCache::Set("CurrencyConfig", R"({"DefaultGold":"plenty"})");
    VarnexConfigCache::Set("VehicleConfig", "[]");
    VarnexConfigCache::Set("Prices", R"({"rim":3})");
    Await(service->InitializeAsync());

    EXPECT_EQ(DefaultGold(), 150);
    EXPECT_EQ(service->GetVehicleConfig(VehicleID::Supra).obtainType, VehicleObtainType::Free);
    EXPECT_EQ(service->GetVehicleConfig(VehicleID{99}), ResolvedVehicleConfig::None);
    EXPECT_EQ(service->GetRawJson("VehicleConfig"), "[]") << "a fallback never replaces a cached value";
    EXPECT_EQ(service->GetInt("Prices", "rim", -1), 3);
    EXPECT_EQ(service->GetInt("CurrencyConfig", "DefaultGold", -1), -1);
    EXPECT_EQ(log.Count("Failed to parse 'CurrencyConfig' as CurrencyConfig"), 1);
}

} // namespace
} // namespace tolvane
