#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <memory>

namespace tolvane {

/// The smallest car that has both paint and dents: a painted panel, and a shell of three vertices that the damage
/// module dents, with a controller that is never switched on. The painter's key is "Supra_Panel0"; the shell is the
/// car's second child, "Shell".
struct DamageTestCar {
    /// Builds it in the running engine's scene. The panel is four vertices in a square unless a mesh is given.
    void BuildCar(std::shared_ptr<Mesh> panelMesh = nullptr) {
        SceneObject& root = SceneObject::Create("Car");
        main = &root.AddComponent<MainVehicleBehaviour>();
        main->vehicleID = VehicleID::Supra;
        const auto material = Material::CarPaint(Color::Red);

        if (!panelMesh) {
            panelMesh = std::make_shared<Mesh>();
            panelMesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        }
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
    }

    Ref<MainVehicleBehaviour> main;
    Ref<VertexDamagePainter> painter;
    Ref<MeshRenderer> shell;
    Ref<Vexo_CarControllerV4> controller;
};

} // namespace tolvane
