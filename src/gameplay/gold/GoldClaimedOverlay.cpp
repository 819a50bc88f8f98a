/*
 * Gathers gold gains into one popup that counts up, holds for a while and then hides as coins fly
 * to the gold counter. Gains and previews add to pendingAmount, which Surface either counts in at
 * once or shows the overlay for; CountIn moves it into shownTotal and runs the number up to that.
 * Gold that arrives during a show or hide animation stays pending until OnShowed or OnHidden picks
 * it up. previewedAmount remembers gold announced but not yet paid, so that its payment is not
 * counted twice. Everything is timed in unscaled time.
 */
#include "gameplay/gold/GoldClaimedOverlay.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "gameplay/gold/GoldCounter.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

constexpr float FlownScale = 0.55f;

void Kill(Tween& tween) {
    tween.Kill();
    tween = {};
}

} // namespace

// Whole coins' worth of the amount, held between the limits. If goldPerCoin were 100 with limits 3
// and 12, 250 would give 2 and so 3 coins, and 5000 would give 50 and so 12. When maxCoins is
// below minCoins, minCoins wins.
int GoldClaimedOverlay::CoinCountFor(int amount) const {
    const int count = goldPerCoin != 0 ? amount / goldPerCoin : 0;
    return std::min(std::max(count, minCoins), std::max(minCoins, maxCoins));
}

// Empty when the label is missing or inactive, which is how UpdateShout tells whether a shout is
// still up.
std::string_view GoldClaimedOverlay::Shout() const {
    const Label* const shout = _live.shout.Get();
    return shout && shout->Object().IsActive() ? std::string_view(shout->Text()) : std::string_view();
}

// Listening

void GoldClaimedOverlay::OnCreate() {
    OverlayBase::OnCreate();
    playShowAnimation.Add(this, &GoldClaimedOverlay::PlayShowAnimation);
    playHideAnimation.Add(this, &GoldClaimedOverlay::PlayHideAnimation);
}

void GoldClaimedOverlay::OnEnable() {
    SaveManager::OnGoldsAdded.Add(this, &GoldClaimedOverlay::OnGoldAdded);
    RewardSourceReporter::OnReported.Add(this, &GoldClaimedOverlay::OnSourceReported);
    RewardSourceReporter::OnPendingPreview.Add(this, &GoldClaimedOverlay::OnPendingPreview);
    RewardSourceReporter::OnPendingCancelled.Add(this, &GoldClaimedOverlay::OnPendingCancelled);
}

void GoldClaimedOverlay::OnDisable() {
    SaveManager::OnGoldsAdded.Remove(this);
    RewardSourceReporter::OnReported.Remove(this);
    RewardSourceReporter::OnPendingPreview.Remove(this);
    RewardSourceReporter::OnPendingCancelled.Remove(this);
}

// Report a source before adding its gold: with the overlay already shown, OnGoldAdded counts in at
// once and chooses the shout from the last source known by then.
void GoldClaimedOverlay::OnSourceReported(RewardSource source) {
    _live.lastSource = source;
    _live.lastSourceTime = Time::UnscaledNow();
}

void GoldClaimedOverlay::OnPendingPreview(RewardSource source, int delta) {
    OnSourceReported(source);
    // The delta goes into both amounts: pendingAmount gets it on screen now, and previewedAmount
    // lets OnGoldAdded recognise the payment later.
    _live.pendingAmount = math::SaturatingAdd(_live.pendingAmount, delta);
    _live.previewedAmount = math::SaturatingAdd(_live.previewedAmount, delta);
    Surface();
}

void GoldClaimedOverlay::OnGoldAdded(int amount) {
    if (amount <= 0) {
        return;
    }
    // Gold already previewed is not shown again. After a preview of 500, a payment of 700 has 500
    // absorbed and adds 200 to the pending amount.
    const int absorbed = std::min(amount, _live.previewedAmount);
    _live.previewedAmount -= absorbed;
    _live.pendingAmount = math::SaturatingAdd(_live.pendingAmount, amount - absorbed);
    Surface();
}

