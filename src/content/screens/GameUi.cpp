/*
 * Makes one root object for the interface and passes it to each screen builder in turn. Every view
 * is built up front, whichever mode or scene comes first, and later code opens and closes them.
 * The order of the calls is the order of stacking, so a view goes after those it has to cover.
 * Only the loading screen's node is kept, as the one to open first.
 */
#include "content/screens/GameUi.h"

#include "content/screens/CommercialBreakCountdownLayout.h"
#include "content/screens/CustomizationScreenLayout.h"
#include "content/screens/EngineDamagedBannerLayout.h"
#include "content/screens/FreeGoldScreenLayout.h"
#include "content/screens/GameplayScreenLayout.h"
#include "content/screens/GoldOfferLayout.h"
#include "content/screens/LoadingScreenLayout.h"
#include "content/screens/MainMenuScreenLayout.h"
#include "content/screens/MilestoneLayouts.h"
#include "content/screens/ModeSelectScreenLayout.h"
#include "content/screens/MultiplayerScreensLayout.h"
#include "content/screens/PauseScreenLayout.h"
#include "content/screens/RateUsPopupLayout.h"
#include "content/screens/SettingsScreenLayout.h"
#include "content/screens/UpgradeScreenLayout.h"
#include "content/screens/VehicleUnlockCinematicLayout.h"
#include "content/screens/Views.h"

namespace tolvane {

// Call it once: it makes a new root each time and does not look for an earlier one.
void BuildGameUi() {
    const auto ui = kit::MakeUi(SceneObject::Create("GameUIManager"));
    ui->isDontDestroyOnLoad = true;

    // The garage
    BuildMainMenuScreen(ui);
    BuildModeSelectScreen(ui);
    BuildMultiplayerLobbyScreen(ui);
    BuildCreateRoomPopup(ui);
    BuildPasswordPopup(ui);
    BuildCustomizationScreen(ui);
    BuildVehicleUnlockCinematic(ui);
    BuildUpgradeScreen(ui);

    // Both
    BuildSettingsScreen(ui);

    // The city
    BuildGameplayScreen(ui);
    // From here on the views come after the driving screen, so they show over its HUD.
    BuildEngineDamagedBanner(ui);
    BuildCommercialBreakCountdown(ui);
    BuildDriveDistanceMilestoneOverlay(ui);
    BuildMilestoneCompletedOverlay(ui);
    BuildGoldOfferOverlay(ui);
    BuildGoldClaimedOverlay(ui);
    BuildFreeGoldScreen(ui);
    BuildPauseScreen(ui);
    BuildMultiplayerPauseScreen(ui);
    BuildDisconnectedPopup(ui);
    BuildRateUsPopup(ui);

    // Last, so that it covers the other screens.
    ui->autoOpenScreen = BuildLoadingScreen(ui);
}

} // namespace tolvane
