/*
 * Collects a star rating and sends high ones on to the platform's review flow, while lower ones
 * end with the analytics event and a toast. `_selectedRating` drives both the star images and the
 * submit button through `Refresh`. The review flow is made of free functions that hold nothing of
 * the popup, so it can go on after the popup hides. Any failure in it falls back to the store
 * listing.
 */
#include "gameplay/screens/RateUsPopup.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "foundation/scopes/ServiceLocator.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/IAdService.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "services/device/Device.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr std::string_view Tag = "[RateUsPopup]";

/// One step of the store's review flow, as a task: empty on success, else what went wrong.
Task<std::optional<std::string>> RunStep(void (Device::*step)(Device::ReviewCallback)) {
    // The callback holds its own copy of the source, so it can complete the returned task after
    // this function has ended.
    TaskSource<std::optional<std::string>> source;
    (Provider<Device>::Get().*step)([source](std::optional<std::string> error) { source.Complete(std::move(error)); });
    return source.GetTask();
}

void OpenStoreListing() {
    Device& device = Provider<Device>::Get();
    const std::string appLink = fmt::format("{}{}", RateUsPopup::StoreAppLink, RateUsPopup::AndroidPackageName);
    // A link the device rejects by throwing leads to the web page instead. That second call has no
    // handler here, so its exception would reach the caller.
    try {
        Log::Info("{} Opening the store listing: {}", Tag, appLink);
        device.OpenUrl(appLink);
    } catch (const std::exception& error) {
        Log::Error("{} The store app took no link ({}); opening its web page.", Tag, error.what());
        device.OpenUrl(fmt::format("{}{}", RateUsPopup::StoreWebLink, RateUsPopup::AndroidPackageName));
    }
}

/// Outlives the popup. The platform never says whether the player did review.
Task<> RunReviewFlow() {
    try {
        Log::Info("{} Requesting the review information.", Tag);
        // A value here means failure, as an empty optional stands for success; the dialog is
        // launched only after the request has succeeded.
        if (const auto error = co_await RunStep(&Device::RequestReview)) {
            Log::Error("{} The review request failed: {}", Tag, *error);
            OpenStoreListing();
            co_return;
        }
        Log::Info("{} Launching the review dialog.", Tag);
        if (const auto error = co_await RunStep(&Device::LaunchReview)) {
            Log::Error("{} The review dialog failed: {}", Tag, *error);
            OpenStoreListing();
            co_return;
        }
        Log::Info("{} The review flow is over.", Tag);
    } catch (const std::exception& error) {
        Log::Error("{} The review flow broke: {}", Tag, error.what());
        OpenStoreListing();
    }
}

} // namespace

bool RateUsPopup::IsCityStartOverlayEnabled() {
    const auto* policy = ServiceLocator::TryGetService<IAdConfigProvider>();
    // Without a config provider the overlay counts as enabled; only a present policy can turn it
    // off.
    return !policy || policy->Current().CityStartOverlayEnabled();
}

void RateUsPopup::OnCreate() {
    PopupBase::OnCreate();
    for (int index = 0; index < static_cast<int>(stars.size()); ++index) {
        if (stars[index].button) {
            // The index is captured by value, so each button keeps its own; ratings start at 1, so
            // the first star reports 1 and not 0.
            stars[index].button->Clicked.Add(this, [this, index] { OnStarClicked(index + 1); });
        }
    }
    ListenToClicks(submitButton, this, &RateUsPopup::OnSubmitClicked);
    ListenToClicks(closeButton, this, &RateUsPopup::OnCloseClicked);
}

void RateUsPopup::OnDestroy() {
    for (const StarButton& star : stars) {
        if (star.button) {
            star.button->Clicked.Remove(this);
        }
    }
    for (const Ref<EnhancedButton>& button : {submitButton, closeButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

void RateUsPopup::OnBeforeShowing(bool immediate, const UIData& uiData) {
    PopupBase::OnBeforeShowing(immediate, uiData);
    if (titleText) {
        titleText->SetText("Enjoying the game?");
    }
    if (messageText) {
        messageText->SetText("Tap the stars to rate us!");
    }
    // Every showing starts unrated, which empties the stars and disables submit in the refresh
    // that follows.
    _selectedRating = 0;
    Refresh();
    _mrecShown = false;
    // Needs both an ad service and the policy's consent. The flag records the outcome, so hiding
    // doesn't depend on the policy still being the same.
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && IsCityStartOverlayEnabled()) {
        ads->ShowBanner(BannerPlacement::RateUsMrec);
        _mrecShown = true;
    }
    ReportAnalytics(AnalyticsEvents::RateUsShown);
}

void RateUsPopup::OnHidden(bool immediate) {
    PopupBase::OnHidden(immediate);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && _mrecShown) {
        ads->HideBanner(BannerPlacement::RateUsMrec);
    }
    _mrecShown = false;
}

void RateUsPopup::OnStarClicked(int rating) {
    // The inner max keeps the upper bound at 1 or more, since `std::clamp` is undefined when its
    // bounds cross, as they would with no stars. With five stars, 7 becomes 5.
    _selectedRating = std::clamp(rating, 1, std::max(static_cast<int>(stars.size()), 1));
    Refresh();
}

void RateUsPopup::OnSubmitClicked() {
    // Zero means no star was tapped; this holds even if the click arrives despite the disabled
    // button.
    if (_selectedRating <= 0) {
        return;
    }
    ReportAnalytics(AnalyticsEvents::RateUsSubmitted,
                    {{AnalyticsEvents::Params::Rating, AnalyticsEventParameter::LongParam(_selectedRating)}});
    // The top two ratings count as high: with five stars the bar is 4, so 4 and 5 start the review
    // flow and 3 does not.
    const bool high = _selectedRating >= static_cast<int>(stars.size()) - 1;
    Log::Info("_selectedRating: {0}, fullRating: {1}", _selectedRating, high);
    Hide(false);
    // The flow is started and not awaited, so the toast below appears without waiting for the
    // store.
    if (high) {
        RunReviewFlow().Forget();
    }
    RuntimeUI::ShowToast("Thanks for your feedback!");
}

void RateUsPopup::OnCloseClicked() {
    Hide(false);
}

void RateUsPopup::Refresh() {
    for (int index = 0; index < static_cast<int>(stars.size()); ++index) {
        if (const Ref<CanvasImage>& image = stars[index].starImage) {
            // Indexes start at 0 and ratings at 1, so a rating of 3 fills indexes 0 to 2 and
            // leaves the rest empty.
            image->sprite = index < _selectedRating ? filledStarSprite : emptyStarSprite;
        }
    }
    if (submitButton) {
        submitButton->SetInteractable(_selectedRating > 0);
    }
}

} // namespace tolvane
