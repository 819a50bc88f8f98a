#include "content/screens/CommercialBreakCountdownLayout.h"

namespace tolvane {

using namespace kit;

Node<CommercialBreakCountdownOverlay> BuildCommercialBreakCountdown(const Box& ui) {
    // It shows and hides itself at once, so it needs no animation.
    const auto view = ui.View<CommercialBreakCountdownOverlay>("CommercialBreakCountdownOverlay", Transition::None);
    view->hideFromActiveUis = true;
    view->disablePlayerInputsWhenThisUIActive = false;

    const auto panel =
        view.Panel("countdown").AsRow(20.0f).Pad({16.0f, 34.0f, 12.0f, 12.0f}).At(Top, 0.0f, theme::HudTopRow);
    panel->look.cornerRadius = 54.0f;
    panel->catchesPointer = false;
    view->panel = panel;
    // When a card opens under it, as the pause does: at the top edge, or else in the top left corner.
    view->otherPlaces = {{Top, {0.0f, -theme::Margin}}, {TopLeft, {theme::Margin, -theme::Margin}}};
    const auto ring = panel.Ring("countdownRing", 84.0f, 8.0f, theme::Gold);
    view->fillInner = ring;
    view->countdownText = ring.Text("countdownText", "3", Role::Number).Tint(theme::Gold);
    const auto words = panel.Column("words", 0.0f).Align(Left);
    words.Text("titleText", "Ad break", Role::Heading);
    words.Text("hintText", "A short ad is coming up", Role::Caption);
    return view;
}

} // namespace tolvane