// Takes back no more than is still previewed, so gold already paid stays. The cut comes first from
// what is pending, then from what has been counted in: cancelling 500 with 200 pending takes those
// 200 and then 300 off shownTotal.
void GoldClaimedOverlay::OnPendingCancelled(RewardSource /*source*/, int amount) {
    const int cancelled = std::min(amount, _live.previewedAmount);
    if (cancelled <= 0) {
        return;
    }
    _live.previewedAmount -= cancelled;
    const int uncounted = std::min(cancelled, _live.pendingAmount);
    _live.pendingAmount -= uncounted;
    if (cancelled - uncounted <= 0) {
        return;
    }
    _live.shownTotal = std::max(0, _live.shownTotal - (cancelled - uncounted));
    // The running count would go on to the old total, so it is ended and the lower one is shown
    // directly.
    Kill(_live.count);
    if (_live.shownTotal > 0) {
        ShowAmount(_live.shownTotal);
    } else if (VisibilityState() == UIVisibilityState::Showed) {
        // shownTotal is 0 here, so the hide animation sends no coins to the counter.
        Hide();
    }
}

// Counting

void GoldClaimedOverlay::Surface() {
    if (_live.pendingAmount <= 0) {
        return;
    }
    if (VisibilityState() == UIVisibilityState::Showed) {
        CountIn();
    } else if (VisibilityState() == UIVisibilityState::Hidden) {
        Show();
    }
}

void GoldClaimedOverlay::CountIn() {
    _live.shownTotal = math::SaturatingAdd(_live.shownTotal, _live.pendingAmount);
    _live.pendingAmount = 0;
    Kill(_live.count);
    // Starts from the number on screen, not from the old total, so it does not jump. If 100 more
    // arrives at 140 on the way to 200, the count runs from 140 to 300.
    _live.count = Tween::Between(_live.displayedAmount, _live.shownTotal, countDuration,
                                 [this](int amount) { ShowAmount(amount); })
                      .Eased(Ease::OutQuad)
                      .Unscaled()
                      .OwnedBy(*this);
    if (goldIcon) {
        Kill(_live.iconPunch);
        // The punch just ended may have left the icon at an in-between scale, which the next one
        // would start from.
        goldIcon->GetTransform().SetLocalScale(math::One);
        _live.iconPunch = tweens::PunchScale(goldIcon->GetTransform(), 0.2f, 0.3f, 1, 1.0f).Unscaled().OwnedBy(*this);
    }
    UpdateShout();
    // Each gain pushes the hide back, so a run of pickups shares one popup.
    _live.hideAtTime = Time::UnscaledNow() + countDuration + holdSeconds;
}

void GoldClaimedOverlay::ShowAmount(int amount) {
    _live.displayedAmount = amount;
    if (amountText) {
        // Nothing gained shows nothing, rather than "+0".
        amountText->SetText(amount > 0 ? "+" + Format::Grouped(amount) : std::string());
    }
}

void GoldClaimedOverlay::OnFrame() {
    if (VisibilityState() == UIVisibilityState::Showed && Time::UnscaledNow() >= _live.hideAtTime) {
        Hide();
    }
}

// The shout

const std::vector<std::string>& GoldClaimedOverlay::LabelsOf(RewardSource source) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::vector<std::string> none;
    switch (source) {
    case RewardSource::Drift:
        return driftLabels;
    case RewardSource::Airtime:
        return airtimeLabels;
    case RewardSource::Destructible:
        return destructibleLabels;
    case RewardSource::MicroGoal:
        return microGoalLabels;
    default:
        return none;
    }
}

