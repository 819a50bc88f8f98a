/*
 * Keeps the cars and the waiting coins as two JSON documents in the preference store. A read
 * parses the whole document and hands out a copy; a change is made to that copy and the whole
 * document is written back, so nothing lasts until SetVehicle or one of the list writers runs.
 * When parsing fails, ReadDocument salvages what it can, sets the damaged text aside and stores
 * the rest again. On top of that sit the rules for cars: the selection should be an owned car, and
 * free cars are granted from the built-in or the remote configuration.
 */
#include "shell/save/SaveManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/storage/PreferenceStore.h"
#include "garage/customization/BodyFinish.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/save/GoldCooldownList.h"
#include "shell/save/SaveKeys.h"
#include "vehicles/behaviours/VehicleContainer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <type_traits>

namespace tolvane {
namespace {

/// Moves a damaged document's text to a key that was never used, so that it can be mended by hand. The name of that
/// key.
std::string SetAside(std::string_view key) {
    // The first copy of the cars goes to "vehicles_corrupt", the next to "vehicles_corrupt_2",
    // then "vehicles_corrupt_3", so an earlier copy is not overwritten. Nothing is flushed here.
    PreferenceStore& store = PreferenceStore::Current();
    std::string keptKey = fmt::format("{}_corrupt", key);
    for (int copy = 2; store.HasKey(keptKey); ++copy) {
        keptKey = fmt::format("{}_corrupt_{}", key, copy);
    }
    store.SetString(keptKey, store.GetString(key));
    store.DeleteKey(key);
    return keptKey;
}

/// What could be read of a damaged document.
struct Salvage {
    // These counts go into the log line of ReadDocument and decide nothing.
    int keptRecords = 0;
    int lostRecords = 0;
    int defaultedMembers = 0; // of the kept records, left at their defaults
};

/// One member at a time, so that a member of the wrong type costs only itself.
template <class Record>
Record ReadMemberByMember(const Json& object, int& unreadable) {
    Record record{};
    // Each member is wrapped in an object of its own and read over what was gathered so far. This
    // needs Fields to leave absent members as they are; otherwise each step would undo the ones
    // before it.
    for (const auto& [name, value] : object.items()) {
        Json member = Json::object();
        member[name] = value;
        // The read works on a copy, so a member that throws halfway leaves the record as it was.
        Record attempt = record;
        try {
            Fields fields = Fields::Reading(member);
            fields.Value(attempt);
            record = std::move(attempt);
        } catch (const JsonError&) {
            ++unreadable;
        }
    }
    return record;
}

/// The records of the document's one list that can be read, each with what can be read of it. Nothing when there is no
/// such list.
template <class Document, class Record>
std::optional<Document> SalvageRecords(const Json& document, std::string_view listName,
                                       std::vector<Record> Document::* list, bool (*isUsable)(const Record&),
                                       Salvage& salvage) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    // The exact name wins. Failing that, the first member that differs only in case is taken, such
    // as "Vehicles" for "vehicles"; the loop ends as soon as one is found.
    auto records = document.find(listName);
    for (auto other = document.begin(); records == document.end() && other != document.end(); ++other) {
        records = strings::EqualsIgnoreCase(other.key(), listName) ? other : records;
    }
    if (records == document.end() || !records->is_array()) {
        return std::nullopt;
    }
    Document salvaged;
    for (const Json& element : *records) {
        int unreadable = 0;
        Record record = element.is_object() ? ReadMemberByMember<Record>(element, unreadable) : Record{};
        // A null element is passed over without being counted. Another element that isn't an
        // object, such as 7, counts as lost, as does a record that isUsable turns down, whose
        // unreadable members are then not counted.
        if (element.is_object() && isUsable(record)) {
            (salvaged.*list).push_back(std::move(record));
            ++salvage.keptRecords;
            salvage.defaultedMembers += unreadable;
        } else if (!element.is_null()) {
            ++salvage.lostRecords;
        }
    }
    return salvaged;
}

// The type_identity argument carries no data: it picks the overload for the document type, so a
// further type read through ReadDocument needs an overload of its own. The plus sign turns the
// lambda into a function pointer, from which the template can deduce Record.
std::optional<VehicleList> SalvageAs(std::type_identity<VehicleList>, const Json& document, Salvage& salvage) {
    // A record is worth keeping once it says which car it is.
    return SalvageRecords(
        document, "vehicles", &VehicleList::vehicles,
        +[](const VehicleSaveData& car) { return car.id != VehicleID::None; }, salvage);
}

// A coin is looked up by its id, so a record without one could not be found again.
std::optional<GoldCooldownList> SalvageAs(std::type_identity<GoldCooldownList>, const Json& document,
                                          Salvage& salvage) {
    return SalvageRecords(
        document, "golds", &GoldCooldownList::golds, +[](const GoldCooldownData& gold) { return !gold.id.empty(); },
        salvage);
}

/// A damaged document loses only what can't be read: the rest is stored again at once, so that the damage is reported
/// once, and the damaged text is set aside. Nothing when not even its list of records can be found. `damaged` tells
/// that it was damaged.
template <class Document>
std::optional<Document> ReadDocument(std::string_view key, bool* damaged = nullptr) {
    const std::string text = PreferenceStore::Current().GetString(key);
    // A missing key reads as empty text and means an empty document, not a damaged one.
    if (text.empty()) {
        return Document();
    }
    try {
        return FromJson<Document>(text);
    } catch (const JsonError& error) {
        Salvage salvage;
        // The order matters: SetAside copies the stored text and then deletes the key, so the
        // salvaged document must be written after it. Written earlier, it would be set aside in
        // place of the damaged text, and the key would end up empty.
        std::optional<Document> document = SalvageAs(std::type_identity<Document>(), ParseJsonUpToFault(text), salvage);
        const std::string keptKey = SetAside(key);
        if (damaged) {
            *damaged = true;
        }
        // The key is already gone by now, so the next read finds an empty document and doesn't
        // report this again.
        if (!document) {
            Log::Error("[SaveManager] '{}' is unreadable and was kept as '{}': {}", key, keptKey, error.what());
            return std::nullopt;
        }
        // Like the copy set aside, this waits for the next flush to reach the disk.
        PreferenceStore::Current().SetString(key, ToJson(*document));
        Log::Error("[SaveManager] '{}' was damaged ({}): {} record(s) kept, {} unreadable member(s) of them left at "
                   "their defaults, {} record(s) lost. The damaged text was kept as '{}'.",
                   key, error.what(), salvage.keptRecords, salvage.defaultedMembers, salvage.lostRecords, keptKey);
        return document;
    }
}

bool IsCar(VehicleID id, std::string_view operation) {
    if (id == VehicleID::None) {
        Log::Error("[SaveManager] {} called with None id.", operation);
    }
    return id != VehicleID::None;
}

// Loads the car, lets the caller change the copy and stores it. A car without a record starts from
// the defaults and gets one this way. None is logged under the operation's name and changes
// nothing.
void ChangeVehicle(VehicleID id, std::string_view operation, const std::function<void(VehicleSaveData&)>& change) {
    if (IsCar(id, operation)) {
        VehicleSaveData car = SaveManager::GetVehicle(id);
        change(car);
        SaveManager::SetVehicle(car);
    }
}

/// The selection without which the car's finish has nothing to show.
int SelectionBehindFinish(const VehicleSaveData& car) {
    // The stored number is cast without a check; one that is neither Livery nor DualColor is
    // judged by the body colour.
    switch (static_cast<BodyFinish>(car.selectedBodyFinish)) {
    case BodyFinish::Livery:
        return car.selectedLivery;
    case BodyFinish::DualColor:
        return car.selectedDualColor;
    default:
        return car.selectedBodyColor;
    }
}

/// When the damage took the selected car, the first car still owned is selected, or none, so that the grant of the free
/// cars selects one.
void KeepSelectionOwned(const VehicleList& list) {
    // Looks in the list it was given instead of calling IsOwned, because GetVehicleList calls this
    // function and IsOwned would lead back into it.
    const auto owns = [&](VehicleID id) {
        return std::ranges::any_of(list.vehicles,
                                   [id](const VehicleSaveData& car) { return car.id == id && car.owned; });
    };
    if (owns(SaveManager::SelectedVehicle())) {
        return;
    }
    const auto first = std::ranges::find(list.vehicles, true, &VehicleSaveData::owned);
    SaveManager::SetSelectedVehicle(first == list.vehicles.end() ? VehicleID::None : first->id);
}

// The caller supplies configOf, so the same grant serves the built-in configuration and the remote
// one. Owned cars are skipped, which makes repeated calls harmless: they grant nothing and save
// nothing.
void GrantFreeVehicles(const VehicleContainer& registry,
                       const std::function<ResolvedVehicleConfig(VehicleID)>& configOf) {
    bool granted = false;
    for (const VehicleEntry& entry : registry.Vehicles()) {
        if (SaveManager::IsOwned(entry.ID) || configOf(entry.ID).obtainType != VehicleObtainType::Free) {
            continue;
        }
        // Ownership has to be stored first, as SelectVehicle refuses a car that isn't owned.
        SaveManager::AddOwned(entry.ID);
        // Once a car is selected, later free ones leave the selection alone, so the order of the
        // registry decides which car a new player starts with.
        if (SaveManager::SelectedVehicle() == VehicleID::None) {
            SaveManager::SelectVehicle(entry.ID);
        }
        granted = true;
    }
    if (granted) {
        SaveManager::Save();
    }
}

} // namespace

