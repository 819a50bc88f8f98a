/*
 * Plays the part of an ad network without contacting one. Calls from the game queue their results
 * in _posted, and Poll, run by the clock in the Services phase, delivers them later and in order.
 * A full-screen card suspends the engine, and the queue waits until the card closes by time or by
 * the player. Banners and rectangles live in _views and get a new tip every 30 seconds while
 * shown.
 */
#include "services/ads/HouseAds.h"

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/System.h"

namespace tolvane {
namespace {

constexpr double ViewRefreshSeconds = 30.0;

constexpr std::array<std::string_view, 10> Tips{
    "Brake in a straight line, then turn in.",
    "Long drifts pay more gold than short ones.",
    "Save your nitro for the run-up to a ramp.",
    "Gold coins come back half an hour after you take them.",
    "Every kilometre counts towards your next milestone.",
    "A worn engine loses power. Repair it in time.",
    "Grass and dirt grip less than asphalt.",
    "The runway is long enough for any car's top speed.",
    "Upgrades make a car quicker, and stop it sooner.",
    "Step out of the car and explore the city on foot.",
};

// Indexed by the value of AdFormat, so the order must match the enum: Banner is 3 and gives
// "BANNER".
constexpr std::array<std::string_view, 5> FormatNames{"REWARDED", "INTERSTITIAL", "APP_OPEN", "BANNER", "MREC"};

AdRecord RecordOf(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) {
    return {adUnitId, std::string(FormatNames[static_cast<std::size_t>(format)]), "house", "house", placement};
}

struct AdClock final : System {
    void Run(Phase phase) override {
        if (phase == Phase::Services) {
            Ticked();
        }
    }

    Event<> Ticked;
};

} // namespace

HouseAds::HouseAds(AdOutcome outcome, std::unique_ptr<HouseAdDisplay> display)
    : _outcome(outcome), _display(std::move(display)) {
    System::Get<AdClock>().Ticked.Add(this, &HouseAds::Poll);
    if (_display) {
        // Needs no removal in the destructor, because the display that holds the event is owned by
        // this object.
        _display->Dismissed.Add([this] { CloseCard(false); });
    }
}

HouseAds::~HouseAds() {
    // Find can give null, so a clock that has already gone is simply left alone.
    if (AdClock* clock = System::Find<AdClock>()) {
        clock->Ticked.Remove(this);
    }
}

void HouseAds::Poll() {
    // Has to come before the suspension check: the card itself suspends the engine, and its
    // countdown would otherwise never end. It runs on real time for the same reason.
    if (_card) {
        const auto secondsLeft = static_cast<float>(_card->endsAt - Time::Real());
        if (secondsLeft <= 0.0f) {
            CloseCard(true);
        } else if (_display) {
            _display->SetCardSecondsLeft(secondsLeft);
        }
    }
    if (Engine::Current().IsSuspended()) {
        return; // the game hears nothing until it runs again
    }
    // The queue is emptied before the callbacks run. One that calls Load or Show adds to the new
    // queue, which neither disturbs this loop nor runs before the next poll.
    for (const std::function<void()>& callback : std::exchange(_posted, {})) {
        callback();
    }
    if (Time::Real() >= _viewsRefreshAt) {
        _viewsRefreshAt = Time::Real() + ViewRefreshSeconds;
        for (auto& [adUnitId, view] : _views) {
            Present(view);
        }
    }
}

void HouseAds::Start(const std::vector<std::string>&) {
    _posted.emplace_back([this] { Started(true); });
}

void HouseAds::Load(AdFormat format, const std::string& adUnitId) {
    _posted.emplace_back([this, format, adUnitId] {
        // The outcome is read when the callback runs, so SetOutcome still affects a load in
        // progress. Show decides at the call.
        if (_outcome == AdOutcome::NoFill) {
            On(format).LoadFailed(adUnitId, {204, "No fill."});
        } else {
            _loaded.insert(adUnitId);
            On(format).Loaded(adUnitId, RecordOf(format, adUnitId));
        }
    });
}

void HouseAds::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    const AdRecord record = RecordOf(format, adUnitId, placement);
    // The attempt uses up the load even if it fails, so the unit must be loaded again before the
    // next Show.
    const bool wasLoaded = _loaded.erase(adUnitId) > 0;
    if (!wasLoaded || _card || _outcome == AdOutcome::Fail || _outcome == AdOutcome::NoFill) {
        _posted.emplace_back([this, format, record] {
            On(format).DisplayFailed(record.adUnitId, {-1, "The ad can't be shown."}, record);
        });
        return;
    }
    // Queued before the end of the ad, so Displayed and RevenuePaid always precede the reward and
    // Hidden. With a House card all of them wait until it closes.
    _posted.emplace_back([this, format, record] {
        On(format).Displayed(record.adUnitId, record);
        On(format).RevenuePaid(record.adUnitId, record);
    });
    if (_outcome == AdOutcome::House) {
        OpenCard(format, record);
    } else {
        // Instant counts as watched to the end, Skip as closed early.
        PostEnd(format, record, _outcome == AdOutcome::Instant);
    }
}

