#pragma once

#include "engine/canvas/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/rewards/RewardSource.h"
#include "ui/navigation/OverlayBase.h"

#include <string>
#include <vector>

namespace tolvane {

class CanvasImage;
class CanvasRect;
class Label;

/// The "+1,000" that pops up whenever the save gains gold. Gains that come while it shows are counted into the same
/// label and keep it up; gold that an action reward announces in advance is shown at once and counted only once. A
/// recent action reward adds a shout that names it. When it closes, small coins fly from it to the HUD's gold counter.
/// It never blocks a touch.
class GoldClaimedOverlay final : public OverlayBase {
public:
    Ref<Label> amountText;
    Ref<Label> sourceText; // made beside amountText when empty
    Ref<CanvasImage> goldIcon;
    Ref<CanvasRect> panel; // what pops; the content when empty

    float fadeDuration = 0.25f; // s, unscaled like everything here
    float countDuration = 0.5f; // s
    float holdSeconds = 0.75f;  // s after the count
    Ease fadeInEase = Ease::OutCubic;
    Ease fadeOutEase = Ease::InCubic;
    Ease popEase = Ease::OutBack;
    float popStartScale = 0.7f;

    SpritePtr coinSprite; // the gold icon's picture when empty
    Vec2 coinSize{52.0f, 52.0f};
    int minCoins = 5;
    int maxCoins = 10;
    int goldPerCoin = 25;
    float scatterRadius = 90.0f;   // canvas units
    float scatterDuration = 0.18f; // s
    float flyDuration = 0.5f;      // s
    float perCoinDelay = 0.045f;   // s

    std::vector<std::string> driftLabels{"SICK DRIFT!", "DRIFT MASTER!", "SMOKIN' TIRES!"};
    std::vector<std::string> airtimeLabels{"BIG AIR!", "AIRBORNE!", "SKY HIGH!"};
    std::vector<std::string> destructibleLabels{"WRECKED!", "DEMOLITION!", "SMASH HIT!"};
    std::vector<std::string> microGoalLabels{"NAILED IT!", "GOAL SMASHED!", "TOO EASY!"};
    float sourceWindowSeconds = 1.5f;
    float sourceFontScale = 0.55f;

    /// Back after a pause only for gold that is still to be counted in; an empty "+0" would say nothing.
    bool ShouldRestoreAfterSuppression() const override { return _live.pendingAmount > 0; }

    /// How many coins fly for that much gold.
    int CoinCountFor(int amount) const;

    void PlayShowAnimation();
    void PlayHideAnimation();

    // What the label counts towards, and what it shows now.
    int ShownTotal() const { return _live.shownTotal; }
    int DisplayedAmount() const { return _live.displayedAmount; }
    int PendingAmount() const { return _live.pendingAmount; }
    /// The shout shown now; empty when none is.
    std::string_view Shout() const;

private:
    struct Live {
        int pendingAmount = 0;
        int shownTotal = 0;
        int displayedAmount = 0;
        int previewedAmount = 0;
        float hideAtTime = 0.0f;
        RewardSource lastSource = RewardSource::None;
        float lastSourceTime = -std::numeric_limits<float>::infinity();
        RewardSource shownSource = RewardSource::None;
        Ref<Label> shout;
        Ref<SceneObject> coinHolder;
        std::vector<Ref<CanvasImage>> coins;
        Tween count;
        Tween iconPunch;
        Tween shoutPunch;
        Tween targetPunch;
        std::vector<Tween> transitionTweens;
        unsigned transition = 0;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnSourceReported(RewardSource source);
    void OnPendingPreview(RewardSource source, int delta);
    void OnGoldAdded(int amount);
    void OnPendingCancelled(RewardSource source, int amount);

    void Surface();
    void CountIn();
    void ShowAmount(int amount);
    void UpdateShout();
    void HideShout();
    Label& ShoutLabel();
    const std::vector<std::string>& LabelsOf(RewardSource source) const;
    Transform& Popped() const;
    void StopTransitionTweens();

    void FlyCoins(int amount);
    CanvasImage& TakeCoin(const SpritePtr& picture);
    void PunchTarget(Transform& target);

    Transient<Live> _live;
};

} // namespace tolvane
