#include "engine/storage/PreferenceStore.h"
#include "shell/save/SaveKeys.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"

#include <fstream>
#include <set>

namespace tolvane {
namespace {

using testing::IsEmpty;

/// Every stored value, spoilt in turn in several ways, and the whole file too: the game still opens on the garage,
/// with gold that can't be negative.
class CorruptSave : public JourneyTest {
protected:
    static constexpr std::string_view EveryKey[] = {SaveKeys::UserId,
                                                    SaveKeys::PlayerName,
                                                    SaveKeys::Gold,
                                                    SaveKeys::SelectedVehicle,
                                                    SaveKeys::DistanceDriven,
                                                    SaveKeys::DistanceMilestonesClaimed,
                                                    SaveKeys::MasterVolume,
                                                    SaveKeys::SfxVolume,
                                                    SaveKeys::MusicVolume,
                                                    SaveKeys::Vibration,
                                                    SaveKeys::ResolutionQuality,
                                                    SaveKeys::ShadowQuality,
                                                    SaveKeys::Vehicles,
                                                    SaveKeys::GoldCooldowns,
                                                    SaveKeys::NitroCount,
                                                    SaveKeys::JumpChallengeLevel,
                                                    SaveKeys::TimeTrialLevel,
                                                    SaveKeys::HasLaunchedBefore,
                                                    SaveKeys::SaveCounter,
                                                    SaveKeys::AdDailyInterDay,
                                                    SaveKeys::AdDailyInterCount,
                                                    SaveKeys::VarnexConfig,
                                                    SaveKeys::VarnexAccessExpires,
                                                    SaveKeys::VarnexRefreshExpires,
                                                    SaveKeys::VarnexAuthUserId,
                                                    SaveKeys::VarnexAuthEnvId};

    std::filesystem::path File() const { return dataFolder.Path() / "preferences.db"; }

    /// A save of a player who has been to the city and back, as the files that each case spoils.
    void PlayOnce() {
        StartInCity();
        if (game->ShowsView("RateUsPopup")) {
            game->Click("closeButton");
            game->Run(1.0);
        }
        game->Key("w", true);
        game->Run(2.0);
        game->Key("w", false);
        GoHome();
        game.reset();
        ASSERT_TRUE(std::filesystem::exists(dataFolder.Path() / "analytics.jsonl"));
        std::filesystem::copy(dataFolder.Path(), _played.Path(), std::filesystem::copy_options::recursive);
    }

    void Restore() {
        game.reset();
        std::filesystem::remove_all(dataFolder.Path());
        std::filesystem::copy(_played.Path(), dataFolder.Path(), std::filesystem::copy_options::recursive);
    }

    void ExpectGarage(std::string_view what) {
        SCOPED_TRACE(std::string(what));
        log.Clear();
        try {
            StartInGarage();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the garage wasn't reached: " << error.what();
            return;
        }
        EXPECT_TRUE(game->ShowsView("MainMenuScreen"));
        EXPECT_GE(SaveManager::Gold(), 0);
        EXPECT_THAT(log.Exceptions(), IsEmpty());
    }

private:
    TemporaryFolder _played;
};

TEST_F(CorruptSave, EveryValueSpoiltInTurnStillOpensOnTheGarage) {
    PlayOnce();
    std::set<std::string, std::less<>> keys(std::begin(EveryKey), std::end(EveryKey));
    for (const std::string& key : PreferenceStore(File()).Keys()) {
        keys.insert(key); // and whatever else the game stores by now
    }

    using Spoil = void (*)(PreferenceStore&, const std::string&);
    const std::pair<const char*, Spoil> spoils[] = {
        {"garbage text",
         [](PreferenceStore& store, const std::string& key) {
             store.SetString(key, std::string("\x01{\"vehicles\":[{\"id\":\xff\xfe", 17));
         }},
        {"a huge number", [](PreferenceStore& store, const std::string& key) { store.SetInt(key, 2'147'483'647); }},
        {"a negative number", [](PreferenceStore& store, const std::string& key) { store.SetInt(key, -5); }},
        {"JSON of another shape",
         [](PreferenceStore& store, const std::string& key) {
             store.SetString(key, R"({"vehicles":7,"golds":[null]})");
         }},
    };
    for (const std::string& key : keys) {
        for (const auto& [how, spoil] : spoils) {
            Restore();
            {
                PreferenceStore store(File());
                spoil(store, key);
                ASSERT_TRUE(store.Flush());
            }
            ExpectGarage(fmt::format("'{}' holds {}", key, how));
        }
    }
}

TEST_F(CorruptSave, AFileOfGarbageOrCutShortStillOpensOnTheGarage) {
    PlayOnce();
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(File()));

    Restore();
    std::filesystem::resize_file(File(), size / 2);
    ExpectGarage("cut in half");

    Restore();
    {
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size / 3));
        const std::string noise(size / 3, '\x5a');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    ExpectGarage("a third overwritten");

    Restore();
    {
        std::ofstream file(File(), std::ios::binary | std::ios::trunc);
        file << "this is not a database";
    }
    ExpectGarage("not a database at all");

    Restore();
    {
        std::ofstream events(dataFolder.Path() / "analytics.jsonl", std::ios::binary | std::ios::app);
        events << "{\"event\":\"cut sh\n\xff\xfe[1,2\n{}\n";
    }
    ExpectGarage("the analytics queue spoilt");
}

} // namespace
} // namespace tolvane