void HouseAds::OpenCard(AdFormat format, const AdRecord& record) {
    _card = Card{format, record, Time::Real() + CardSeconds};
    Engine::Current().SetSuspended(Engine::Suspension::Covered, true);
    if (_display) {
        _display->ShowCard(format == AdFormat::Rewarded, NextTip());
        _display->SetCardSecondsLeft(CardSeconds);
    }
}

void HouseAds::CloseCard(bool watched) {
    // Taking the card out first makes a second close do nothing, so an ad whose time runs out as
    // the player dismisses it ends just once.
    const std::optional<Card> card = std::exchange(_card, std::nullopt);
    if (!card) {
        return;
    }
    Engine::Current().SetSuspended(Engine::Suspension::Covered, false);
    if (_display) {
        _display->HideCard();
    }
    PostEnd(card->format, card->record, watched);
}

void HouseAds::PostEnd(AdFormat format, const AdRecord& record, bool watched) {
    _posted.emplace_back([this, format, record, watched] {
        // The reward goes out before Hidden, so a listener knows by then whether it was earned.
        if (watched && format == AdFormat::Rewarded) {
            On(format).RewardReceived(record.adUnitId, record);
        }
        On(format).Hidden(record.adUnitId, record);
    });
}

void HouseAds::CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position, bool) {
    _views[adUnitId] = {format, position};
}

void HouseAds::MoveView(const std::string& adUnitId, AdViewPosition position) {
    if (const auto view = _views.find(adUnitId); view != _views.end()) {
        View& moved = view->second;
        moved.position = position;
        // A hidden view just keeps the new position for its next showing.
        if (_display && moved.shown) {
            _display->ShowView(moved.format, moved.position, moved.tip); // the same ad, somewhere else
        }
    }
}

void HouseAds::SetViewShown(const std::string& adUnitId, bool shown) {
    const auto found = _views.find(adUnitId);
    // Under NoFill and Fail a request to show becomes one to hide.
    shown = shown && _outcome != AdOutcome::NoFill && _outcome != AdOutcome::Fail;
    // The exchange stores the new state and compares the old one, so repeated calls neither change
    // the tip nor pay revenue again.
    if (found == _views.end() || std::exchange(found->second.shown, shown) == shown) {
        return;
    }
    Present(found->second);
    if (shown) {
        // The format and unit are copied, since the view may be destroyed before the callback
        // runs.
        _posted.emplace_back([this, format = found->second.format, adUnitId] {
            On(format).RevenuePaid(adUnitId, RecordOf(format, adUnitId));
        });
    }
}

void HouseAds::DestroyView(const std::string& adUnitId) {
    // Hidden while the entry still exists, because the display is told through it.
    SetViewShown(adUnitId, false);
    _views.erase(adUnitId);
}

std::optional<AdViewPosition> HouseAds::ShownView(AdFormat format) const {
    for (const auto& [adUnitId, view] : _views) {
        if (view.format == format && view.shown) {
            return view.position;
        }
    }
    return std::nullopt;
}

void HouseAds::Present(View& view) {
    if (_display && view.shown) {
        view.tip = NextTip();
        _display->ShowView(view.format, view.position, view.tip);
    } else if (_display) {
        _display->HideView(view.format);
    }
}

std::string_view HouseAds::NextTip() {
    // Cards and views share one counter, which wraps: after ten tips, 10 % 10 = 0 starts again at
    // the first.
    return Tips[_tipsShown++ % Tips.size()];
}

} // namespace tolvane
