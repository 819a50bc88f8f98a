/*
 * Builds the player name chip and the edit card that belongs to it, and stores each control in one
 * PlayerNameWidget. The root stays inactive while the parts are made and is activated at the end,
 * when the widget's references are set.
 */
#include "content/screens/PlayerNameWidgetLayout.h"

namespace tolvane {

using namespace kit;

Ref<PlayerNameWidget> BuildPlayerNameWidget(const Box& view) {
    const auto root = view.Group("playerNameWidget").Inactive();
    const auto widget = root.With<PlayerNameWidget>();

    const auto chip = root.TextButton("chipButton", Tone::Glass, "", "account-circle").Height(76.0f).At(TopLeft);
    chip.Pad(18.0f, 0.0f);
    const auto name = chip.Text("chipNameText", "", Role::Heading).FontSize(30.0f).Verbatim();
    chip.Icon("Edit", "pencil", 28.0f).Tint(theme::Muted);
    widget->chipButton = chip;
    widget->chipNameText = name;

    // The edit panel has its own inactive flag, so activating the root at the end shows the chip
    // alone.
    const auto panel = root.Group("editPanelRoot").Inactive();
    widget->editPanelRoot = panel;
    widget->dimButton = panel.Dimmer();
    const auto card = panel.Modal("cardRoot", 720.0f);
    widget->cardRoot = card;
    card.Text("title", "Your name", Role::Title);
    card.Paragraph("hint", "Other players see it over your car in online rooms. 3 to 12 letters, digits or _.")
        .Tint(theme::Muted);
    widget->closeButton = card.CloseButton();

    const auto entry = card.Row("entry", 16.0f);
    widget->nameInput = entry.Field("nameInput", "Type a name").Grow();
    widget->randomButton = entry.RoundButton("randomButton", "dice-5", theme::ControlHeight, Tone::Secondary);

    widget->saveButton = card.PrimaryButton("saveButton", "Save", "check").Key("Return");
    // This copies the reference held in saveButton, so the save button has to be stored first.
    widget->nameInput->submitButton = widget->saveButton;
    root.Object().SetActive(true);
    return widget;
}

} // namespace tolvane