void SaveManager::KeepSelectedVehicleOwned() {
    // With nothing selected there is nothing to correct, and the document needn't be parsed.
    if (SelectedVehicle() != VehicleID::None) {
        KeepSelectionOwned(GetVehicleList());
    }
}

void SaveManager::NormalizeBodyFinishSelections() {
    VehicleList list = GetVehicleList();
    bool changed = false;
    for (VehicleSaveData& car : list.vehicles) {
        // A finish other than 0 needs a selection of at least 1 behind it. A car set to the livery
        // finish with selectedLivery at 0 goes back to finish 0; with selectedLivery at 2 it stays
        // as it is.
        if (car.selectedBodyFinish != 0 && SelectionBehindFinish(car) < 1) {
            car.selectedBodyFinish = 0;
            changed = true;
        }
    }
    if (changed) {
        SaveVehicleList(list);
        Save();
    }
}

// Relies on the built-in configuration alone, so it works without the remote service. When the
// registry or that configuration is missing it logs an error and grants nothing.
void SaveManager::EnsureStarterVehicle() {
    const auto registry = VehicleContainer::Instance();
    if (!registry || registry->Vehicles().empty()) {
        Log::Error("[SaveManager] No vehicles registered; cannot grant a starter vehicle.");
        return;
    }
    const auto fallback = VarnexConfig::Instance();
    if (!fallback) {
        Log::Error("[SaveManager] VarnexConfig fallback asset missing; cannot determine the free starter.");
        return;
    }
    GrantFreeVehicles(
        *registry, [&](VehicleID id) { return ResolvedVehicleConfig::From(fallback->TryGetVehicleConfigEntry(id)); });
}

