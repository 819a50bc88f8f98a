/*
 * Offers an engine repair for gold or for an ad and moves its card to a free place while it shows.
 * Each showing reopens the gold offer and places the card, and OnFrame places it again until the
 * banner is hidden. Repairs go through the gameplay screen, which is looked up at each click. The
 * _goldOfferSpent flag blocks a second payment and decides whether the gold button is active.
 */
#include "gameplay/hud/EngineDamagedBanner.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "gameplay/screens/GameplayScreen.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/FreePlace.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

Ref<GameplayScreen> FindGameplayScreen() {
    const Ref<GameUIManager> ui = UIViewBase::GameUIManagerInstance();
    return ui ? ui->GetScreen<GameplayScreen>() : nullptr;
}

} // namespace

void EngineDamagedBanner::OnCreate() {
    OverlayBase::OnCreate();
    ListenToClicks(repairGoldButton, this, &EngineDamagedBanner::OnRepairGoldClicked);
    ListenToClicks(repairAdButton, this, &EngineDamagedBanner::OnRepairAdClicked);
    ListenToClicks(closeButton, this, &EngineDamagedBanner::OnCloseClicked);
}

void EngineDamagedBanner::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {repairGoldButton, repairAdButton, closeButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

void EngineDamagedBanner::OnBeforeShowing(bool immediate, const UIData& uiData) {
    OverlayBase::OnBeforeShowing(immediate, uiData);
    if (goldCostText) {
        goldCostText->SetText(Format::Grouped(goldRepairCost));
    }
    _goldOfferSpent = false;
    RefreshGoldOption();
    _offset = Vec2(0.0f);
    StandClear();
}

void EngineDamagedBanner::OnFrame() {
    if (VisibilityState() != UIVisibilityState::Hidden) {
        StandClear();
    }
}

// The prompt of an area comes and goes while the car stands broken in it, so the place is chosen again each frame.
void EngineDamagedBanner::StandClear() {
    if (!card || otherPlaces.empty()) {
        return;
    }
    // Recorded once, before the first shift, so that offsets are added to the original position
    // and do not pile up.
    if (!_home) {
        _home = card->AnchoredPosition();
    }
    // The box must be measured at home: with last frame's shift still applied, the offset would
    // count twice.
    card->SetAnchoredPosition(*_home);
    CanvasTree::Update();
    const Rect homeBox = card->ScreenRect();
    const std::array mayHide{static_cast<const SceneObject*>(&Object())};
    _offset = FreePlace::Choose(
        _offset, otherPlaces, [&](Vec2 moved) { return FreePlace::Moved(homeBox, *card, moved); }, mayHide);
    card->SetAnchoredPosition(*_home + _offset);
}

void EngineDamagedBanner::OnRepairGoldClicked() {
    if (_goldOfferSpent) {
        return;
    }
    // Exactly the cost is enough: with a cost of 100, 100 gold pays and 99 brings the toast.
    if (SaveManager::Gold() < goldRepairCost) {
        RuntimeUI::ShowToast(NotEnoughGoldToast);
        return;
    }
    // The gold is taken only for a repair that happens: without a screen or a car to mend, the offer stays open.
    const Ref<GameplayScreen> screen = FindGameplayScreen();
    if (!screen || !screen->RepairActiveVehicleInstant()) {
        return;
    }
    SaveManager::SetGold(SaveManager::Gold() - goldRepairCost);
    SaveManager::Save();
    _goldOfferSpent = true;
    RefreshGoldOption();
    Hide(false);
}

void EngineDamagedBanner::OnRepairAdClicked() {
    if (const Ref<GameplayScreen> screen = FindGameplayScreen()) {
        screen->RepairActiveVehicleWithAd();
    }
    Hide(false);
}

void EngineDamagedBanner::OnCloseClicked() {
    // From here a gold click does nothing until the next showing clears the flag.
    _goldOfferSpent = true;
    Hide(false);
}

void EngineDamagedBanner::RefreshGoldOption() const {
    // Equality means the button is out of step: active with the offer spent, or inactive with it
    // open. Otherwise SetActive is skipped.
    if (repairGoldButton && repairGoldButton->Object().IsActive() == _goldOfferSpent) {
        repairGoldButton->Object().SetActive(!_goldOfferSpent);
    }
}

} // namespace tolvane
