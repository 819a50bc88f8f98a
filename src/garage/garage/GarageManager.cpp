#include "garage/garage/GarageManager.h"

#include "shell/save/SaveManager.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void GarageManager::OnStart() {
    ShowVehicleAsync(SaveManager::SelectedVehicle()).WhenDone([ready = _ready] { ready.Complete(); });
}

Task<> GarageManager::ShowVehicleAsync(VehicleID id) {
    const auto registry = VehicleContainer::Instance();
    if (!registry) {
        co_return;
    }
    if (const Ref<MainVehicleBehaviour> carTemplate =
            co_await WithCancellation(registry->LoadTemplateAsync(id), Lifetime())) {
        MainVehicleBehaviour& car = Instantiate(*carTemplate, {.pose = spawnPoint->GetPose()});
        car.vehicleController->canControl = false;
        car.vehicleController->KillEngine();
        _displayedId = id;
    }
}

} // namespace tolvane
