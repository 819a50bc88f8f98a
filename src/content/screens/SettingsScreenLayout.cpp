/*
 * Builds the settings screen: a sound panel with three sliders and a switch, beside a graphics
 * panel with two rows of preset tiles. The helpers lay out one section, slider or tile row each,
 * and `BuildSettingsScreen` stores the controls they return in the view's fields. No value is set
 * and no handler attached here, so the controls come out in their default state and the screen
 * class has to fill them.
 */
#include "content/screens/SettingsScreenLayout.h"

#include "gameplay/screens/SettingsOptionButton.h"

#include <array>
#include <fmt/format.h>

namespace tolvane {
namespace {

using namespace kit;

/// The presets by their index, as the settings applier reads it.
constexpr std::array<std::string_view, 4> PresetNames{"Low", "Medium", "High", "Ultra"};
// Two panels and the gap of 36 take 760 + 36 + 760 = 1556 units, which fits the least canvas width
// of 1920.
constexpr float PanelWidth = 760.0f;
constexpr float PanelHeight = 470.0f; // both alike, which the sound panel fills

// Starts a panel with its icon, title and divider, and returns the card itself, so what a caller
// adds next lands below the divider.
Node<CanvasImage> AddSection(const Box& parent, std::string_view name, std::string_view title, std::string_view icon) {
    const auto section = parent.Card(name).Size(PanelWidth, PanelHeight).Pad(40.0f, 36.0f);
    const auto head = section.Row("head", 14.0f).Align(Left).Height(44.0f); // alike in both panels, whatever the title
    head.Icon("Icon", icon, 40.0f).Tint(theme::Gold);
    head.Text("Title", title, Role::Heading);
    section.Divider();
    return section;
}

Ref<Slider> AddVolume(const Box& section, std::string_view name, std::string_view caption, std::string_view icon) {
    const auto row = section.Setting(caption, icon);
    return row.SliderBar(name).Grow();
}

// Returns the buttons in the order of `PresetNames`, so a button's place in the vector is its
// preset index: element 2 is "High".
std::vector<Ref<SettingsOptionButton>> AddPresetRow(const Box& section, std::string_view name, std::string_view caption,
                                                    std::string_view icon) {
    const auto column = section.Column(name, 14.0f);
    const auto head = column.Row("head", theme::Gap).Align(Left);
    head.Icon("Icon", icon, 40.0f).Tint(theme::Muted);
    head.Text("Caption", caption).Align(Left);
    const auto options = column.Row("options", 14.0f);
    std::vector<Ref<SettingsOptionButton>> buttons;
    for (std::size_t index = 0; index < PresetNames.size(); ++index) {
        // The row's name goes in front, so tiles of the two rows differ: "shadowOptionsLow" and
        // "resolutionOptionsLow".
        const auto tile = options.Tile(fmt::format("{}{}", name, PresetNames[index])).Height(76.0f).Grow();
        const auto option = tile.With<SettingsOptionButton>();
        option->button = tile;
        option->label = tile.Text("label", PresetNames[index]).FontSize(28.0f);
        // Each frame starts hidden, so no preset looks chosen until the screen marks one.
        option->selectedFrame = tile.Highlight("selectedFrame").Inactive();
        buttons.emplace_back(option);
    }
    return buttons;
}

} // namespace

Node<SettingsScreen> BuildSettingsScreen(const Box& ui) {
    const auto view = ui.View<SettingsScreen>("SettingsScreen", Transition::Rise);
    // Added before everything else, so that it lies behind the panels and the back button.
    view.Dimmer("dimButton", 0.72f);

    view->backButton = view.BackButton("backButton");
    view.ScreenTitle("titleText", "Settings");

    const auto sections = view.Row("sections", 36.0f).At(Center, 0.0f, 40.0f);

    const auto sound = AddSection(sections, "soundSection", "Sound", "volume-high");
    view->masterVolumeSlider = AddVolume(sound, "masterVolumeSlider", "Master", "volume-high");
    view->musicSlider = AddVolume(sound, "musicSlider", "Music", "music-note");
    view->sfxSlider = AddVolume(sound, "sfxSlider", "Effects", "volume-medium");
    sound.Divider();
    const auto vibration = sound.Setting("Vibration", "vibrate");
    vibration.Spacer();
    view->vibrationToggle = vibration.Switch("vibrationToggle");

    const auto graphics = AddSection(sections, "graphicsSection", "Graphics", "monitor");
    view->resolutionOptions = AddPresetRow(graphics, "resolutionOptions", "Resolution", "image-filter-hdr");
    view->shadowOptions = AddPresetRow(graphics, "shadowOptions", "Shadows", "weather-sunny");
    graphics.Spacer(); // keeps the heads of both panels level
    return view;
}

} // namespace tolvane
