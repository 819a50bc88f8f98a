#pragma once

#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "content/scenes/GarageScene.h"
#include "content/screens/RuntimeUiTemplates.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "support/CanvasTest.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {

/// The garage as the game builds it, with every car of the game, beside a canvas that the test may fill.
class GarageTest : public CanvasTest {
protected:
    GarageTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        RegisterRuntimeUi();
        RuntimeUI::Init();
    }

    /// Builds the showroom, its camera and its carousel, and waits until the first car stands.
    void OpenGarage() {
        for (const Scene::Step& step : GarageSceneSteps()) {
            step();
        }
        garage = GarageManager::Instance();
        camera = GarageOrbitCameraController::Instance();
        ASSERT_TRUE(garage && camera);
        Await(garage->WaitUntilReadyAsync());
    }

    static std::span<const VehicleEntry> Registry() { return VehicleContainer::Instance()->Vehicles(); }

    /// The registry indices whose templates are loaded.
    static std::vector<int> LoadedIndices() {
        std::vector<int> loaded;
        for (std::size_t i = 0; i < Registry().size(); ++i) {
            if (Registry()[i].MainBehaviour.IsLoaded()) {
                loaded.push_back(static_cast<int>(i));
            }
        }
        return loaded;
    }

    /// Until the car on show is the current one.
    [[nodiscard]] bool RunUntilShown() {
        return RunUntil([this] {
            const Ref<MainVehicleBehaviour> car = garage->CurrentVehicleBehaviour();
            return car && car->vehicleID == garage->CurrentVehicleId();
        });
    }

    Ref<GarageManager> garage;
    Ref<GarageOrbitCameraController> camera;
};

} // namespace tolvane
