/*
 * Plays the unlock sequence as one coroutine that starts when the overlay is shown and ends by
 * asking the UI manager to hide it. Two cancellations steer it: `_skip` ends only the camera
 * shots, while the overlay's lifetime also ends the wait for the bars to slide out. `_playing`
 * keeps a second run from starting beside the first. The faded screen is given back in OnHidden,
 * not in the coroutine, so it also returns when something else hides the overlay.
 */
#include "garage/menu/VehicleUnlockCinematicOverlay.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Strings.h"
#include "engine/tween/Tweens.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

namespace tolvane {

void VehicleUnlockCinematicOverlay::OnCreate() {
    OverlayBase::OnCreate();
    Wire(skipButton, this, [this] { OnSkipClicked(); });
}

void VehicleUnlockCinematicOverlay::OnDestroy() {
    Unwire({skipButton}, this);
    _skip.Cancel();
    OverlayBase::OnDestroy();
}

void VehicleUnlockCinematicOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    DimActiveScreen();
    RunAsync().Forget();
}

void VehicleUnlockCinematicOverlay::OnHidden(bool immediate) {
    OverlayBase::OnHidden(immediate);
    _skip.Cancel();
    _playing = false;
    RestoreDimmedScreen();
}

void VehicleUnlockCinematicOverlay::OnSkipClicked() {
    _skip.Cancel();
}

Task<> VehicleUnlockCinematicOverlay::RunAsync() {
    if (_playing) {
        co_return; // a second show while playing starts nothing
    }
    _playing = true;
    // Each run gets a fresh token, so a skip from an earlier run cannot end this one. The link to
    // the lifetime stops the shots when the overlay goes away.
    const CancellationToken skip = _skip.Renew(Lifetime());

    RefreshTitle();
    AnimateBars(true);
    // Turns a cancelled shot into a normal return, so a skip carries on with the lines below
    // instead of leaving the coroutine.
    co_await SuppressCancellation(PlayShotsAsync(skip));

    // The way back is the same after a skip.
    PlayDeliveryRock();
    if (const Ref<GarageOrbitCameraController> camera = GarageOrbitCameraController::Instance()) {
        camera->FocusDefault(ReturnSeconds);
    }
    AnimateBars(false);
    // This wait ignores `_skip`, so another tap cannot cut the bars off. A true result means that
    // the overlay's life has ended, and its members must not be touched any more.
    if (co_await SuppressCancellation(DelayUnscaled(BarSlideSeconds, Lifetime()))) {
        co_return;
    }
    _playing = false;
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->HideOverlayUI(this);
    }
}

// Without a skip the shots take 2.8 + 2.8 + 2.4 = 8 seconds, plus three frames of settling for
// each shot that has a camera.
Task<> VehicleUnlockCinematicOverlay::PlayShotsAsync(CancellationToken skip) {
    for (const Shot& shot : Shots) {
        if (const Ref<GarageOrbitCameraController> camera = GarageOrbitCameraController::Instance()) {
            camera->SnapOnCar(shot.fromDirection, shot.fromPitch, shot.fromZoom);
            // Lets the camera settle on the cut before it starts to move.
            co_await DelayFrames(3, skip);
            // Looked up again because the camera may have gone during the three frames.
            if (const Ref<GarageOrbitCameraController> still = GarageOrbitCameraController::Instance()) {
                // The first move is planned for 2.8 + 0.8 = 3.6 seconds but cut after 2.8, so at
                // linear speed it covers about 78% of its way. The `to` values of a shot set
                // direction and speed and are not quite reached.
                still->FocusOnCar(shot.toDirection, shot.toPitch, shot.toZoom, shot.seconds + DriftOverrunSeconds,
                                  Ease::Linear, 0.0f);
            }
        }
        co_await DelayUnscaled(shot.seconds, skip);
    }
}

void VehicleUnlockCinematicOverlay::DimActiveScreen() {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    const Ref<ScreenBase> screen = ui ? ui->ActiveScreen().screen : nullptr;
    const Ref<FadeGroup> group = screen ? screen->CanvasGroup() : nullptr;
    if (!group) {
        return;
    }
    // The group itself is remembered, so the restore reaches the same screen even if another one
    // is active by then.
    _dimmedScreenGroup = group;
    // Ends other tweens on the group first, so that two of them do not write its alpha at the same
    // time.
    Tween::KillAllOn(*group);
    tweens::Fade(*group, 0.0f, ScreenFadeSeconds).Unscaled().WhileActive(group->Object());
}

void VehicleUnlockCinematicOverlay::RestoreDimmedScreen() {
    // Emptying the field as it is read makes a second call do nothing.
    const Ref<FadeGroup> group = std::exchange(_dimmedScreenGroup, nullptr);
    if (!group) {
        return;
    }
    Tween::KillAllOn(*group);
    // However the fade ends, the screen is never left invisible.
    tweens::Fade(*group, 1.0f, ScreenFadeSeconds).Unscaled().WhileActive(group->Object()).WhenKilled([group] {
        if (group) {
            group->alpha = 1.0f;
        }
    });
}

// A bar rests at 0 when visible and one bar height outside when hidden. For bars 120 high that is
// +120 for the top one and -120 for the bottom one.
void VehicleUnlockCinematicOverlay::AnimateBars(bool visible) {
    if (topBar) {
        SlideBar(*topBar, topBar->Size().y, visible);
    }
    if (bottomBar) {
        SlideBar(*bottomBar, -bottomBar->Size().y, visible);
    }
}

void VehicleUnlockCinematicOverlay::SlideBar(CanvasRect& bar, float hiddenY, bool visible) {
    Tween::KillAllOn(bar);
    const float x = bar.AnchoredPosition().x;
    // Sliding in starts from the hidden place whatever came before. Sliding out starts from where
    // the bar stands, so a skip during the slide in causes no jump.
    if (visible) {
        bar.SetAnchoredPosition({x, hiddenY});
    }
    tweens::AnchoredPosition(bar, {x, visible ? 0.0f : hiddenY}, BarSlideSeconds)
        .Eased(visible ? Ease::OutCubic : Ease::InCubic)
        .Unscaled()
        .WhileActive(bar.Object());
}

void VehicleUnlockCinematicOverlay::RefreshTitle() {
    if (!titleText) {
        return;
    }
    const Ref<GarageManager> garage = GarageManager::Instance();
    const auto registry = VehicleContainer::Instance();
    const VehicleID id = garage ? garage->CurrentVehicleId() : VehicleID::None;
    const std::string name = registry ? registry->GetDisplayName(id) : "-";
    // "-" means that no name is known, here or from the registry, and must not end up in the
    // title.
    titleText->SetText(name == "-" ? "NEW CAR UNLOCKED!" : strings::ToUpper(name) + " UNLOCKED!");
}

void VehicleUnlockCinematicOverlay::PlayDeliveryRock() {
    const Ref<GarageManager> garage = GarageManager::Instance();
    const Ref<MainVehicleBehaviour> car = garage ? garage->CurrentVehicleBehaviour() : nullptr;
    if (car && car->vehicleUpgradeBehaviour) {
        car->vehicleUpgradeBehaviour->PlayPurchaseReaction();
    }
}

} // namespace tolvane