// Without a service or a registry it does nothing, and logs nothing.
void SaveManager::GrantVarnexFreeVehicles(IVarnexConfigService* service) {
    if (const auto registry = VehicleContainer::Instance(); service && registry) {
        GrantFreeVehicles(*registry, [service](VehicleID id) { return service->GetVehicleConfig(id); });
    }
}

bool SaveManager::SelectVehicle(VehicleID id) {
    if (!IsOwned(id)) {
        Log::Error("[SaveManager] Cannot select {} - vehicle is not owned.", ToString(id));
        return false;
    }
    SetSelectedVehicle(id);
    return true;
}

// Reading can write: after damage, the repaired document is stored and the selection may move to
// another car.
VehicleList SaveManager::GetVehicleList() {
    bool damaged = false;
    std::optional<VehicleList> list = ReadDocument<VehicleList>(SaveKeys::Vehicles, &damaged);
    if (!list) {
        // The selected car went with the rest; the grant of the free cars selects another.
        SetSelectedVehicle(VehicleID::None);
        return {};
    }
    // Records without a car are dropped from the result only; the stored text loses them when the
    // list is next saved.
    std::erase_if(list->vehicles, [](const VehicleSaveData& car) { return car.id == VehicleID::None; });
    if (damaged) {
        KeepSelectionOwned(*list);
    }
    return std::move(*list);
}