// Uses the wired sourceText or else makes a copy of amountText, so one of the two must exist;
// UpdateShout checks that first. The label is kept, so the copy is made and its font scaled just
// once. The copy starts blank and inactive until UpdateShout fills it.
Label& GoldClaimedOverlay::ShoutLabel() {
    if (!_live.shout) {
        if (sourceText) {
            _live.shout = sourceText;
        } else {
            SceneObject& copy = Instantiate(amountText->Object(), {.parent = amountText->Object().Parent()});
            copy.SetName("Text_RewardSource");
            Label& label = *copy.GetComponent<Label>();
            label.EditStyle().size *= sourceFontScale;
            label.SetText("");
            copy.SetActive(false);
            _live.shout = label;
        }
    }
    return *_live.shout;
}

void GoldClaimedOverlay::UpdateShout() {
    const bool recent =
        _live.lastSource != RewardSource::None && Time::UnscaledNow() - _live.lastSourceTime <= sourceWindowSeconds;
    // Gold that comes with no source, or too long after the last one, takes down the shout of an
    // earlier gain.
    if (!recent) {
        HideShout();
        return;
    }
    // More gold from the same source keeps the words already up; otherwise a steady run of gains
    // would pick new ones again and again.
    if (_live.shownSource == _live.lastSource && !Shout().empty()) {
        return;
    }
    const std::vector<std::string>& labels = LabelsOf(_live.lastSource);
    if (labels.empty() || (!sourceText && !amountText)) {
        return;
    }
    Label& shout = ShoutLabel();
    shout.SetText(Random::Shared().Pick(labels));
    shout.Object().SetActive(true);
    _live.shownSource = _live.lastSource;
    Kill(_live.shoutPunch);
    shout.GetTransform().SetLocalScale(math::One);
    _live.shoutPunch = tweens::PunchScale(shout.GetTransform(), 0.15f, 0.25f).Unscaled().OwnedBy(*this);
}

void GoldClaimedOverlay::HideShout() {
    if (_live.shout) {
        _live.shout->Object().SetActive(false);
    }
    _live.shownSource = RewardSource::None;
}

// Showing and hiding

Transform& GoldClaimedOverlay::Popped() const {
    return panel ? panel->GetTransform() : content->GetTransform();
}

void GoldClaimedOverlay::OnBeforeShowing(bool immediate, const UIData& uiData) {
    OverlayBase::OnBeforeShowing(immediate, uiData);
    // The total starts afresh, but pendingAmount is left as it is, because OnShowed counts it in.
    _live.shownTotal = 0;
    Kill(_live.count);
    // The count starts from the first gold, which is what pops in.
    ShowAmount(std::min(_live.pendingAmount, 1));
    HideShout();
}

void GoldClaimedOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    // Sets the end state of the show animation, whichever way the overlay came to be shown.
    canvasGroup->alpha = 1.0f;
    canvasGroup->catchesPointer = false;
    Popped().SetLocalScale(math::One);
    // Set even when nothing is pending, as when a preview was cancelled during the show animation.
    // A time left from an earlier showing would hide the overlay at once.
    _live.hideAtTime = Time::UnscaledNow() + countDuration + holdSeconds;
    if (_live.pendingAmount > 0) {
        CountIn();
    }
}

void GoldClaimedOverlay::OnHidden(bool immediate) {
    OverlayBase::OnHidden(immediate);
    // An immediate hide can cut the animations short at any point, so the tweens are ended and the
    // scales put back to rest for the next showing.
    StopTransitionTweens();
    Kill(_live.count);
    Kill(_live.iconPunch);
    Kill(_live.shoutPunch);
    if (goldIcon) {
        goldIcon->GetTransform().SetLocalScale(math::One);
    }
    Popped().SetLocalScale(math::One);
    _live.shownTotal = 0;
    ShowAmount(0);
    // Its own hide comes back for the gold that arrived meanwhile. A hide at once is another's, a pause's that sets
    // the HUD aside: the pending gold waits for it to give the HUD back.
    if (_live.pendingAmount > 0 && !immediate) {
        Show();
    }
}

