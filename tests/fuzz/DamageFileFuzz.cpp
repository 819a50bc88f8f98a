// Feeds arbitrary bytes to the reader of the damage file, as the car's file and as an older per-painter file, on the
// smallest car that has both paint and dents. scripts/fuzz runs it.

#include "engine/async/Workers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

struct Bench {
    fs::path folder = fs::temp_directory_path() / ("tolvane-damage-fuzz-" + std::to_string(getpid()));
    Engine engine{{.dataFolder = folder, .virtualTime = true}};
    Ref<MainVehicleBehaviour> main;
    Ref<VertexDamagePainter> painter;
    Ref<MeshRenderer> shell;
    Ref<Vexo_CarControllerV4> controller;
    std::shared_ptr<VehicleDamagePersistence> persistence;

    Bench() {
        SceneObject& root = SceneObject::Create("Car");
        main = &root.AddComponent<MainVehicleBehaviour>();
        main->vehicleID = VehicleID::Supra;
        const auto material = Material::CarPaint(Color::Red);
        auto panelMesh = std::make_shared<Mesh>(Mesh::Box(math::One));
        SceneObject& panel = root.AddChild("Panel");
        panel.AddComponent<MeshRenderer>(panelMesh, material);
        painter = &panel.AddComponent<VertexDamagePainter>();
        auto shellMesh = std::make_shared<Mesh>();
        shellMesh->positions = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        SceneObject& shellObject = root.AddChild("Shell");
        shell = &shellObject.AddComponent<MeshRenderer>(shellMesh, material);
        SceneObject& holder = root.AddChild("Controller");
        holder.SetActive(false);
        controller = &holder.AddComponent<Vexo_CarControllerV4>();
        controller->damage.automaticInstallation = false;
        controller->damage.GetMeshes({shell});
        controller->damage.Initialize(*controller);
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvane::Bench bench;
    bench.Run(data, size);
    return 0;
}
