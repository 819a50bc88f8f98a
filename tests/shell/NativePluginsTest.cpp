/*
 * Checks how messages between the game and the platform's native plugins are handled, with a fake
 * bridge in place of the platform. Define supplies the answer to a call from the game, and Deliver
 * sends a message the other way, to an object by its name. The tests cover failing calls,
 * malformed messages and answers that complete a waiting task.
 */
#include "ShellTest.h"
#include "services/device/PluginClasses.h"
#include "shell/native/CountryInfo.h"
#include "shell/native/GooglePlayGamesManager.h"
#include "shell/native/GooglePlayGamesManagerBridge.h"
#include "shell/native/NativeCallbacks.h"
#include "shell/native/PluginConfigs.h"

namespace tolvane {
namespace {

using namespace testing;
using NativePluginsTest = ShellTest;

TEST_F(NativePluginsTest, TheCountryIsUpperCaseOrUnknown) {
    device->Bridge().Define(PluginClasses::CountryInfo, "getCountryCode", [](auto) { return std::string("de"); });
    EXPECT_EQ(CountryInfo::GetCountry(), "DE");

    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    device->Bridge().Define(PluginClasses::CountryInfo, "getCountryCode",
                            [](auto) -> NativeValue { throw NativeError("no SIM"); });
    EXPECT_EQ(CountryInfo::GetCountry(), "");
    EXPECT_TRUE(log.Contains("[CountryInfo:Android] exception: no SIM"));
}

TEST_F(NativePluginsTest, ReturningToTheFrontAsksForLinksAndShortcuts) {
    NativeBridge& bridge = device->Bridge();
    device->SetLaunchUrl("tolvane://garage");
    // The shortcut comes back as a message sent during the call, not as the return value.
    device->Bridge().Define(PluginClasses::AppShortcuts, "checkLaunchShortcut", [&](auto) {
        bridge.Deliver("NativeCallbacks", "OnQuickActionMessage", "drive");
        return NativeValue();
    });
    Add<NativeCallbacks>();
    std::vector<std::string> heard;
    NativeCallbacks::OnDeepLinkReceived.Add([&](const DeepLinkInfo& link) { heard.push_back(link.host); });
    NativeCallbacks::OnShortcutClicked.Add([&](const std::string& action) { heard.push_back(action); });
    NativeCallbacks::OnNativePopupButtonClicked.Add([&](int index) { heard.push_back(std::to_string(index)); });

    // Returns to the front twice. The shortcut is heard both times, the launch link once.
    for (const bool focused : {false, true, false, true}) {
        engine->SetFocused(focused);
        RunFrames();
    }
    // The first isn't a number and the last doesn't fit an int, so just "2" may get through.
    for (const char* index : {"two", "2", "99999999999"}) {
        bridge.Deliver("NativeCallbacks", "OnNativePopupButtonClickedMessage", index);
    }
    EXPECT_THAT(heard, ElementsAre("garage", "drive", "drive", "2"));
}

TEST_F(NativePluginsTest, SignInAnswersReachWhoeverWaitsThroughTheFirstBridge) {
    std::string clientId;
    Resources::Register<GooglePlayGamesConfig>("GooglePlayGamesConfig", [] {
        return std::make_shared<GooglePlayGamesConfig>(GooglePlayGamesConfig{"app", "client"});
    });
    device->Bridge().Define(PluginClasses::PlayGamesManager, "setClientId", [&](auto arguments) {
        clientId = NativeText(arguments[0]);
        return NativeValue();
    });
    Add<GooglePlayGamesManagerBridge>();
    const Ref<GooglePlayGamesManagerBridge> second = Add<GooglePlayGamesManagerBridge>();
    RunFrames();
    // The second bridge has removed itself, so each message has one receiver.
    EXPECT_FALSE(second);

    // Both tasks must be pending before the answers arrive. The failed sign-in leaves the avatar
    // request untouched.
    const Task<std::string> signIn = GooglePlayGamesManager::Pending().signIn.emplace().GetTask();
    const Task<std::string> avatar = GooglePlayGamesManager::Pending().avatarUrl.emplace().GetTask();
    device->Bridge().Deliver("GooglePlayGamesManagerBridge", "OnAuthenticationFailed", "cancelled");
    device->Bridge().Deliver("GooglePlayGamesManagerBridge", "OnAvatarUrlRetrieved", "me.png");
    EXPECT_THROW(signIn.Result(), GooglePlayGamesAuthException);
    EXPECT_EQ(avatar.Result(), "me.png");
    EXPECT_EQ(clientId, "client");
}

} // namespace
} // namespace tolvane