void GoldClaimedOverlay::StopTransitionTweens() {
    for (Tween& tween : _live.transitionTweens) {
        tween.Kill();
    }
    _live.transitionTweens.clear();
}

void GoldClaimedOverlay::PlayShowAnimation() {
    StopTransitionTweens();
    // Each transition takes a new number, and its completion counts only while that number is the
    // latest. If a show takes 4 and a hide then takes 5, a late callback from 4 does not end the
    // hide.
    const unsigned transition = ++_live.transition;
    canvasGroup->alpha = 0.0f;
    Transform& popped = Popped();
    popped.SetLocalScale(Vec3(popStartScale));
    _live.transitionTweens.push_back(
        tweens::Fade(*canvasGroup, 1.0f, fadeDuration).Eased(fadeInEase).Unscaled().OwnedBy(*this));
    // The fade and the scale take the same time, so only the scale reports the end; otherwise
    // OnAnimationDone would run twice.
    _live.transitionTweens.push_back(tweens::Scale(popped, 1.0f, fadeDuration)
                                         .Eased(popEase)
                                         .Unscaled()
                                         .OwnedBy(*this)
                                         .WhenCompleted([this, transition] {
                                             if (transition == _live.transition) {
                                                 OnAnimationDone();
                                             }
                                         }));
}

void GoldClaimedOverlay::PlayHideAnimation() {
    StopTransitionTweens();
    const unsigned transition = ++_live.transition;
    // Called before the shrink starts, so the coins leave from where the icon stands, and before
    // OnHidden sets shownTotal to zero.
    FlyCoins(_live.shownTotal);
    _live.transitionTweens.push_back(
        tweens::Fade(*canvasGroup, 0.0f, fadeDuration).Eased(fadeOutEase).Unscaled().OwnedBy(*this));
    _live.transitionTweens.push_back(tweens::Scale(Popped(), popStartScale, fadeDuration)
                                         .Eased(fadeOutEase)
                                         .Unscaled()
                                         .OwnedBy(*this)
                                         .WhenCompleted([this, transition] {
                                             if (transition == _live.transition) {
                                                 OnAnimationDone();
                                             }
                                         }));
}

// The coins that fly to the counter

