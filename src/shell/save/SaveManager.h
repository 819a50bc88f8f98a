#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "shell/save/VehicleSaveData.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

class IVarnexConfigService;
struct GoldCooldownList;

/// The one way to the player's progress and settings. Main thread only.
///
/// A write is seen by every later read, but reaches the disk only with `Save`, unless its comment says otherwise.
/// Nothing here throws: a bad argument is logged and changes nothing, and sums stop at the limits of an int.
/// Whatever concerns a car or a coin parses a whole document, so it is not for every frame. A damaged document keeps
/// every record, and every member of one, that can still be read; its text is kept under a key of its own.
class SaveManager {
public:
    static constexpr int DefaultNitro = 2;
    static constexpr float DefaultMasterVolume = 1.0f;
    static constexpr float DefaultSfxVolume = 1.0f;
    static constexpr float DefaultMusicVolume = 1.0f;
    static constexpr bool DefaultVibration = true;
    static constexpr int ResolutionAuto = -1;
    static constexpr int DefaultResolutionQuality = 1;
    static constexpr int DefaultShadowQuality = 2;
    static constexpr int PlayerNameMinLength = 3;
    static constexpr int PlayerNameMaxLength = 12;
    static constexpr std::string_view DefaultPlateText = "TOLVANE";
    /// Told the first time the store can't be written, and again only once saving has worked since.
    static constexpr std::string_view SaveFailedTitle = "Progress not saved";
    static constexpr std::string_view SaveFailedBody =
        "Your progress can't be saved on this device right now. Check that it has free space: the game keeps trying "
        "each time it saves.";
    static constexpr std::string_view SaveRefusedBody =
        "Your progress can't be saved: this device doesn't let the game write to its folder. Check that the folder "
        "may be written to: the game keeps trying each time it saves.";
    static constexpr std::string_view SaveUnreadableBody =
        "Your save can't be read on this device right now. It is kept as it was: start the game again to carry on "
        "from it. Until then, nothing is saved.";
    static constexpr std::string_view SaveBrokenBody =
        "Your progress can't be saved on this device right now: the game keeps trying each time it saves.";
    /// Told once, when the save was read from a damaged file.
    static constexpr std::string_view DamagedSaveTitle = "Save damaged";

    /// The new balance, on every write, even of the same value.
    static inline StaticEvent<int> OnGoldsChanged;
    /// A positive amount given to `AddGolds`, after `OnGoldsChanged`.
    static inline StaticEvent<int> OnGoldsAdded;
    static inline StaticEvent<int> OnDistanceDrivenChanged;
    static inline StaticEvent<int> OnNitroChanged;
    static inline StaticEvent<const std::string&> OnPlayerNameChanged;
    static inline StaticEvent<> OnSaveReset;

    // Start-up and upkeep

    /// Makes the user id, repairs old records and grants the built-in free cars. From then on, a store that can't be
    /// written is told to the player.
    static void Initialize();
    /// Once the save was read from a damaged file: what the player still has of it, until it is told.
    static std::optional<std::string> DamagedSaveNotice();
    /// Shows that on a popup, once.
    static void TellOfDamagedSave();
    /// Takes back every finish whose colour or livery is not selected. Saves when it changed something.
    static void NormalizeBodyFinishSelections();
    /// These two grant the free cars, select the first while none is selected, and save when they granted one.
    static void EnsureStarterVehicle();
    /// A selected car that is not owned, as only damage leaves one, gives way to the first car owned, or to none.
    static void KeepSelectedVehicleOwned();
    static void GrantVarnexFreeVehicles(IVarnexConfigService* service);
    /// Counts the save and flushes the store: the disk writer stores it a moment later, and the frame goes on at once.
    /// A refusal of the disk is told to the player once ("Progress not saved"), and again only after a save has gone
    /// through since; the values wait for the next.
    static void Save();
    /// Wipes the preferences of every part of the game, and the credentials.
    static void ResetAll();

    // Progress

    /// `DefaultStartingGold` until it is first written.
    static int Gold();
    static void SetGold(int gold);
    /// The amount may be negative.
    static void AddGolds(int amount);
    static int DefaultStartingGold();

