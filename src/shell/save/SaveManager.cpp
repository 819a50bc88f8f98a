/*
 * Keeps the player's balance, distance, levels, settings and identity in the current
 * PreferenceStore. Setters write there first and some then raise an event, so a listener that
 * reads back gets the new value. Save counts and flushes; a new user id, a corrected name and the
 * first launch are flushed on the spot. Initialize starts a run: it listens for write failures,
 * describes a damaged save before new values can hide the damage, then makes the id and puts the
 * car records in order. Both player notices need a UI that can show a popup.
 */
#include "shell/save/SaveManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Uuid.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/CurrencyConfig.h"
#include "shell/save/PlayerNameGenerator.h"
#include "shell/save/SaveKeys.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"

#include <algorithm>
#include <execinfo.h>

namespace tolvane {
namespace {

// Held in memory and not in the store, so charges left over from an earlier run no longer count as
// coming from ads.
GameStatic<int> adGrantedNitroCharges;
// Empty until first asked. The answer has to be remembered, because giving it marks the game as
// launched and the store would then say otherwise.
GameStatic<std::optional<bool>> isFirstSession;
// Set when the notice is shown, and cleared by Save once a flush has landed.
GameStatic<bool> toldThatSavingFails;
/// What to tell of a save that was read from a damaged file, until it is told.
GameStatic<std::optional<std::string>> damagedSaveNotice;
// Stays true after the notice was told, so that running Initialize again doesn't bring it back.
GameStatic<bool> damagedSaveNoted;
/// Owns the store's listener, so that it can be removed before it is added.
char writeFailureListener;

PreferenceStore& Store() {
    return PreferenceStore::Current();
}

/// One line a call, innermost first, as addr2line reads them.
std::string CallStack() {
    // Holds 32 calls; the outermost ones of a deeper stack are cut off.
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // backtrace_symbols allocates the table and its texts as one block, so a single free releases
    // both. It gives null when it fails, which the empty span below turns into an empty text.
    const std::unique_ptr<char*[], decltype(&std::free)> lines(backtrace_symbols(frames.data(), count), std::free);
    return fmt::format("{}", fmt::join(std::span(lines.get(), lines ? count : 0), "\n"));
}

void ShowNotice(std::string_view title, std::string_view body) {
    PopupBuilder::Build(std::string(title), std::string(body), true, true, true).AddActionButton("OK").Show();
}

/// Whatever failed to be written waits for the next flush, so that one is enough, and later ones would only nag.
void TellThatSavingFails(PreferenceStore::WriteFailure failure) {
    // While no popup can be shown the flag stays unset, so the next failure gets another chance to
    // be told.
    if (*toldThatSavingFails || !RuntimeUI::CanCallRuntimeMethod()) {
        return;
    }
    toldThatSavingFails = true;
    ShowNotice(SaveManager::SaveFailedTitle,
               failure == PreferenceStore::WriteFailure::NoSpace      ? SaveManager::SaveFailedBody
               : failure == PreferenceStore::WriteFailure::NotAllowed ? SaveManager::SaveRefusedBody
               : failure == PreferenceStore::WriteFailure::Unreadable ? SaveManager::SaveUnreadableBody
                                                                      : SaveManager::SaveBrokenBody);
}

/// What the player still has of a save that was read from a damaged file, before anything is made anew.
std::string DescribeDamagedSave() {
    std::vector<std::string> kept;
    // Gold() answers with the starting balance when the key is missing, which would be listed here
    // as if it had survived.
    if (Store().HasKey(SaveKeys::Gold)) {
        kept.push_back(fmt::format("{} gold", Format::Grouped(SaveManager::Gold())));
    }
    // PlayerName() would generate and store a name where none is left, and that would then pass
    // for a kept one.
    if (const std::optional<std::string> name =
            SaveManager::SanitizePlayerName(Store().GetString(SaveKeys::PlayerName))) {
        kept.push_back(fmt::format("your name {}", *name));
    }
    if (const std::size_t cars = SaveManager::GetOwnedVehicles().size(); cars > 0) {
        kept.push_back(fmt::format("{} car{} with {} looks and upgrades", cars, cars == 1 ? "" : "s",
                                   cars == 1 ? "its" : "their"));
    }
    if (SaveManager::DistanceDrivenKm() > 0) {
        kept.push_back(fmt::format("{} km driven", Format::Grouped(SaveManager::DistanceDrivenKm())));
    }
    if (kept.empty()) {
        return "Your progress could not be read from this device's storage, and starts over.";
    }
    // The last part is joined with "and", the others with commas: three parts read "500 gold, your
    // name Fox12 and 80 km driven" when there are no cars between them, and a single part stands
    // alone.
    const std::string last = kept.back();
    kept.pop_back();
    return fmt::format("Your save was damaged on this device's storage, and whatever could not be read of it starts "
                       "over. Kept: {}{}{}.",
                       fmt::join(kept, ", "), kept.empty() ? "" : " and ", last);
}

// Compares ranges instead of calling isalnum, whose answer depends on the locale and which is
// undefined for a negative char, as bytes outside ASCII can be.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

void SaveManager::Initialize() {
    // Removing the owner's listener first leaves exactly one after a repeated Initialize;
    // otherwise one failure would be handled twice.
    Store().WriteFailed.Remove(&writeFailureListener);
    Store().WriteFailed.Add(&writeFailureListener,
                            [](PreferenceStore::WriteFailure failure) { TellThatSavingFails(failure); });
    // Has to come before the steps below: a free car granted by them would be described as kept.
    if (Store().Recovered() && !*damagedSaveNoted) {
        damagedSaveNoted = true;
        damagedSaveNotice = DescribeDamagedSave();
    }
    UserId();
    NormalizeBodyFinishSelections();
    // Goes before the grant of the free cars, which selects a car only while the selection is
    // None.
    KeepSelectedVehicleOwned();
    EnsureStarterVehicle();
}

std::optional<std::string> SaveManager::DamagedSaveNotice() {
    return *damagedSaveNotice;
}

void SaveManager::TellOfDamagedSave() {
    if (*damagedSaveNotice && RuntimeUI::CanCallRuntimeMethod()) {
        // The exchange empties the notice as it is taken, so a second call shows nothing. Without
        // a usable UI it stays for a later call.
        ShowNotice(DamagedSaveTitle, *std::exchange(*damagedSaveNotice, std::nullopt));
    }
}

void SaveManager::Save() {
    // Saving worked again since the player was told: a later refusal is news.
    if (*toldThatSavingFails && Store().LastFlushLanded()) {
        toldThatSavingFails = false;
    }
    // The counter is raised before the flush, so that it is written along with the values it
    // counts.
    Store().SetInt(SaveKeys::SaveCounter, math::SaturatingAdd(Store().GetInt(SaveKeys::SaveCounter), 1));
    Store().Flush();
}

void SaveManager::ResetAll() {
    // The call stack goes into the log because a wipe can't be undone and the log is then what
    // tells who asked for it.
    Log::Error("[SaveManager] Wiping every stored preference.\n{}", CallStack());
    Store().DeleteAll();
    Store().Flush();
    CredentialStore::Current().DeleteAll();
    CredentialStore::Current().Flush();
    // Raised last, so that listeners reading back find both stores emptied. Nothing is made anew
    // here: the user id comes with its next read, the free cars with the next grant.
    OnSaveReset();
}

// A missing balance and a balance of 0 differ: a player who spent everything stays at 0, while one
// without the key gets the starting gold. A stored -40 reads as 0.
int SaveManager::Gold() {
    // A spoilt save can't put the player in debt.
    return Store().HasKey(SaveKeys::Gold) ? std::max(0, Store().GetInt(SaveKeys::Gold)) : DefaultStartingGold();
}

void SaveManager::SetGold(int gold) {
    Store().SetInt(SaveKeys::Gold, gold);
    OnGoldsChanged(gold);
}

// Builds on Gold(), so the first change of a new player includes the starting gold: 150 and 50
// more are stored as 200. Spending passes a negative amount and raises OnGoldsChanged alone.
void SaveManager::AddGolds(int amount) {
    SetGold(math::SaturatingAdd(Gold(), amount));
    if (amount > 0) {
        OnGoldsAdded(amount);
    }
}

// The value is not stored by being read, so a player without a stored balance follows the
// configured one until the first write.
int SaveManager::DefaultStartingGold() {
    // A remote record can't put a new player in debt either.
    return std::max(0, VarnexConfigResolver::Get<CurrencyConfig>(VarnexFlagKeys::CurrencyConfig)->defaultGold);
}

int SaveManager::DistanceDrivenKm() {
    return Store().GetInt(SaveKeys::DistanceDriven);
}

void SaveManager::SetDistanceDrivenKm(int km) {
    Store().SetInt(SaveKeys::DistanceDriven, km);
    OnDistanceDrivenChanged(km);
}

void SaveManager::AddDistanceDriven(int km) {
    SetDistanceDrivenKm(math::SaturatingAdd(DistanceDrivenKm(), km));
}

int SaveManager::DistanceMilestonesClaimed() {
    return Store().GetInt(SaveKeys::DistanceMilestonesClaimed);
}

void SaveManager::SetDistanceMilestonesClaimed(int count) {
    Store().SetInt(SaveKeys::DistanceMilestonesClaimed, std::max(count, 0));
}

int SaveManager::NitroCount() {
    return Store().GetInt(SaveKeys::NitroCount, DefaultNitro);
}

void SaveManager::SetNitroCount(int count) {
    Store().SetInt(SaveKeys::NitroCount, std::max(count, 0));
    // Reads the count back, so that listeners get the limited value: for -3 they are told 0.
    OnNitroChanged(NitroCount());
}

void SaveManager::AddNitro(int amount) {
    SetNitroCount(math::SaturatingAdd(NitroCount(), amount));
}

// A negative amount counts as 0. The count therefore stays at 0 or above, which the comparison
// with 0 in ConsumeNitroWasAdGranted relies on.
void SaveManager::NoteAdGrantedNitro(int amount) {
    adGrantedNitroCharges = math::SaturatingAdd(*adGrantedNitroCharges, std::max(amount, 0));
}

// Charges from ads count as spent first: with three charges, one of them noted, the first call
// answers true and the next two false.
bool SaveManager::ConsumeNitroWasAdGranted() {
    if (*adGrantedNitroCharges == 0) {
        return false;
    }
    --*adGrantedNitroCharges;
    return true;
}

int SaveManager::JumpChallengeLevel() {
    return Store().GetInt(SaveKeys::JumpChallengeLevel, 1);
}

// Levels start at 1, so 0 or less is stored as 1. There is no upper limit here.
void SaveManager::SetJumpChallengeLevel(int level) {
    Store().SetInt(SaveKeys::JumpChallengeLevel, std::max(level, 1));
}

int SaveManager::TimeTrialLevel() {
    return Store().GetInt(SaveKeys::TimeTrialLevel, 1);
}

void SaveManager::SetTimeTrialLevel(int level) {
    Store().SetInt(SaveKeys::TimeTrialLevel, std::max(level, 1));
}

float SaveManager::MasterVolume() {
    return Store().GetFloat(SaveKeys::MasterVolume, DefaultMasterVolume);
}

void SaveManager::SetMasterVolume(float volume) {
    Store().SetFloat(SaveKeys::MasterVolume, volume);
}

float SaveManager::SfxVolume() {
    return Store().GetFloat(SaveKeys::SfxVolume, DefaultSfxVolume);
}

void SaveManager::SetSfxVolume(float volume) {
    Store().SetFloat(SaveKeys::SfxVolume, volume);
}

float SaveManager::MusicVolume() {
    return Store().GetFloat(SaveKeys::MusicVolume, DefaultMusicVolume);
}

void SaveManager::SetMusicVolume(float volume) {
    Store().SetFloat(SaveKeys::MusicVolume, volume);
}

bool SaveManager::Vibration() {
    return Store().GetInt(SaveKeys::Vibration, DefaultVibration ? 1 : 0) == 1;
}

void SaveManager::SetVibration(bool on) {
    Store().SetInt(SaveKeys::Vibration, on ? 1 : 0);
}

int SaveManager::ResolutionQuality() {
    return Store().GetInt(SaveKeys::ResolutionQuality, DefaultResolutionQuality);
}

void SaveManager::SetResolutionQuality(int preset) {
    // The lowest value let through is ResolutionAuto, -1, and not 0 as for the shadows.
    Store().SetInt(SaveKeys::ResolutionQuality, std::max(preset, ResolutionAuto));
}

int SaveManager::ShadowQuality() {
    return Store().GetInt(SaveKeys::ShadowQuality, DefaultShadowQuality);
}

void SaveManager::SetShadowQuality(int preset) {
    Store().SetInt(SaveKeys::ShadowQuality, std::max(preset, 0));
}

VehicleID SaveManager::SelectedVehicle() {
    return static_cast<VehicleID>(Store().GetInt(SaveKeys::SelectedVehicle));
}

// Doesn't ask whether the car is owned, and takes None to clear the selection; SelectVehicle is
// the one that checks.
void SaveManager::SetSelectedVehicle(VehicleID id) {
    Store().SetInt(SaveKeys::SelectedVehicle, static_cast<int>(id));
}

std::string SaveManager::UserId() {
    std::string id = Store().GetString(SaveKeys::UserId);
    if (id.empty()) {
        id = NewUuid();
        Store().SetString(SaveKeys::UserId, id);
        // Flushed at once, since an id lost before the next Save would be replaced by a different
        // one in the next run.
        Store().Flush();
    }
    return id;
}

std::string SaveManager::PlayerName() {
    const std::string stored = Store().GetString(SaveKeys::PlayerName);
    const std::optional<std::string> sanitized = SanitizePlayerName(stored);
    std::string name = sanitized ? *sanitized : PlayerNameGenerator::Generate();
    // Writes only when the name had to change: "Turbo  Fox!" is stored again as "Turbo Fox", while
    // a name too short to use gives way to a generated one. OnPlayerNameChanged is not raised for
    // this.
    if (name != stored) {
        Store().SetString(SaveKeys::PlayerName, name);
        Store().Flush();
    }
    return name;
}

// Drops what isn't allowed and goes on, so "a!b_c" becomes "ab_c". The length is checked before
// each character is added, so the name never exceeds the limit.
std::optional<std::string> SaveManager::SanitizePlayerName(std::string_view raw) {
    std::string name;
    for (const char c : raw) {
        // A space counts only after another kind of character, which removes leading spaces and
        // shortens a run of them to one.
        const bool isInnerSpace = c == ' ' && !name.empty() && name.back() != ' ';
        if (name.size() < PlayerNameMaxLength && (IsNameCharacter(c) || isInnerSpace)) {
            name += c;
        }
    }
    // The limit can cut right after a space: "Thunderbolt X" fills its twelfth place with the
    // space and loses the X, leaving "Thunderbolt". One removal is enough, as two spaces never
    // stand together.
    if (name.ends_with(' ')) {
        name.pop_back();
    }
    return name.size() >= PlayerNameMinLength ? std::optional(name) : std::nullopt;
}

// The result tells whether the name is valid, not whether it changed: the current name gives true
// without a write or an event. A new name waits for the next Save to reach the disk.
bool SaveManager::TrySetPlayerName(std::string_view raw) {
    const std::optional<std::string> name = SanitizePlayerName(raw);
    if (name && *name != PlayerName()) {
        Store().SetString(SaveKeys::PlayerName, *name);
        OnPlayerNameChanged(*name);
    }
    return name.has_value();
}

bool SaveManager::IsFirstSession() {
    std::optional<bool>& answer = *isFirstSession;
    if (!answer) {
        answer = Store().GetInt(SaveKeys::HasLaunchedBefore) != 1;
        if (*answer) {
            Store().SetInt(SaveKeys::HasLaunchedBefore, 1);
            // Flushed at once, so that a run which ends before its first Save isn't followed by
            // another first session.
            Store().Flush();
        }
    }
    return *answer;
}

} // namespace tolvane