void GoldClaimedOverlay::FlyCoins(int amount) {
    const Ref<CanvasRect> target = GoldCounter::FindCoin();
    // Without a counter to fly to, the overlay simply fades out.
    if (amount <= 0 || !target) {
        return;
    }
    const SpritePtr picture = coinSprite ? coinSprite : goldIcon ? goldIcon->sprite : nullptr;
    if (!picture) {
        return;
    }
    if (!_live.coinHolder) {
        // The holder goes beside the overlay instead of inside it, so the coins neither fade with
        // canvasGroup nor vanish when the overlay hides. It is made once and kept for later
        // flights.
        SceneObject& holder = Object().Parent() ? Object().Parent()->AddChild("Container_CoinFly")
                                                : SceneObject::Create("Container_CoinFly");
        holder.AddComponent<CanvasRect>().Stretch();
        auto& group = holder.AddComponent<FadeGroup>();
        group.catchesPointer = false;
        group.interactable = false;
        _live.coinHolder = holder;
    }
    // Repeated on every flight, since siblings added later would otherwise come after the holder.
    _live.coinHolder->SetAsLastSibling();

    const Vec3 start = goldIcon ? goldIcon->GetTransform().Position() : Popped().Position();
    // Positions below are in world space, so the radius is scaled by the holder: 100 at a scale of
    // 0.5 reaches 50.
    const float reach = scatterRadius * _live.coinHolder->GetTransform().Scale().x;
    Random& random = Random::Shared();
    const int count = CoinCountFor(amount);
    for (int i = 0; i < count; ++i) {
        CanvasImage& coin = TakeCoin(picture);
        Transform& moved = coin.GetTransform();
        moved.SetPosition(start);
        // Keeps a coin invisible until its own delay has passed.
        moved.SetLocalScale(Vec3(0.0f));
        const float angle = random.Range(0.0f, math::TwoPi);
        // The square root spreads the coins evenly over the disc, as area grows with the square of
        // the radius. A random 0.25 lands at half the reach; without the root, coins would crowd
        // the middle.
        const float distance = reach * std::sqrt(random.Value());
        const Vec3 scattered = start + Vec3(std::cos(angle), std::sin(angle), 0.0f) * distance;
        // The coins leave one after another: with a delay of 0.05 s, the one at index 4 starts
        // after 0.2 s.
        const float delay = perCoinDelay * static_cast<float>(i);
        const Ref<CanvasImage> flying = coin;
        const Ref<CanvasRect> to = target;
        // Owned by the coin, not by the overlay, whose own tweens are ended in OnHidden while
        // coins may still be in the air.
        tweens::Scale(moved, 1.0f, scatterDuration).Eased(Ease::OutBack).Delayed(delay).Unscaled().OwnedBy(coin);
        tweens::Position(moved, scattered, scatterDuration)
            .Eased(Ease::OutQuad)
            .Delayed(delay)
            .Unscaled()
            .OwnedBy(coin)
            .WhenCompleted([this, flying, to] {
                if (!flying || !to) {
                    return;
                }
                Transform& coinTransform = flying->GetTransform();
                tweens::Scale(coinTransform, FlownScale, flyDuration).Eased(Ease::InQuad).Unscaled().OwnedBy(*flying);
                // The counter's position is read when the flight begins, so a counter that moved
                // during the scatter is still met.
                tweens::Position(coinTransform, to->GetTransform().Position(), flyDuration)
                    .Eased(Ease::InQuad)
                    .Unscaled()
                    .OwnedBy(*flying)
                    .WhenCompleted([this, flying, to] {
                        // Switching the coin off is also what gives it back, as TakeCoin reuses
                        // inactive ones.
                        flying->Object().SetActive(false);
                        if (to) {
                            PunchTarget(to->GetTransform());
                        }
                    });
            });
    }
}

// Hands out an idle coin or, when all are in flight, adds one to the pool. The sprite is set again
// on reuse because the picture may differ from last time; position and scale are left for FlyCoins
// to set.
CanvasImage& GoldClaimedOverlay::TakeCoin(const SpritePtr& picture) {
    for (const Ref<CanvasImage>& coin : _live.coins) {
        if (coin && !coin->Object().IsActive()) {
            coin->sprite = picture;
            coin->Object().SetActive(true);
            return *coin;
        }
    }
    SceneObject& object = _live.coinHolder->AddChild("Image_Coin");
    object.AddComponent<CanvasRect>().SetSizeDelta(coinSize);
    auto& coin = object.AddComponent<CanvasImage>();
    coin.sprite = picture;
    coin.preserveAspect = true;
    coin.catchesPointer = false;
    _live.coins.emplace_back(coin);
    return coin;
}

void GoldClaimedOverlay::PunchTarget(Transform& target) {
    // Coins land in quick succession. One that lands during a punch starts no other, so rest is
    // not read from a target that is still swollen.
    if (_live.targetPunch.IsActive()) {
        return;
    }
    const Vec3 rest = target.LocalScale();
    const Ref<Transform> punched = target;
    // The strength follows the target's own scale: at a rest scale of 2 it is 0.3. If the punch is
    // killed midway, the target goes back to its resting scale.
    _live.targetPunch =
        tweens::PunchScale(target, 0.15f * rest.x, 0.2f).Unscaled().OwnedBy(*this).WhenKilled([punched, rest] {
            if (punched) {
                punched->SetLocalScale(rest);
            }
        });
}

} // namespace tolvane
