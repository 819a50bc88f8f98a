/*
 * Builds two overlays for gold that comes in on the road: a card that offers more of it for an ad,
 * and a pill that shows the amount gained, with the sprite for its flying coins. Both leave the
 * player's inputs on. The builders lay out the nodes and store those that change in the view's
 * fields, through which the overlays' own code reaches them afterwards.
 */
#include "content/screens/GoldOfferLayout.h"

#include "content/modelling/ImagePainter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "shell/loading/LoadingBar.h"

#include <array>

namespace tolvane {
namespace {

using namespace kit;

constexpr float BarHeight = 10.0f;

// The card's height is fixed at 142. Padding takes 18 above and below, the gap 12 and the time bar
// 10, which leaves 84 for this row. Anything taller needs a larger GoldOfferHeight, which also
// moves the event prompt down.
void AddReward(const Node<ClaimGoldMultiplierWithAdsOverlay>& view, const Box& card) {
    const auto row = card.Row("reward", 22.0f).Height(theme::ControlHeight);
    row.Coin(76.0f);
    const auto column = row.Column("amounts", -4.0f).Align(Left);
    column.Text("title", "Bonus gold", Role::Caption).FontSize(18.0f);
    const auto amounts = column.Row("values", 12.0f);
    // The sign sits against its number, as in "+1,000" over the counter.
    const auto figure = amounts.Row("amount", 2.0f);
    figure.Text("plus", "+", Role::Number).FontSize(44.0f).Tint(theme::Gold);
    view->goldReceiveText = figure.Text("goldReceiveText", "4K", Role::Number).FontSize(50.0f).Tint(theme::Gold);
    // The size tag sets the x at 20 beside a figure at 30, so new text needs the same tag to keep
    // that look.
    view->rewardMultiplierText =
        amounts.Chip("rewardMultiplierText", "<size=20>x</size>5", theme::Gold).FontSize(30.0f);
    // Takes up the spare width, which pushes the button to the right edge.
    row.Spacer();
    view->claimButton = row.TextButton("claimButton", Tone::Reward, "Watch ad", "play-circle").Key("Return");
}

// Makes the bar and hands it to the view; how full it is gets set elsewhere.
void AddTimeBar(const Node<ClaimGoldMultiplierWithAdsOverlay>& view, const Box& card) {
    const auto bar = card.ProgressBar("loadingBar", theme::Sunken, BarHeight, 10.0f);
    bar->smoothSpeed = 14.0f;
    view->loadingBar = bar;
}

/// The coin that flies to the counter: the HUD's coin, as one picture.
SpritePtr FlyingCoin() {
    const auto texture = Resources::Shared<Texture>("Gold/FlyingCoin", [] {
        constexpr float Size = 64.0f;
        constexpr Vec2 Middle{Size / 2.0f};
        ImagePainter coin(64, 64);
        // A dark disc under the face: with radii of 31 and 29.5 it shows as a rim 1.5 wide, and it
        // leaves 1 pixel free at the picture's edge.
        coin.Circle(Middle, 31.0f, Color::Hex(0x7A4A00, 0.8f));
        coin.Circle(Middle, 29.5f,
                    Brush::Linear({0.0f, Size}, Color::Hex(0xFFE98A), {0.0f, 0.0f}, Color::Hex(0xE08E00)));
        // The shading runs the other way from the outer disc's, so the middle looks pressed in.
        coin.Circle(Middle, 22.0f, Brush::Linear({0.0f, Size}, Color::Hex(0xE39400), {0.0f, 0.0f}, theme::Gold));
        std::array<Vec2, 10> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, starting at 90 degrees. Even ones are tips at radius
            // 16, odd ones notches at 7, which gives five points: corner 0 falls at (32, 48),
            // corner 1 at about (27.9, 37.7).
            const float angle = math::Pi / 2.0f + static_cast<float>(i) * math::Pi / 5.0f;
            const float radius = i % 2 == 0 ? 16.0f : 7.0f;
            star[i] = Middle + radius * Vec2(std::cos(angle), std::sin(angle));
        }
        coin.Polygon(star, Color::Hex(0xFFF6C9));
        return coin.ToTexture();
    });
    return Sprite::FromTexture(texture);
}

} // namespace

Node<GoldClaimedOverlay> BuildGoldClaimedOverlay(const Box& ui) {
    const auto view = ui.View<GoldClaimedOverlay>("GoldClaimedOverlay", Transition::None);
    view->hasTransitionAnimations = true; // played by the overlay itself
    view->disablePlayerInputsWhenThisUIActive = false;
    view->hideFromActiveUis = true;
    // Touches go through to the driving controls beneath.
    view.PassThrough();
    const auto pill = view.Panel("panel").Radius(BoxLook::Round).AsRow(16.0f).Pad({18.0f, 40.0f, 10.0f, 10.0f});
    pill.At(Top, 0.0f, theme::Margin - 8.0f); // in line with the gold counter, above the drift and jump scores
    view->panel = pill;
    view->goldIcon = pill.Coin(72.0f);
    view->amountText = pill.Text("amountText", "+0", Role::Number).FontSize(64.0f).Tint(theme::Gold);
    // Starts hidden and empty, since not every gain has to name its source.
    view->sourceText =
        view.Text("sourceText", "", Role::Title).FontSize(44.0f).Shadowed().At(Top, 0.0f, 148.0f).Inactive();
    view->coinSprite = FlyingCoin();
    return view;
}

Node<ClaimGoldMultiplierWithAdsOverlay> BuildGoldOfferOverlay(const Box& ui) {
    const auto view = ui.View<ClaimGoldMultiplierWithAdsOverlay>("ClaimGoldMultiplierWithAdsOverlay", Transition::Fade);
    view->disablePlayerInputsWhenThisUIActive = false; // the car drives on while the offer stands
    const auto card = view.Panel("card")
                          .AsColumn(12.0f)
                          .Pad(26.0f, 18.0f)
                          .Size(GoldOfferWidth, GoldOfferHeight)
                          .At(TopRight, theme::Margin, GoldOfferTop);
    // The reward row goes first: the card is a column, so the time bar lands under it.
    AddReward(view, card);
    AddTimeBar(view, card);
    return view;
}

} // namespace tolvane
