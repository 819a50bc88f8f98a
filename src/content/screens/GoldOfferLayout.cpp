#include "content/screens/GoldOfferLayout.h"

#include "shell/loading/LoadingBar.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float CardWidth = 470.0f;
constexpr float BarHeight = 10.0f;

void AddReward(const Node<ClaimGoldMultiplierWithAdsOverlay>& view, const Box& card) {
    const auto row = card.Row("reward", 22.0f);
    row.Coin(96.0f);
    const auto column = row.Column("amounts", 2.0f).Align(Left);
    column.Text("title", "Bonus gold", Role::Caption);
    const auto amounts = column.Row("values", 14.0f);
    amounts.Text("plus", "+", Role::Number).FontSize(52.0f).Tint(theme::Gold);
    view->goldReceiveText = amounts.Text("goldReceiveText", "4K", Role::Number).FontSize(60.0f).Tint(theme::Gold);
    view->rewardMultiplierText =
        amounts.Chip("rewardMultiplierText", "<size=20>x</size>5", theme::Gold).FontSize(30.0f);
}

void AddTimeBar(const Node<ClaimGoldMultiplierWithAdsOverlay>& view, const Box& card) {
    const auto track = card.Shape("loadingBar", theme::Sunken, BoxLook::Round).Height(BarHeight);
    const auto fill = track.Shape("fill", theme::Gold, BoxLook::Round).Size(0.0f, BarHeight).At(Left, 0.0f, 0.0f);
    fill->look.glowSize = 10.0f;
    fill->look.glowColor = theme::Gold.WithAlpha(0.35f);
    const auto bar = track.With<LoadingBar>();
    bar->fillParentRectTransform = track;
    bar->fillRectTransform = fill;
    bar->smoothSpeed = 14.0f;
    view->loadingBar = bar;
}

} // namespace

Node<ClaimGoldMultiplierWithAdsOverlay> BuildGoldOfferOverlay(const Box& ui) {
    const auto view = ui.View<ClaimGoldMultiplierWithAdsOverlay>("ClaimGoldMultiplierWithAdsOverlay", Transition::Fade);
    view->disablePlayerInputsWhenThisUIActive = false; // the car drives on while the offer stands
    const auto card = view.Card("card").Width(CardWidth).At(Right, theme::Margin, 70.0f);
    AddReward(view, card);
    AddTimeBar(view, card);
    view->claimButton = card.TextButton("claimButton", Tone::Reward, "Watch ad", "play-circle").Key("Return");
    return view;
}

} // namespace tolvane
