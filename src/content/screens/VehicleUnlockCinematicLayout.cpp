/*
 * Builds the overlay of the unlock cinematic: a dark bar along the top with the title between two
 * gold stripes, and one along the bottom with the skip button. Both bars are handed to the view,
 * as it is the view that moves them.
 */
#include "content/screens/VehicleUnlockCinematicLayout.h"

namespace tolvane {

using namespace kit;

Node<VehicleUnlockCinematicOverlay> BuildVehicleUnlockCinematic(const Box& ui) {
    constexpr float BarDepth = 150.0f;
    const auto view = ui.View<VehicleUnlockCinematicOverlay>("VehicleUnlockCinematicOverlay", Transition::None);
    // The bars begin out of sight; the overlay slides them in.
    const auto top = view.Shape("topBar", theme::Night).Along(Top, BarDepth);
    // Shifted up by its own depth of 150, the bar lies just beyond the edge; at 0 it stands fully
    // in view.
    top.GetRect().SetAnchoredPosition({0.0f, BarDepth});
    const auto title = top.Row("title", 22.0f).At(Center, 0.0f, 0.0f);
    title.Shape("stripe", theme::Gold, 3.0f).Size(64.0f, 6.0f);
    view->titleText = title.Text("titleText", "", Role::Title).FontSize(58.0f);
    title.Shape("stripe", theme::Gold, 3.0f).Size(64.0f, 6.0f);
    view->topBar = top;

    const auto bottom = view.Shape("bottomBar", theme::Night).Along(Bottom, BarDepth);
    bottom.GetRect().SetAnchoredPosition({0.0f, -BarDepth});
    // A child of the bottom bar, so it comes into view and leaves with it.
    view->skipButton = bottom.TextButton("skipButton", Tone::Glass, "Skip", "skip-forward")
                           .At(Right, theme::Margin, 0.0f)
                           .Key("Escape");
    view->bottomBar = bottom;
    return view;
}

} // namespace tolvane
