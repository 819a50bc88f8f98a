#include "content/screens/GameUi.h"

#include "content/screens/GameplayScreenLayout.h"
#include "content/screens/GoldOfferLayout.h"
#include "content/screens/LoadingScreenLayout.h"
#include "content/screens/MainMenuScreenLayout.h"
#include "content/screens/Views.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/screens/RateUsPopup.h"

namespace tolvane {

void BuildGameUi() {
    const auto ui = kit::MakeUi(SceneObject::Create("GameUIManager"));
    ui->isDontDestroyOnLoad = true;

    // The garage
    BuildMainMenuScreen(ui);

    // The city
    BuildGameplayScreen(ui);
    ui.View<DriveDistanceMilestoneOverlay>("DriveDistanceMilestoneOverlay", kit::Transition::None);
    ui.View<MilestoneCompletedOverlay>("MilestoneCompletedOverlay", kit::Transition::None);
    BuildGoldOfferOverlay(ui);
    BuildGoldClaimedOverlay(ui);
    ui.View<RateUsPopup>("RateUsPopup", kit::Transition::None);

    // Last, so that it covers the other screens.
    ui->autoOpenScreen = BuildLoadingScreen(ui);
}

} // namespace tolvane