    static int DistanceDrivenKm();
    static void SetDistanceDrivenKm(int km);
    static void AddDistanceDriven(int km);
    static int DistanceMilestonesClaimed();
    static void SetDistanceMilestonesClaimed(int count);

    static int NitroCount();
    static void SetNitroCount(int count);
    static void AddNitro(int amount);
    /// Remembers, until the game ends, how many of the charges came from ads.
    static void NoteAdGrantedNitro(int amount);
    /// Call once for each charge spent: whether it was one of those.
    static bool ConsumeNitroWasAdGranted();

    /// The level that is played next, from 1.
    static int JumpChallengeLevel();
    static void SetJumpChallengeLevel(int level);
    static int TimeTrialLevel();
    static void SetTimeTrialLevel(int level);

    // Settings; SettingsApplier puts them into effect.

    static float MasterVolume();
    static void SetMasterVolume(float volume);
    static float SfxVolume();
    static void SetSfxVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool Vibration();
    static void SetVibration(bool on);
    /// A QualityPreset, or `ResolutionAuto`.
    static int ResolutionQuality();
    static void SetResolutionQuality(int preset);
    static int ShadowQuality();
    static void SetShadowQuality(int preset);

    // Identity

    /// Made and flushed by the first read.
    static std::string UserId();
    /// Always a valid name: a missing one is generated and an invalid one corrected, and that is flushed.
    static std::string PlayerName();
    /// Keeps ASCII letters, digits, '_' and single inner spaces, up to the longest name. Nothing when too little is
    /// left.
    static std::optional<std::string> SanitizePlayerName(std::string_view raw);
    static bool TrySetPlayerName(std::string_view raw);
    /// The first read decides for the whole run, and flushes when the answer is true.
    static bool IsFirstSession();

    // Cars. One without a record reads as all defaults; `VehicleID::None` is never stored.

    static VehicleID SelectedVehicle();
    static void SetSelectedVehicle(VehicleID id);
    /// Selects the car only if it is owned.
    static bool SelectVehicle(VehicleID id);

    static VehicleList GetVehicleList();
    static void SaveVehicleList(const VehicleList& list);
    static VehicleSaveData GetVehicle(VehicleID id);
    static void SetVehicle(const VehicleSaveData& vehicle);
    static std::vector<VehicleSaveData> GetOwnedVehicles();
    static bool IsOwned(VehicleID id);
    static void AddOwned(VehicleID id);

    static int GetVehicleWatchAdCount(VehicleID id);
    static void SetVehicleWatchAdCount(VehicleID id, int count);
    static float GetVehicleEngineDamage(VehicleID id);
    static void SetVehicleEngineDamage(VehicleID id, float damageRatio);
    static int GetVehicleUpgradeLevel(VehicleID id);
    static void SetVehicleUpgradeLevel(VehicleID id, int level);

    // A car's look

    static int GetSelectedCustomization(VehicleID id, VehicleCustomizationAspect aspect);
    static void SetSelectedCustomization(VehicleID id, VehicleCustomizationAspect aspect, int value);
    /// Null for the plate's text, its colour and the finish.
    static std::vector<int>* OwnedList(VehicleSaveData& record, VehicleCustomizationAspect aspect);
    /// The stock look, 0, always is.
    static bool IsCustomizationOwned(VehicleID id, VehicleCustomizationAspect aspect, int value);
    static void AddOwnedCustomization(VehicleID id, VehicleCustomizationAspect aspect, int value);

    /// `DefaultPlateText` in place of a blank one.
    static std::string GetPlateText(VehicleID id);
    static void SetPlateText(VehicleID id, std::string_view text);
    /// Nothing until a colour was chosen.
    static std::optional<Color> TryGetPlateTextColor(VehicleID id);
    static void SetPlateTextColor(VehicleID id, const Color& color);

    // Coins that wait to come back

    static GoldCooldownList GetGoldCooldownList();
    static void SaveGoldCooldownList(const GoldCooldownList& list);
    /// In Unix seconds; -1 for a coin that is not waiting.
    static std::int64_t GetGoldCollectedTime(std::string_view goldId);
    static void SetGoldCollected(std::string_view goldId, std::int64_t collectedUnixSeconds);
    static void ClearGoldCollected(std::string_view goldId);
};

} // namespace tolvane
