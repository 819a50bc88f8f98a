#include "garage/menu/MainMenuScreen.h"

#include "engine/canvas/Label.h"
#include "garage/garage/GarageManager.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/VehicleContainer.h"

namespace tolvane {

void MainMenuScreen::OnCreate() {
    ScreenBase::OnCreate();
    playButton->Clicked.Add(this, [] { CustomSceneManager::Instance()->LoadGameScene(); });
}

void MainMenuScreen::OnBeforeShowing(bool, const UIData&) {
    if (const auto registry = VehicleContainer::Instance(); registry && _garage) {
        vehicleNameText->SetText(registry->GetDisplayName(_garage->CurrentVehicleId()));
    }
    const auto multiplayer = MultiplayerManager::Instance();
    if (const auto message = multiplayer ? multiplayer->ConsumePendingUiError() : std::nullopt) {
        RuntimeUI::ShowToast(*message);
    }
}

} // namespace tolvane
