#include "shell/save/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/storage/PreferenceStore.h"
#include "garage/customization/BodyFinish.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/save/GoldCooldownList.h"
#include "shell/save/SaveKeys.h"
#include "vehicles/behaviours/VehicleContainer.h"

#include <algorithm>

namespace tolvane {
namespace {

/// Moves an unreadable document to a key that was never used, so that it can be mended by hand.
void SetAside(std::string_view key, std::string_view reason) {
    PreferenceStore& store = PreferenceStore::Current();
    std::string keptKey = fmt::format("{}_corrupt", key);
    for (int copy = 2; store.HasKey(keptKey); ++copy) {
        keptKey = fmt::format("{}_corrupt_{}", key, copy);
    }
    store.SetString(keptKey, store.GetString(key));
    store.DeleteKey(key);
    Log::Error("[SaveManager] '{}' is unreadable and was kept as '{}': {}", key, keptKey, reason);
}

/// Nothing when the document had to be set aside.
template <class Document>
std::optional<Document> ReadDocument(std::string_view key) {
    const std::string text = PreferenceStore::Current().GetString(key);
    try {
        return text.empty() ? Document() : FromJson<Document>(text);
    } catch (const JsonError& error) {
        SetAside(key, error.what());
        return std::nullopt;
    }
}

bool IsCar(VehicleID id, std::string_view operation) {
    if (id == VehicleID::None) {
        Log::Error("[SaveManager] {} called with None id.", operation);
    }
    return id != VehicleID::None;
}

void ChangeVehicle(VehicleID id, std::string_view operation, const std::function<void(VehicleSaveData&)>& change) {
    if (IsCar(id, operation)) {
        VehicleSaveData car = SaveManager::GetVehicle(id);
        change(car);
        SaveManager::SetVehicle(car);
    }
}

/// The selection without which the car's finish has nothing to show.
int SelectionBehindFinish(const VehicleSaveData& car) {
    switch (static_cast<BodyFinish>(car.selectedBodyFinish)) {
    case BodyFinish::Livery:
        return car.selectedLivery;
    case BodyFinish::DualColor:
        return car.selectedDualColor;
    default:
        return car.selectedBodyColor;
    }
}

void GrantFreeVehicles(const VehicleContainer& registry,
                       const std::function<ResolvedVehicleConfig(VehicleID)>& configOf) {
    bool granted = false;
    for (const VehicleEntry& entry : registry.Vehicles()) {
        if (SaveManager::IsOwned(entry.ID) || configOf(entry.ID).obtainType != VehicleObtainType::Free) {
            continue;
        }
        SaveManager::AddOwned(entry.ID);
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

void SaveManager::NormalizeBodyFinishSelections() {
    VehicleList list = GetVehicleList();
    bool changed = false;
    for (VehicleSaveData& car : list.vehicles) {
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

VehicleList SaveManager::GetVehicleList() {
    std::optional<VehicleList> list = ReadDocument<VehicleList>(SaveKeys::Vehicles);
    if (!list) {
        // The selected car went with the rest; the grant of the free cars selects another.
        SetSelectedVehicle(VehicleID::None);
        return {};
    }
    std::erase_if(list->vehicles, [](const VehicleSaveData& car) { return car.id == VehicleID::None; });
    return std::move(*list);
}

void SaveManager::SaveVehicleList(const VehicleList& list) {
    PreferenceStore::Current().SetString(SaveKeys::Vehicles, ToJson(list));
}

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
    const int* selection = car.Selection(aspect);
    return selection ? *selection : 0;
}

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
    if (std::vector<int>* owned = OwnedList(car, aspect); owned && std::ranges::count(*owned, value) == 0) {
        owned->push_back(value);
        SetVehicle(car);
    }
}

std::string SaveManager::GetPlateText(VehicleID id) {
    const std::string text = GetVehicle(id).plateText;
    return strings::IsBlank(text) ? std::string(DefaultPlateText) : text;
}

void SaveManager::SetPlateText(VehicleID id, std::string_view text) {
    ChangeVehicle(id, "SetPlateText", [=](VehicleSaveData& car) { car.plateText = text; });
}

std::optional<Color> SaveManager::TryGetPlateTextColor(VehicleID id) {
    return Color::Parse(GetVehicle(id).plateTextColor);
}

void SaveManager::SetPlateTextColor(VehicleID id, const Color& color) {
    ChangeVehicle(id, "SetPlateTextColor", [&](VehicleSaveData& car) { car.plateTextColor = color.ToHex(); });
}

GoldCooldownList SaveManager::GetGoldCooldownList() {
    return ReadDocument<GoldCooldownList>(SaveKeys::GoldCooldowns).value_or(GoldCooldownList());
}

void SaveManager::SaveGoldCooldownList(const GoldCooldownList& list) {
    PreferenceStore::Current().SetString(SaveKeys::GoldCooldowns, ToJson(list));
}

std::int64_t SaveManager::GetGoldCollectedTime(std::string_view goldId) {
    const GoldCooldownList list = GetGoldCooldownList();
    const auto found = std::ranges::find(list.golds, goldId, &GoldCooldownData::id);
    return goldId.empty() || found == list.golds.end() ? -1 : found->collectedUnixSeconds;
}

void SaveManager::SetGoldCollected(std::string_view goldId, std::int64_t collectedUnixSeconds) {
    if (goldId.empty()) {
        Log::Error("[SaveManager] SetGoldCollected called with empty goldId.");
        return;
    }
    GoldCooldownList list = GetGoldCooldownList();
    const auto found = std::ranges::find(list.golds, goldId, &GoldCooldownData::id);
    (found == list.golds.end() ? list.golds.emplace_back() : *found) = {std::string(goldId), collectedUnixSeconds};
    SaveGoldCooldownList(list);
}

void SaveManager::ClearGoldCollected(std::string_view goldId) {
    GoldCooldownList list = GetGoldCooldownList();
    if (!goldId.empty() &&
        std::erase_if(list.golds, [&](const GoldCooldownData& gold) { return gold.id == goldId; }) > 0) {
        SaveGoldCooldownList(list);
    }
}

} // namespace tolvane
