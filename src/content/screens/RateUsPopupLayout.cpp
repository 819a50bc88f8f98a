/*
 * Builds the rating popup: a badge, two texts, a row of star buttons and a submit button, all
 * stored in the RateUsPopup view. The view also receives the filled and empty star sprites, so it
 * can swap a star's picture.
 */
#include "content/screens/RateUsPopupLayout.h"

#include "engine/canvas/Sprite.h"

#include <fmt/format.h>

namespace tolvane {

using namespace kit;

Node<RateUsPopup> BuildRateUsPopup(const Box& ui) {
    const auto view = ui.View<RateUsPopup>("RateUsPopup", Transition::Pop);
    view.Dimmer("dimButton", 0.6f);
    // In the middle, over its MREC, which the dimmer darkens with the rest of the game.
    const auto card = view.Modal("card", 700.0f).At(Center, 0.0f, 40.0f);
    view->closeButton = card.CloseButton("closeButton");

    const auto badge = card.Row("head").Disc("badge", theme::Gold, 120.0f);
    badge.Icon("Icon", "thumb-up", 64.0f).Tint(theme::Ink);
    view->titleText = card.Text("titleText", "Enjoying the game?", Role::Title);
    view->messageText = card.Paragraph("messageText", "Tap the stars to rate us!").Align(Center);

    view->filledStarSprite = Sprite::Icon("star");
    view->emptyStarSprite = Sprite::Icon("star-outline");
    const auto row = card.Row("stars", 16.0f);
    // The view's stars array sets how many buttons are made. Names count from 1, so stars[0] is
    // star1Button, and each starts with the outline icon, the same one as emptyStarSprite.
    for (std::size_t index = 0; index < view->stars.size(); ++index) {
        const auto star = row.RoundButton(fmt::format("star{}Button", index + 1), "star-outline", 100.0f);
        view->stars[index] = {.button = star, .starImage = star.Symbol().Tint(theme::Gold)};
    }

    view->submitButton = card.PrimaryButton("submitButton", "Submit", "send").Key("Return");
    return view;
}

} // namespace tolvane
