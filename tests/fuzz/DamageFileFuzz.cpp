// Feeds arbitrary bytes to the reader of the damage file, as the car's file and as an older per-painter file, on the
// smallest car that has both paint and dents. scripts/fuzz runs it.

#include "FuzzUsage.h"
#include "engine/async/Workers.h"
#include "engine/scene/Engine.h"
#include "vehicles/damage/DamageTestCar.h"
#include "vehicles/damage/VehicleDamagePersistence.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

struct Bench : DamageTestCar {
    fs::path folder = fs::temp_directory_path() / ("tolvane-damage-fuzz-" + std::to_string(getpid()));
    Engine engine{{.dataFolder = folder, .virtualTime = true}};
    std::shared_ptr<VehicleDamagePersistence> persistence;

    Bench() {
        BuildCar(std::make_shared<Mesh>(Mesh::Box(math::One)));
        persistence = VehicleDamagePersistence::Create(VehicleID::Supra, main.Get(), {painter}, controller.Get());
    }

    ~Bench() {
        persistence.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }

    void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        Write(VehicleDamagePersistence::FilePathFor(VehicleID::Supra), data, size);
        const Task<> load = persistence->LoadAndApplyAsync({});
        // As the scripted player does: virtual time runs no faster than real time while a worker reads or writes.
        const auto start = std::chrono::steady_clock::now();
        while (!load.IsDone()) {
            BackgroundWork::WaitForAll(1.0 / 60.0);
            engine.RunFrame(1.0 / 60.0);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                std::abort(); // a load that never ends is a finding too
            }
        }
        for (const Vec3& vertex : shell->mesh->positions) {
            if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z) ||
                glm::distance(vertex, Vec3(0.5f, 0.5f, 1.0f)) > 2.0f) {
                std::abort(); // beyond the damage module's limit
            }
        }
        VehicleDamagePersistence::ClearStaticCache();
        VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra);

        const fs::path legacy = folder / ("dmg_" + painter->ResolvedSaveKey() + ".bytes");
        Write(legacy, data, size);
        if (const auto values = VehicleDamagePersistence::ReadLegacyFileOrNull(legacy)) {
            painter->ApplyLoadedLegacyDamage(*values);
        }

        persistence->OnRepaired();
        painter->ResetDamage();
        controller->damage.repairNow = true;
        controller->damage.UpdateRepair();
    }
};

} // namespace
} // namespace tolvane

TOLVANE_FUZZ_USAGE("DamageFileFuzz", "Feeds arbitrary bytes to the reader of the damage file.")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvane::Bench bench;
    bench.Run(data, size);
    return 0;
}
