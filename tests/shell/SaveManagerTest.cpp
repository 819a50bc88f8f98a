/*
 * Checks what the save layer keeps and announces, by calling the static SaveManager and then
 * reading the stores beneath it. Each test has its own data folder, and Restart opens that folder
 * again, so what a test finds afterwards is what was really written. Broken or older documents are
 * planted in the store before the call that has to cope with them.
 */
#include "shell/save/SaveManager.h"

#include "ShellTest.h"
#include "garage/customization/BodyFinish.h"
#include "shell/save/PlayerNameGenerator.h"
#include "shell/save/SaveHelper.h"

#include <climits>

namespace tolvane {
namespace {

using namespace testing;
using Aspect = VehicleCustomizationAspect;
using SaveManagerTest = ShellTest;

TEST_F(SaveManagerTest, ANewPlayerHasTheFreeCarAndKeepsTheirIdentity) {
    SaveManager::Initialize();
    const std::string id = SaveManager::UserId();
    const std::string name = SaveManager::PlayerName();

    EXPECT_EQ(SaveManager::Gold(), 150);
    EXPECT_FALSE(Store().HasKey("coins")) << "a changed default must still reach this player";
    EXPECT_EQ(SaveManager::SelectedVehicle(), VehicleID::Supra);
    EXPECT_THAT(SaveManager::GetOwnedVehicles(), SizeIs(1));
    EXPECT_FALSE(SaveManager::SelectVehicle(VehicleID::G63));
    EXPECT_TRUE(SaveManager::IsFirstSession());
    // Asked twice on purpose: the answer must not be used up by asking, and changes with the next
    // run.
    EXPECT_TRUE(SaveManager::IsFirstSession());
    // The new identity is already written out here and does not depend on a proper quit.
    EXPECT_FALSE(Store().HasPendingChanges());

    Restart();
    EXPECT_EQ(SaveManager::UserId(), id);
    EXPECT_EQ(SaveManager::PlayerName(), name);
    EXPECT_FALSE(SaveManager::IsFirstSession());
}

TEST_F(SaveManagerTest, CountersAnnounceThemselvesAndStopAtTheirLimits) {
    std::vector<std::string> heard;
    SaveManager::OnGoldsChanged.Add([&](int gold) { heard.push_back(fmt::format("gold {}", gold)); });
    SaveManager::OnGoldsAdded.Add([&](int amount) { heard.push_back(fmt::format("added {}", amount)); });
    SaveManager::OnNitroChanged.Add([&](int count) { heard.push_back(fmt::format("nitro {}", count)); });

    SaveManager::AddGolds(-50);
    SaveManager::AddGolds(INT_MAX);
    SaveManager::AddNitro(-5);
    // 150 - 50 gives 100, and a loss raises no "added". 100 + INT_MAX stops at 2147483647 instead
    // of wrapping round, while "added" reports the amount asked for, not the 2147483547 that
    // fitted. Nitro stops at 0 and still announces itself.
    EXPECT_THAT(heard, ElementsAre("gold 100", "gold 2147483647", "added 2147483647", "nitro 0"));

    SaveManager::NoteAdGrantedNitro(1);
    // A negative grant must not cancel the note made before it; the first Consume then clears it.
    SaveManager::NoteAdGrantedNitro(-4);
    EXPECT_TRUE(SaveManager::ConsumeNitroWasAdGranted());
    EXPECT_FALSE(SaveManager::ConsumeNitroWasAdGranted());
}

TEST_F(SaveManagerTest, NamesAreCutDownToWhatIsAllowed) {
    // Characters that aren't allowed go first, then runs of spaces shrink to one. "a!b" leaves two
    // letters, which is too short, while "a ! b" leaves three characters and passes. The cut at 12
    // can end on a space, which is trimmed too: "abcdefghijk lmn" comes out with 11. A tab is
    // dropped, not turned into a space.
    const std::pair<const char*, const char*> cases[] = {
        {"  Fast   Lane!!", "Fast Lane"},   {"a!b", ""},      {"abcdefghijklmnopqrst", "abcdefghijkl"},
        {"abcdefghijk lmn", "abcdefghijk"}, {"a ! b", "a b"}, {"Zoë\t_1", "Zo_1"},
    };
    for (const auto& [raw, name] : cases) {
        EXPECT_EQ(SaveManager::SanitizePlayerName(raw).value_or(""), name) << raw;
    }
    // Generated names have to pass the same rules unchanged; many draws are made because one would
    // prove little.
    for (int draw = 0; draw < 500; ++draw) {
        const std::string name = PlayerNameGenerator::Generate();
        ASSERT_EQ(SaveManager::SanitizePlayerName(name), name);
    }

    int changes = 0;
    SaveManager::OnPlayerNameChanged.Add([&](const std::string&) { ++changes; });
    EXPECT_TRUE(SaveManager::TrySetPlayerName("Ann"));
    // Cleans down to the name already set, so it succeeds without a second announcement.
    EXPECT_TRUE(SaveManager::TrySetPlayerName(" Ann!"));
    EXPECT_FALSE(SaveManager::TrySetPlayerName("?"));
    EXPECT_EQ(SaveManager::PlayerName(), "Ann");
    EXPECT_EQ(changes, 1);
}

TEST_F(SaveManagerTest, ACarIsStoredInTheDocumentedFormAndOlderRecordsStillRead) {
    // A null entry and an unknown field must vanish on the next write, and the missing fields must
    // appear with their defaults.
    Store().SetString("vehicles", R"({"vehicles":[null,{"id":6,"owned":true,"wings":2}]})");
    SaveManager::SetVehicleEngineDamage(VehicleID::G63, 0.1f);
    SaveManager::SetSelectedCustomization(VehicleID::G63, Aspect::Livery, 4);
    SaveManager::SetPlateTextColor(VehicleID::G63, Color::Hex(0xFBC30C));
    // Ends as [3,1]: 0 is not recorded as owned, the repeated 3 is ignored, and the order of
    // adding is kept.
    for (const int rim : {3, 0, 1, 3}) {
        SaveManager::AddOwnedCustomization(VehicleID::G63, Aspect::Rim, rim);
    }
    // A body finish has no owned list in the record, so this leaves no trace in the text below.
    SaveManager::AddOwnedCustomization(VehicleID::G63, Aspect::BodyFinish, 2);
    SaveManager::SetPlateText(VehicleID::None, "NOBODY");

    EXPECT_EQ(Store().GetString("vehicles"),
              R"({"vehicles":[{"id":6,"owned":true,"watchAdCount":0,"engineDamage":0.1,"selectedBodyColor":0,)"
              R"("selectedRim":0,"selectedRimColor":0,"selectedGlassColor":0,"selectedNeonColor":0,"selectedPlate":0,)"
              R"("selectedBodyFinish":0,"selectedDualColor":0,"selectedLivery":4,"selectedCaliperColor":0,)"
              R"("selectedSmokeColor":0,"upgradeLevel":0,"plateText":"","plateTextColor":"FBC30C",)"
              R"("ownedBodyColors":[],"ownedRims":[3,1],"ownedRimColors":[],"ownedGlassColors":[],)"
              R"("ownedNeonColors":[],"ownedPlates":[],"ownedDualColors":[],"ownedLiveries":[],)"
              R"("ownedCaliperColors":[],"ownedSmokeColors":[]}]})");
    EXPECT_TRUE(SaveManager::IsCustomizationOwned(VehicleID::G63, Aspect::Rim, 3));
    EXPECT_FALSE(SaveManager::IsCustomizationOwned(VehicleID::G63, Aspect::RimColor, 3));
    EXPECT_EQ(SaveManager::GetPlateText(VehicleID::G63), "TOLVANE");
    EXPECT_FALSE(SaveManager::TryGetPlateTextColor(VehicleID::Supra));
}

TEST_F(SaveManagerTest, AFinishWithoutItsColourIsTakenBackAtStartUp) {
    const auto livery = static_cast<int>(BodyFinish::Livery);
    // This car has a body colour but no livery, so its livery finish is reset to 0. The next one
    // has livery 1 and keeps its finish.
    SaveManager::SetVehicle({.id = VehicleID::G63, .selectedBodyColor = 2, .selectedBodyFinish = livery});
    SaveManager::SetVehicle({.id = VehicleID::RX7, .selectedBodyFinish = livery, .selectedLivery = 1});

    SaveManager::Initialize();

    EXPECT_EQ(SaveManager::GetVehicle(VehicleID::G63).selectedBodyFinish, 0);
    EXPECT_EQ(SaveManager::GetVehicle(VehicleID::RX7).selectedBodyFinish, livery);
}

TEST_F(SaveManagerTest, CorruptDocumentsAreKeptAsideAndThePlayerGetsTheFreeCarAgain) {
    SaveManager::SetSelectedVehicle(VehicleID::G63);
    Store().SetString("vehicles", R"({"vehicles":[{"id":6,"own)");
    // Well-formed JSON, but "golds" is not a list, so it counts as corrupt too.
    Store().SetString("gold_cooldowns", R"({"golds":7})");
    // An earlier copy already holds the first name, so the new one must go to "_2" and not
    // overwrite it.
    Store().SetString("gold_cooldowns_corrupt", "from last time");

    SaveManager::Initialize();
    EXPECT_TRUE(SaveManager::IsOwned(VehicleID::Supra));
    EXPECT_EQ(SaveManager::SelectedVehicle(), VehicleID::Supra);
    EXPECT_EQ(SaveManager::GetGoldCollectedTime("Park/1"), -1);

    SaveManager::SetGoldCollected("Park/1", 100);
    // Too large for 32 bits, so the time has to be kept in a wider type.
    SaveManager::SetGoldCollected("Park/2", 5'000'000'000);
    SaveManager::SetGoldCollected("Park/1", 200);
    EXPECT_EQ(SaveManager::GetGoldCollectedTime("Park/1"), 200);
    SaveManager::ClearGoldCollected("Park/1");
    EXPECT_EQ(Store().GetString("gold_cooldowns"), R"({"golds":[{"id":"Park/2","collectedUnixSeconds":5000000000}]})");

    EXPECT_EQ(Store().GetString("vehicles_corrupt"), R"({"vehicles":[{"id":6,"own)");
    EXPECT_EQ(Store().GetString("gold_cooldowns_corrupt"), "from last time");
    EXPECT_EQ(Store().GetString("gold_cooldowns_corrupt_2"), R"({"golds":7})");
    EXPECT_THAT(log.Errors(), SizeIs(2));
}

TEST_F(SaveManagerTest, AResetWipesPreferencesAndCredentials) {
    SaveManager::AddGolds(1);
    Store().SetString("mp_region", "eu");
    CredentialStore::Current().SetString("varnex_refresh_token", "secret");
    // Puts the secret on its way to disk first, so the reset has a stored credential to remove.
    CredentialStore::Current().Flush();

    SaveManager::ResetAll();
    ASSERT_TRUE(CredentialStore::Current().WaitForWrites());

    EXPECT_THAT(Store().Keys(), IsEmpty());
    // A second store on the same folder reads the file itself, not what the first one holds in
    // memory.
    EXPECT_FALSE(CredentialStore(dataFolder.Path()).HasKey("varnex_refresh_token"));
}

TEST_F(SaveManagerTest, TheHelperSavesOnPauseAndOnQuit) {
    Add<SaveHelper>();
    // Minimising saves once; coming back must not save again, so both rounds expect 1. The quit
    // inside Restart makes it 2.
    for (const bool minimised : {true, false}) {
        engine->SetSuspended(Engine::Suspension::Minimised, minimised);
        RunFrames();
        EXPECT_EQ(Store().GetInt("save_counter"), 1);
    }
    Restart();
    EXPECT_EQ(Store().GetInt("save_counter"), 2);
}

} // namespace
} // namespace tolvane