void SaveManager::SaveVehicleList(const VehicleList& list) {
    PreferenceStore::Current().SetString(SaveKeys::Vehicles, ToJson(list));
}

// Gives a copy, so changes to it are lost unless SetVehicle stores them. An unknown car comes back
// as defaults with its id filled in, ready to be stored.
VehicleSaveData SaveManager::GetVehicle(VehicleID id) {
    VehicleList list = GetVehicleList();
    const auto found = std::ranges::find(list.vehicles, id, &VehicleSaveData::id);
    return found == list.vehicles.end() ? VehicleSaveData{.id = id} : std::move(*found);
}

void SaveManager::SetVehicle(const VehicleSaveData& vehicle) {
    if (vehicle.id == VehicleID::None) {
        Log::Error("[SaveManager] SetVehicle called with null vehicle or None type.");
        return;
    }
    VehicleList list = GetVehicleList();
    // Replaces the record with the same id, or appends one when there is none, so that storing a
    // car twice leaves one record.
    const auto found = std::ranges::find(list.vehicles, vehicle.id, &VehicleSaveData::id);
    (found == list.vehicles.end() ? list.vehicles.emplace_back() : *found) = vehicle;
    SaveVehicleList(list);
}

std::vector<VehicleSaveData> SaveManager::GetOwnedVehicles() {
    std::vector<VehicleSaveData> cars = GetVehicleList().vehicles;
    std::erase_if(cars, [](const VehicleSaveData& car) { return !car.owned; });
    return cars;
}

bool SaveManager::IsOwned(VehicleID id) {
    return GetVehicle(id).owned;
}

// None is turned down by SetVehicle, which logs it.
void SaveManager::AddOwned(VehicleID id) {
    VehicleSaveData car = GetVehicle(id);
    car.owned = true;
    SetVehicle(car);
}

int SaveManager::GetVehicleWatchAdCount(VehicleID id) {
    return GetVehicle(id).watchAdCount;
}

void SaveManager::SetVehicleWatchAdCount(VehicleID id, int count) {
    ChangeVehicle(id, "SetVehicleWatchAdCount", [=](VehicleSaveData& car) { car.watchAdCount = std::max(count, 0); });
}

float SaveManager::GetVehicleEngineDamage(VehicleID id) {
    return GetVehicle(id).engineDamage;
}

// The ratio is held between 0 and 1: 1.3 is stored as 1.
void SaveManager::SetVehicleEngineDamage(VehicleID id, float damageRatio) {
    ChangeVehicle(id, "SetVehicleEngineDamage",
                  [=](VehicleSaveData& car) { car.engineDamage = math::Clamp01(damageRatio); });
}

int SaveManager::GetVehicleUpgradeLevel(VehicleID id) {
    return GetVehicle(id).upgradeLevel;
}

void SaveManager::SetVehicleUpgradeLevel(VehicleID id, int level) {
    ChangeVehicle(id, "SetVehicleUpgradeLevel", [=](VehicleSaveData& car) { car.upgradeLevel = std::max(level, 0); });
}

int SaveManager::GetSelectedCustomization(VehicleID id, VehicleCustomizationAspect aspect) {
    VehicleSaveData car = GetVehicle(id);
    // The pointer leads into the local copy of the car, which therefore has to be a named
    // variable. It is null for an aspect without a numeric selection, which reads as 0.
    const int* selection = car.Selection(aspect);
    return selection ? *selection : 0;
}

// Doesn't ask whether the look is owned. A negative value is stored as 0, the stock look; an
// aspect without a selection leaves the car's values alone.
void SaveManager::SetSelectedCustomization(VehicleID id, VehicleCustomizationAspect aspect, int value) {
    ChangeVehicle(id, "SetSelectedCustomization", [=](VehicleSaveData& car) {
        if (int* selection = car.Selection(aspect)) {
            *selection = std::max(value, 0);
        }
    });
}

