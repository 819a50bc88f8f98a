/*
 * Damages the player's stored files between two runs of the game and checks that the next start
 * reaches the garage with whatever could still be read. The usual path is PlayOnce, which plays
 * and keeps a copy of the data folder, then for each case Restore, some damage to the files, and
 * ExpectGarage, which starts the game on them. The game must be closed whenever the files are
 * copied or spoilt, so Restore and the tests reset it first. The later tests build a save with
 * known contents and compare what survives value by value, and the last two make the disk itself
 * refuse writes or reads.
 */
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/save/SaveKeys.h"
#include "shell/save/SaveManager.h"
#include "shell/save/VehicleSaveData.h"
#include "support/DiskDamage.h"
#include "support/FailingDisk.h"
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
    // Written out as well as read from the store, because a short run needn't have stored each of
    // these keys; spoiling a missing one creates it.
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
        CloseRating();
        game->Key("w", true);
        game->Run(2.0);
        game->Key("w", false);
        GoHome();
        // The game is closed before the copy is taken, so the files are no longer being written.
        game.reset();
        // A later case appends broken lines to this file, so it has to be part of the copy.
        ASSERT_TRUE(std::filesystem::exists(dataFolder.Path() / "analytics.jsonl"));
        Keep();
    }

    /// The data folder as it is now is what `Restore` brings back.
    void Keep() {
        // The old copy goes first: a recursive copy without an overwrite option fails on files
        // that already exist.
        std::filesystem::remove_all(_played.Path());
        std::filesystem::copy(dataFolder.Path(), _played.Path(), std::filesystem::copy_options::recursive);
    }

    void Restore() {
        // The game is closed first, or it could still write into the folder that is being
        // replaced. Everything the last case left behind goes too, including files set aside
        // beside the save.
        game.reset();
        std::filesystem::remove_all(dataFolder.Path());
        std::filesystem::copy(_played.Path(), dataFolder.Path(), std::filesystem::copy_options::recursive);
    }

    void ExpectGarage(std::string_view what) {
        SCOPED_TRACE(std::string(what));
        // Cleared before the start, so the exceptions here, and the messages that callers count
        // afterwards, belong to this start alone.
        log.Clear();
        try {
            // A start that throws becomes a failure naming the case, and the caller's loop goes on
            // to the next one.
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
    // Lies outside the game's data folder, so neither the game nor the damage touches it. It holds
    // what the last Keep saw.
    TemporaryFolder _played;
};

TEST_F(CorruptSave, EveryValueSpoiltInTurnStillOpensOnTheGarage) {
    PlayOnce();
    // A set, so a key that is both listed above and found in the store is spoilt only once per
    // way.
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
    // Each pairing of key and damage starts from the restored files, so one spoilt value never
    // adds to another.
    for (const std::string& key : keys) {
        for (const auto& [how, spoil] : spoils) {
            Restore();
            {
                // The block closes this store before the game opens the same file, and Flush
                // confirms that the damage really reached the disk.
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
    // Measured once, as Restore brings back the same file before each cut.
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(File()));

    Restore();
    std::filesystem::resize_file(File(), size / 2);
    ExpectGarage("cut in half");

    Restore();
    {
        // Opened for both reading and writing, which keeps the contents; writing alone would empty
        // the file. The middle third is replaced: of 20,480 bytes, those from 6,826 up to 13,652.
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
        // Appended, so the good events stay in front of a line cut short, a line that isn't text
        // and an empty object. The preferences are whole in this case.
        std::ofstream events(dataFolder.Path() / "analytics.jsonl", std::ios::binary | std::ios::app);
        events << "{\"event\":\"cut sh\n\xff\xfe[1,2\n{}\n";
    }
    ExpectGarage("the analytics queue spoilt");
}

/// Three cars bought, looked after and upgraded, and their records damaged in the ways above, one place at a time:
/// only what can't be read is lost.
TEST_F(CorruptSave, ADamagedCarRecordCostsOnlyWhatCantBeRead) {
    using Aspect = VehicleCustomizationAspect;
    struct Car {
        VehicleID id;
        Aspect aspect; // its look, bought and chosen
        int look;
        int upgrade;
    };
    // The order matters to the damages below: the last car is the one that a cut hits, and the G63
    // stands before it, so its record ends where the next begins. Each car has its own aspect and
    // level, which lets a text such as "upgradeLevel":1 match one record only.
    const Car cars[] = {{VehicleID::GTR_R35, Aspect::Rim, 2, 3},
                        {VehicleID::G63, Aspect::BodyColor, 4, 1},
                        {VehicleID::RX7, Aspect::Livery, 1, 2}};
    // The first car is owned in an undamaged record, so there is still a car to fall back on when
    // the selected one is lost.
    VehicleList list{.vehicles = {{.id = VehicleID::Supra, .owned = true}}};
    for (const Car& car : cars) {
        VehicleSaveData& record = list.vehicles.emplace_back(VehicleSaveData{.id = car.id, .owned = true});
        *record.Selection(car.aspect) = car.look;
        record.OwnedList(car.aspect)->push_back(car.look);
        record.upgradeLevel = car.upgrade;
        record.plateText = "MINE";
    }
    // The damages are made by searching this text, so they depend on how ToJson writes it: no
    // blanks, and "owned" straight after "id".
    const std::string whole = ToJson(list);
    const auto at = [&](std::string_view text) {
        const std::size_t found = whole.find(text);
        EXPECT_NE(found, std::string::npos) << text;
        return found;
    };
    // Works on a copy, so each damage is the only one in its text.
    const auto replaced = [&](std::string_view text, std::string_view by) {
        return std::string(whole).replace(at(text), text.size(), by);
    };
    // The search starts at the last record, since the other cars have the same plate. Adding 14
    // keeps the text up to and including the M of "MINE", so the cut falls inside the plate's
    // string.
    const std::size_t inLastRecord = at(R"("id":3)") + whole.substr(at(R"("id":3)")).find(R"("plateText":"MI)") + 14;

    // The fields after the car are what must be read back for it: the damaged part falls to its
    // default and the rest keeps its value.
    struct Damage {
        const char* what;
        std::string text;
        VehicleID hurt; // the others keep everything
        bool owned;
        int upgrade;
        int look; // chosen
        bool lookOwned;
        std::string_view plate;
    };
    // A wrong type costs one member: with "owned" spoilt, the upgrade and the look stay.
    // 3,000,000,000 doesn't fit a 32-bit int, so that level reads 0. Where a whole record turns
    // into 7, its comma is put back, so the list goes on and the RX7 after it is still read.
    const Damage damages[] = {
        {"a member of the wrong type", replaced(R"("id":6,"owned":true)", R"("id":6,"owned":"yes")"), VehicleID::G63,
         false, 1, 4, true, "MINE"},
        {"a huge number", replaced(R"("upgradeLevel":1)", R"("upgradeLevel":3000000000)"), VehicleID::G63, true, 0, 4,
         true, "MINE"},
        {"a list of another shape", replaced(R"("ownedBodyColors":[4])", R"("ownedBodyColors":{"4":7})"),
         VehicleID::G63, true, 1, 4, false, "MINE"},
        {"a record of another shape",
         replaced(whole.substr(at(R"({"id":6)"), at(R"({"id":3)") - at(R"({"id":6)")), "7,"), VehicleID::G63, false, 0,
         0, false, SaveManager::DefaultPlateText},
        {"a cut", whole.substr(0, inLastRecord), VehicleID::RX7, true, 2, 1, false, SaveManager::DefaultPlateText},
        {"garbage over the end", whole.substr(0, inLastRecord) + "\x01\xff\xfe{[\"vehicles\":", VehicleID::RX7, true, 2,
         1, false, SaveManager::DefaultPlateText},
    };
    PlayOnce();
    for (const Damage& damage : damages) {
        Restore();
        {
            PreferenceStore store(File());
            store.SetString(SaveKeys::Vehicles, damage.text);
            // The G63 is selected on purpose: two of the damages take it away, and the selection
            // then has to move.
            store.SetInt(SaveKeys::SelectedVehicle, static_cast<int>(VehicleID::G63));
            ASSERT_TRUE(store.Flush());
        }
        ExpectGarage(damage.what);
        SCOPED_TRACE(damage.what);
        EXPECT_EQ(log.Count("'vehicles' was damaged"), 1) << "said once";
        EXPECT_EQ(PreferenceStore::Current().GetString("vehicles_corrupt"), damage.text) << "kept for mending";
        EXPECT_TRUE(SaveManager::IsOwned(VehicleID::Supra));
        for (const Car& car : cars) {
            const bool hurt = car.id == damage.hurt;
            SCOPED_TRACE(ToString(car.id));
            EXPECT_EQ(SaveManager::IsOwned(car.id), !hurt || damage.owned);
            EXPECT_EQ(SaveManager::GetVehicleUpgradeLevel(car.id), hurt ? damage.upgrade : car.upgrade);
            EXPECT_EQ(SaveManager::GetSelectedCustomization(car.id, car.aspect), hurt ? damage.look : car.look);
            // Asks about the look that was bought, not the one now chosen: a look can stay chosen
            // after the list of owned ones is lost.
            EXPECT_EQ(SaveManager::IsCustomizationOwned(car.id, car.aspect, car.look), !hurt || damage.lookOwned);
            EXPECT_EQ(SaveManager::GetPlateText(car.id), hurt ? damage.plate : "MINE");
        }
        // The G63 is lost when "owned" has the wrong type or the record is no object, and the
        // Supra takes over; in the other four cases it stays selected.
        EXPECT_EQ(SaveManager::SelectedVehicle(),
                  SaveManager::IsOwned(VehicleID::G63) ? VehicleID::G63 : VehicleID::Supra)
            << "a car that is lost can't stay selected";
    }

    // Starts on the files of the last case, without Restore. The log isn't cleared either, so the
    // one message counted is from the start before, and a second would make two.
    Start();
    game->UntilView("MainMenuScreen");
    EXPECT_EQ(log.Count("'vehicles' was damaged"), 1) << "what was kept reads whole the next time";
    EXPECT_TRUE(SaveManager::IsOwned(VehicleID::GTR_R35));
}

/// A save of real progress, damaged as a failing disk damages files, one way at a time: whatever a page still holds is
/// kept, the damaged file is never written, and the player is told once what was kept.
TEST_F(CorruptSave, ADamagedFileKeepsTheProgressItsPagesStillHold) {
    PlayOnce();
    // Progress is added to the played save and Keep then replaces the copy, so Restore brings back
    // this richer save from here on.
    Restore();
    StartInGarage();
    constexpr VehicleID Ronin = VehicleID::GTR_R35;
    constexpr int Paint = 4;
    SaveManager::SetGold(493'970);
    SaveManager::AddOwned(Ronin);
    SaveManager::SetVehicleUpgradeLevel(Ronin, 3);
    SaveManager::AddOwnedCustomization(Ronin, VehicleCustomizationAspect::BodyColor, Paint);
    SaveManager::SetSelectedCustomization(Ronin, VehicleCustomizationAspect::BodyColor, Paint);
    ASSERT_TRUE(SaveManager::SelectVehicle(Ronin));
    ASSERT_TRUE(SaveManager::TrySetPlayerName("NightOwl"));
    SaveManager::Save();
    // Taken while the save is whole, as there is no fixed id to compare with later.
    const std::string userId = SaveManager::UserId();
    game.reset();
    Keep();
    const std::vector<std::uint8_t> bytes = files::Read(File());
    // The offsets below hold only for a file of this size, so a save laid out otherwise stops the
    // test here and not in puzzling results.
    ASSERT_EQ(bytes.size(), 20'480u);

    // Five pages of 4,096 bytes: the schema, the table's root, its index, and two leaves, the first with the user id,
    // the gold, the name and the remote configuration, the second with the cars.
    struct Damage {
        // Each flag says whether that value must outlive the damage; one that doesn't must read as
        // a fresh player's.
        const char* what;
        DiskDamage where;
        bool keepsId;
        bool keepsName;
        bool keepsGold;
        bool keepsRonin; // owned, upgraded and painted
    };
    // The first leaf starts at 12,288, so the three shorter cuts lose everything. At 16,384 that
    // leaf is whole and only the cars are gone. Without page 2 the root is lost but both leaves
    // can still be read. The last two hit parts of the first leaf: its first 1,024 bytes cost the
    // name, and the stretch from 15,000 costs none of the four.
    const Damage damages[] = {
        {"cut at 100 bytes", {100, 0, true}, false, false, false, false},
        {"cut at 4,096 bytes", {4'096, 0, true}, false, false, false, false},
        {"cut at 12,000 bytes", {12'000, 0, true}, false, false, false, false},
        {"cut at 16,384 bytes", {16'384, 0, true}, true, true, true, false},
        {"page 2 zeroed", {4'096, 8'192, false}, true, true, true, true},
        {"bytes 12,288 to 13,312 zeroed", {12'288, 13'312, false}, true, false, true, true},
        {"bytes 15,000 to 16,000 zeroed", {15'000, 16'000, false}, true, true, true, true},
    };
    for (const Damage& damage : damages) {
        Restore();
        const std::vector<std::uint8_t> damaged = damage.where.Applied(bytes);
        files::Replace(File(), damaged);
        ExpectGarage(damage.what);
        SCOPED_TRACE(damage.what);
        // The number is 1 in each case because Restore has removed the file set aside by the case
        // before.
        EXPECT_EQ(files::Read(File().string() + ".unreadable-1"), damaged) << "the damaged file is never written";
        // Compared as equal or not, because the id or name that replaces a lost one isn't known
        // beforehand.
        EXPECT_EQ(SaveManager::UserId() == userId, damage.keepsId);
        EXPECT_EQ(SaveManager::PlayerName() == "NightOwl", damage.keepsName);
        EXPECT_EQ(SaveManager::Gold(), damage.keepsGold ? 493'970 : SaveManager::DefaultStartingGold());
        EXPECT_EQ(SaveManager::IsOwned(Ronin) && SaveManager::GetVehicleUpgradeLevel(Ronin) == 3 &&
                      SaveManager::GetSelectedCustomization(Ronin, VehicleCustomizationAspect::BodyColor) == Paint,
                  damage.keepsRonin);
        // The selection goes with the car: even if the stored choice can be read, a car that isn't
        // owned can't stay selected.
        EXPECT_EQ(SaveManager::SelectedVehicle() == Ronin, damage.keepsRonin);
        EXPECT_TRUE(SaveManager::IsOwned(SaveManager::SelectedVehicle())) << "the garage opens on a car to play";
        EXPECT_TRUE(game->ShowsText(SaveManager::DamagedSaveTitle)) << "told";
        // The message names the gold only when it was saved, so a player who lost it isn't told
        // otherwise.
        EXPECT_EQ(game->ShowsText(fmt::format("{} gold", Format::Grouped(493'970))), damage.keepsGold);
        game->Click("OK");
        game->Run(1.0);
        EXPECT_FALSE(game->ShowsText(SaveManager::DamagedSaveTitle));
        EXPECT_TRUE(Offers("playButton"));
    }
    // Another start on the files that the last case left, without Restore: the game must have
    // written a whole new save by itself.
    const int gold = SaveManager::Gold();
    Start();
    game->UntilView("MainMenuScreen");
    EXPECT_FALSE(game->ShowsText(SaveManager::DamagedSaveTitle)) << "told once";
    EXPECT_FALSE(PreferenceStore::Current().Recovered()) << "the fresh file reads whole";
    EXPECT_EQ(SaveManager::Gold(), gold);
}

/// A folder where the save should be: the disk refuses every write, as a full disk or a read-only folder would.
TEST_F(CorruptSave, ASaveThatCantBeWrittenIsToldOnceAndKeptTryingUntilItIs) {
    const std::filesystem::path file = File();
    // A folder at the save's own path makes writing the file fail, whatever rights the test runs
    // with.
    std::filesystem::create_directories(file);
    StartInGarage();
    game->Run(1.0);
    EXPECT_TRUE(log.Contains("could not be written"));
    EXPECT_TRUE(game->ShowsText(SaveManager::SaveFailedTitle)) << "told, in the game's words";
    game->Click("OK");
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsText(SaveManager::SaveFailedTitle));

    // A second failure in a row stays silent; only a save that works in between lets the message
    // come again.
    SaveManager::AddGolds(1'000);
    SaveManager::Save();
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsText(SaveManager::SaveFailedTitle)) << "once a run is enough";

    // Takes the folder away, so the path is free for a file. The gold gives the save something new
    // to write.
    std::filesystem::remove(file);
    SaveManager::AddGolds(1);
    SaveManager::Save();
    // Writes may still be under way when Save returns, so they are waited for before the disk is
    // looked at.
    ASSERT_TRUE(PreferenceStore::Current().WaitForWrites());
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "the next save tries again";

    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    SaveManager::AddGolds(1);
    SaveManager::Save();
    game->Run(1.0);
    EXPECT_TRUE(game->ShowsText(SaveManager::SaveFailedTitle)) << "told again: saving had worked since";
    game->Click("OK");
    game->Run(1.0);
    // This call removes a folder only if it is empty, so it also relies on the game having put
    // nothing inside.
    std::filesystem::remove(file);
    // No gold is added this time: what the failed save left waiting has to be written by this one.
    SaveManager::Save();
    ASSERT_TRUE(PreferenceStore::Current().WaitForWrites());
    const int gold = SaveManager::Gold();
    Start();
    game->UntilView("MainMenuScreen");
    EXPECT_EQ(SaveManager::Gold(), gold) << "what waited went with it";
    EXPECT_FALSE(game->ShowsText(SaveManager::SaveFailedTitle));
}

TEST_F(CorruptSave, ASaveThatTheDiskWontGiveUpIsToldOfLeftAloneAndBackAtTheNextStart) {
    StartInGarage();
    SaveManager::AddGolds(4'321);
    SaveManager::Save();
    const int gold = SaveManager::Gold();
    game.reset();
    // Read before the disk starts to fail and compared after it works again, as reads of this very
    // file fail in between.
    const std::vector<std::uint8_t> saved = files::Read(File());
    {
        // Reads of the save fail for as long as this object lives, so the file is whole but out of
        // reach.
        const FailingDisk disk(File(), {.call = FailingDisk::Call::Read, .error = EIO});
        StartInGarage();
        game->Run(1.0);
        EXPECT_TRUE(game->ShowsText(SaveManager::SaveFailedTitle));
        EXPECT_TRUE(game->ShowsText(SaveManager::SaveUnreadableBody.substr(0, 40))) << "and why";
        EXPECT_FALSE(game->ShowsText(SaveManager::DamagedSaveTitle));
        // These ten are meant to be lost: the last check expects the gold from before the failure,
        // not ten more.
        SaveManager::AddGolds(10);
        SaveManager::Save();
        // Closed while the disk still fails, so a save made on closing is put to the test as well.
        game.reset();
    }
    EXPECT_EQ(files::Read(File()), saved) << "nothing was written over it";
    StartInGarage();
    EXPECT_EQ(SaveManager::Gold(), gold);
}

} // namespace
} // namespace tolvane
