// Feeds arbitrary bytes to the save's two documents, the cars and the coins' cooldowns, as a damaged preference file
// would hold them. What is kept of them must read back whole, as it was kept. scripts/fuzz runs it.

#include "FuzzUsage.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/save/GoldCooldownList.h"
#include "shell/save/SaveKeys.h"
#include "shell/save/SaveManager.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

struct Bench {
    fs::path folder = fs::temp_directory_path() / ("tolvane-save-fuzz-" + std::to_string(getpid()));
    Engine engine{{.dataFolder = folder, .virtualTime = true}};

    Bench() { Log::SetEnabled(false); } // a damaged document is reported on every run

    ~Bench() {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    static void Run(std::string_view text) {
        PreferenceStore& store = PreferenceStore::Current();
        store.DeleteAll();
        store.SetString(SaveKeys::Vehicles, text);
        store.SetString(SaveKeys::GoldCooldowns, text);

        const VehicleList cars = SaveManager::GetVehicleList();
        const GoldCooldownList golds = SaveManager::GetGoldCooldownList();
        for (const VehicleSaveData& car : cars.vehicles) {
            if (car.id == VehicleID::None) {
                std::abort(); // a record that says no car is never kept
            }
        }
        // What was kept is stored again, and reads as it was kept without another repair.
        if (ToJson(SaveManager::GetVehicleList()) != ToJson(cars) ||
            ToJson(SaveManager::GetGoldCooldownList()) != ToJson(golds) || store.HasKey("vehicles_corrupt_2") ||
            store.HasKey("gold_cooldowns_corrupt_2")) {
            std::abort();
        }
    }
};

} // namespace
} // namespace tolvane

TOLVANE_FUZZ_USAGE("SaveDocumentFuzz", "Feeds arbitrary bytes to the save's two documents.")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvane::Bench bench;
    tolvane::Bench::Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