std::vector<int>* SaveManager::OwnedList(VehicleSaveData& record, VehicleCustomizationAspect aspect) {
    return record.OwnedList(aspect);
}

bool SaveManager::IsCustomizationOwned(VehicleID id, VehicleCustomizationAspect aspect, int value) {
    // Answers before the document is read, so the stock look counts as owned even for a car
    // without a record. A higher value is not owned when the aspect has no list.
    if (value <= 0) {
        return true;
    }
    VehicleSaveData car = GetVehicle(id);
    const std::vector<int>* owned = OwnedList(car, aspect);
    return owned && std::ranges::count(*owned, value) > 0;
}

void SaveManager::AddOwnedCustomization(VehicleID id, VehicleCustomizationAspect aspect, int value) {
    if (value <= 0 || !IsCar(id, "AddOwnedCustomization")) {
        return;
    }
    VehicleSaveData car = GetVehicle(id);
    // Writes only when the value is new: adding 5 to {3} stores {3, 5}, while adding 3 again
    // stores nothing.
    if (std::vector<int>* owned = OwnedList(car, aspect); owned && std::ranges::count(*owned, value) == 0) {
        owned->push_back(value);
        SetVehicle(car);
    }
}

std::string SaveManager::GetPlateText(VehicleID id) {
    const std::string text = GetVehicle(id).plateText;
    // The default is put in on reading and isn't stored, so setting an empty text is enough to
    // return to it.
    return strings::IsBlank(text) ? std::string(DefaultPlateText) : text;
}

void SaveManager::SetPlateText(VehicleID id, std::string_view text) {
    // The lambda keeps a view of the text, not a copy. That holds because ChangeVehicle runs it
    // before returning.
    ChangeVehicle(id, "SetPlateText", [=](VehicleSaveData& car) { car.plateText = text; });
}

std::optional<Color> SaveManager::TryGetPlateTextColor(VehicleID id) {
    return Color::Parse(GetVehicle(id).plateTextColor);
}

void SaveManager::SetPlateTextColor(VehicleID id, const Color& color) {
    ChangeVehicle(id, "SetPlateTextColor", [&](VehicleSaveData& car) { car.plateTextColor = color.ToHex(); });
}

GoldCooldownList SaveManager::GetGoldCooldownList() {
    // When not even the list can be found, no coin counts as waiting.
    return ReadDocument<GoldCooldownList>(SaveKeys::GoldCooldowns).value_or(GoldCooldownList());
}

void SaveManager::SaveGoldCooldownList(const GoldCooldownList& list) {
    PreferenceStore::Current().SetString(SaveKeys::GoldCooldowns, ToJson(list));
}

std::int64_t SaveManager::GetGoldCollectedTime(std::string_view goldId) {
    const GoldCooldownList list = GetGoldCooldownList();
    const auto found = std::ranges::find(list.golds, goldId, &GoldCooldownData::id);
    // The end of the list is ruled out before found is read. An empty id gives -1 too, even if a
    // stored record has one.
    return goldId.empty() || found == list.golds.end() ? -1 : found->collectedUnixSeconds;
}

void SaveManager::SetGoldCollected(std::string_view goldId, std::int64_t collectedUnixSeconds) {
    if (goldId.empty()) {
        Log::Error("[SaveManager] SetGoldCollected called with empty goldId.");
        return;
    }
    GoldCooldownList list = GetGoldCooldownList();
    // A coin collected again gets the new time in its existing record, so this adds no second
    // record for an id.
    const auto found = std::ranges::find(list.golds, goldId, &GoldCooldownData::id);
    (found == list.golds.end() ? list.golds.emplace_back() : *found) = {std::string(goldId), collectedUnixSeconds};
    SaveGoldCooldownList(list);
}

void SaveManager::ClearGoldCollected(std::string_view goldId) {
    GoldCooldownList list = GetGoldCooldownList();
    // An empty id removes nothing. The document is written only when a record was removed, so
    // clearing a coin that isn't waiting costs a read and no write.
    if (!goldId.empty() &&
        std::erase_if(list.golds, [&](const GoldCooldownData& gold) { return gold.id == goldId; }) > 0) {
        SaveGoldCooldownList(list);
    }
}

} // namespace tolvane
