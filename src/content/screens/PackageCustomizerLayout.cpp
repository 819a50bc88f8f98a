/*
 * Builds the customizer as a tree of canvas nodes and wires its controls to the components that
 * act on them. BuildPackageCustomizer makes the root component, then eight class panels, which the
 * Add helpers fill, then a row of buttons that choose between those panels. The usual pattern in
 * the helpers is to make a control, attach a component to it, set that component's fields and only
 * then register its handler on the control's event. Order also matters in the builder, because the
 * table of class buttons reads the panel references back out of the root component.
 */
#include "content/screens/PackageCustomizerLayout.h"

#include "content/cars/PackageCustomizerArt.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Slider.h"
#include "garage/customization/VehicleCustomizationCatalog.h"

#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "garage/customizer/Vexo_UI_CustomizerButtons.h"
#include "garage/customizer/Vexo_UI_Tooltip.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using namespace kit;

constexpr float PanelWidth = 1100.0f;
// Three things stack upwards from theme::BannerHeight: the class row at 10, the tooltip at 110
// (this value less 40) and the panels at 150. Changing this constant moves the panels and the
// tooltip together, but not the class row, which has its own offset.
constexpr float PanelLift = theme::BannerHeight + 150.0f;

// The eight class panels share one width and one place, so two active at once would cover each
// other. Each therefore starts inactive, and its class button later passes it to ChooseClass.
Node<CanvasImage> AddPanel(const Box& root, std::string_view name, std::string_view title) {
    const auto panel = root.Card(name).Width(PanelWidth).At(Bottom, 0.0f, PanelLift).Inactive();
    panel.Text("title", title, Role::Heading);
    return panel;
}

/// Three sliders, red, green and blue, each with its value beside it.
void AddColorPicker(const Box& panel, Vexo_ColorPickerBySliders::ColorType type, std::string_view name,
                    std::string_view caption, std::string_view icon) {
    const auto row = panel.Setting(caption, icon);
    // One picker component serves the whole row. Its colorType says which colour it edits, and its
    // three slider references are filled in by the loop below.
    const auto picker = row.With<Vexo_ColorPickerBySliders>();
    picker->colorType = type;
    // Each entry pairs a channel with a pointer to the picker's member, so one loop body can fill
    // redSlider, greenSlider and blueSlider. With "smoke" as the name, the first pass makes
    // smokeRedSlider, which runs from 0 to 1, and smokeRedValue, and stores the slider in
    // redSlider.
    constexpr std::tuple<std::string_view, Ref<Slider> Vexo_ColorPickerBySliders::*, std::uint32_t> Channels[] = {
        {"Red", &Vexo_ColorPickerBySliders::redSlider, 0xE5484D},
        {"Green", &Vexo_ColorPickerBySliders::greenSlider, 0x46A758},
        {"Blue", &Vexo_ColorPickerBySliders::blueSlider, 0x3E63DD}};
    for (const auto& [channel, field, tint] : Channels) {
        const auto bar = row.SliderBar(fmt::format("{}{}Slider", name, channel), 0.0f, 1.0f).Width(190.0f);
        // The tint affects only the look: if the fill object has no CanvasImage, the bar keeps its
        // own colour and is still bound to the picker.
        if (auto* fill = bar->fillRect->Object().GetComponent<CanvasImage>()) {
            fill->color = Color::Hex(tint);
        }
        (*picker).*field = bar;
        const auto value = row.Text(fmt::format("{}{}Value", name, channel), "0.0", Role::Number).Width(56.0f);
        // Each label gets its own reader, which needs both ends of the link: the slider of this
        // channel and the label that it sits on.
        const auto reader = value.With<Vexo_UI_SliderTextReader>();
        reader->slider = bar;
        reader->text = value;
    }
}

// Body paint comes from fixed swatches, one click each, while tyre smoke and headlights are mixed
// with sliders. Both pickers go into the same panel, so their names need different prefixes to
// keep the control names apart.
void AddColors(const Box& panel) {
    constexpr std::pair<Vexo_UI_Color::PickedColor, std::string_view> Swatches[] = {
        {Vexo_UI_Color::PickedColor::Orange, "orange"}, {Vexo_UI_Color::PickedColor::Red, "red"},
        {Vexo_UI_Color::PickedColor::Green, "green"},   {Vexo_UI_Color::PickedColor::Blue, "blue"},
        {Vexo_UI_Color::PickedColor::Black, "black"},   {Vexo_UI_Color::PickedColor::White, "white"},
        {Vexo_UI_Color::PickedColor::Cyan, "cyan"},     {Vexo_UI_Color::PickedColor::Magenta, "magenta"},
        {Vexo_UI_Color::PickedColor::Pink, "pink"}};
    const auto row = panel.Row("swatches", 14.0f);
    for (const auto& [picked, name] : Swatches) {
        const auto tile = row.Tile(fmt::format("{}Paint", name)).Size(96.0f, 96.0f);
        // The swatch is painted with ColorOf for the same enum value that the component receives,
        // so the tile shows the colour it stands for. Alpha is forced to 1 on this local copy
        // alone, which keeps the tile opaque whatever alpha ColorOf gives.
        Color shown = Vexo_UI_Color::ColorOf(picked);
        shown.a = 1.0f;
        tile.Tint(shown);
        const auto color = tile.With<Vexo_UI_Color>();
        color->_pickedColor = picked;
        tile->Clicked.Add(&*color, &Vexo_UI_Color::OnClick);
    }
    AddColorPicker(panel, Vexo_ColorPickerBySliders::ColorType::WheelSmoke, "smoke", "Tyre smoke", "weather-fog");
    AddColorPicker(panel, Vexo_ColorPickerBySliders::ColorType::Headlights, "headlights", "Headlights", "lightbulb");
}

void AddUpgrades(const Box& panel) {
    constexpr std::tuple<Vexo_UI_Upgrade::UpgradeClass, std::string_view, std::string_view, std::string_view> Rows[] = {
        {Vexo_UI_Upgrade::UpgradeClass::Engine, "engineUpgrade", "Engine", "engine"},
        {Vexo_UI_Upgrade::UpgradeClass::Handling, "handlingUpgrade", "Handling", "steering"},
        {Vexo_UI_Upgrade::UpgradeClass::Brake, "brakeUpgrade", "Brakes", "stop-circle"},
        {Vexo_UI_Upgrade::UpgradeClass::Speed, "speedUpgrade", "Speed", "speedometer"}};
    const auto row = panel.Row("upgrades", 16.0f);
    for (const auto& [kind, name, caption, icon] : Rows) {
        // The level chip is made before the button, because the upgrade component on the button
        // keeps a reference to it in levelText.
        const auto column = row.Column(fmt::format("{}Column", name), 10.0f).Grow();
        const auto level = column.Chip(fmt::format("{}Level", name), "0");
        const auto button = column.SecondaryButton(name, caption, icon);
        const auto upgrade = button.With<Vexo_UI_Upgrade>();
        upgrade->upgradeClass = kind;
        upgrade->levelText = level;
        button.With<Vexo_UI_LevelButton>()->description = fmt::format("{}: one of five levels", caption);
        button->Clicked.Add(&*upgrade, &Vexo_UI_Upgrade::OnClick);
    }
}

// Part must have an index field that takes an int and an Upgrade method that fits a click handler;
// Vexo_UI_Spoiler and Vexo_UI_Siren are used here.
template <class Part>
void AddChoices(const Box& panel, std::string_view prefix, int count) {
    const auto row = panel.Row("choices", 14.0f);
    // Index -1 stands for no part, while names and captions count one higher than the index. With
    // the prefix "spoiler" and a count of 2, the loop makes spoiler0 (index -1, "None"), spoiler1
    // (index 0, "1") and spoiler2 (index 1, "2").
    for (int index = -1; index < count; ++index) {
        const auto button = row.SecondaryButton(fmt::format("{}{}", prefix, index + 1),
                                                index < 0 ? std::string("None") : fmt::format("{}", index + 1));
        const auto part = button.template With<Part>();
        part->index = index;
        button->Clicked.Add(&*part, &Part::Upgrade);
    }
}

/// Every wheel of the package's catalogue, with the picture of its rim.
void AddWheels(const Box& panel) {
    // Eight tiles of 112 with seven gaps of 12 take 980, which fits the panel's width of 1100. The
    // grid is made before the catalogue is looked up, so without a catalogue the panel keeps its
    // title and an empty grid.
    const auto grid = panel.Grid("choices", 8, {112.0f, 112.0f}, 12.0f);
    const auto catalog = VehicleCustomizationCatalog::Instance();
    if (!catalog) {
        return;
    }
    const auto& rims = catalog->rims;
    // The object name counts from 1 but wheelIndex stays the position in rims, from 0: the first
    // rim is named wheel1 and carries index 0. Reordering rims therefore changes which wheel an
    // index means.
    for (int index = 0; index < std::ssize(rims); ++index) {
        const auto button = grid.Tile(fmt::format("wheel{}", index + 1));
        // A rim without an icon still gets a working tile, only without a picture; its display
        // name remains as the description.
        if (rims[index].icon) {
            button.Shape("Rim", Color::White).Fill({10.0f, 10.0f, 10.0f, 10.0f})->sprite = rims[index].icon;
        }
        button.With<Vexo_UI_LevelButton>()->description = rims[index].displayName;
        const auto wheel = button.With<Vexo_UI_Wheel>();
        wheel->wheelIndex = index;
        button->Clicked.Add(&*wheel, &Vexo_UI_Wheel::OnClick);
    }
}

/// Where the next decal goes, then the decals themselves.
void AddDecals(const Box& panel) {
    // The position in this table is the location number given to the component: 0 for the bonnet,
    // 1 for the tail, 2 and 3 for the left and right doors. Reordering the entries changes what
    // each button sets, and the loop's bound of 4 must match their number.
    constexpr std::pair<std::string_view, std::string_view> Places[] = {
        {"decalFront", "Bonnet"}, {"decalBack", "Tail"}, {"decalLeft", "Left door"}, {"decalRight", "Right door"}};
    const auto places = panel.Row("places", 14.0f);
    for (int location = 0; location < 4; ++location) {
        const auto button = places.SecondaryButton(Places[location].first, Places[location].second);
        const auto place = button.With<Vexo_UI_DecalSetLocation>();
        place->location = location;
        button->Clicked.Add(&*place, &Vexo_UI_DecalSetLocation::Upgrade);
    }
    const auto row = panel.Row("choices", 14.0f);
    for (const auto& entry : PackageCustomizerLooks::Get().decals) {
        const auto button = row.Tile(fmt::format("{}Decal", entry.name)).Size(120.0f, 120.0f);
        button.Picture("Picture", entry.picture).Fill({12.0f, 12.0f, 12.0f, 12.0f});
        button.With<Vexo_UI_LevelButton>()->description = entry.name;
        const auto decal = button.With<Vexo_UI_Decal>();
        // A decal tile carries just its material. The location is not set here; it belongs to the
        // buttons of the row above.
        decal->material = entry.material;
        button->Clicked.Add(&*decal, &Vexo_UI_Decal::Upgrade);
    }
}

void AddNeons(const Box& panel) {
    const auto row = panel.Row("choices", 14.0f);
    for (const auto& entry : PackageCustomizerLooks::Get().neons) {
        const auto button = row.SecondaryButton(fmt::format("{}Neon", entry.name), entry.name, "lightbulb");
        // The disc shows the entry's colour to the player, while the component receives the
        // entry's material, so the two must agree in PackageCustomizerLooks.
        button.Disc("Glow", entry.color, 26.0f);
        const auto neon = button.With<Vexo_UI_Neon>();
        neon->material = entry.material;
        button->Clicked.Add(&*neon, &Vexo_UI_Neon::Upgrade);
    }
}

void AddSetup(const Box& panel) {
    using Class = Vexo_UI_CustomizationSlider::CustomizationClass;
    // The two numbers of an entry are the slider's lower and upper limits, so the front camber
    // runs from -10 to 10 and the front travel from 0.05 to 0.4. Front and rear entries of a
    // setting use the same limits and stand next to each other, which suits the grid of two
    // columns.
    constexpr std::tuple<Class, std::string_view, std::string_view, float, float> Sliders[] = {
        {Class::Cambers_Front, "frontCamberSlider", "Front camber", -10.0f, 10.0f},
        {Class::Cambers_Rear, "rearCamberSlider", "Rear camber", -10.0f, 10.0f},
        {Class::SuspensionTargets_Front, "frontHeightSlider", "Front ride", 0.0f, 1.0f},
        {Class::SuspensionTargets_Rear, "rearHeightSlider", "Rear ride", 0.0f, 1.0f},
        {Class::SuspensionDistances_Front, "frontTravelSlider", "Front travel", 0.05f, 0.4f},
        {Class::SuspensionDistances_Rear, "rearTravelSlider", "Rear travel", 0.05f, 0.4f},
        {Class::SuspensionSprings_Front, "frontSpringSlider", "Front spring", 20000.0f, 90000.0f},
        {Class::SuspensionSprings_Rear, "rearSpringSlider", "Rear spring", 20000.0f, 90000.0f},
        {Class::SuspensionDampers_Front, "frontDamperSlider", "Front damper", 1000.0f, 8000.0f},
        {Class::SuspensionDampers_Rear, "rearDamperSlider", "Rear damper", 1000.0f, 8000.0f}};
    const auto grid = panel.Grid("sliders", 2, {500.0f, 76.0f}, 14.0f);
    for (const auto& [kind, name, caption, low, high] : Sliders) {
        const auto setting = grid.Setting(caption, "tune");
        const auto value = setting.Text(fmt::format("{}Value", name), "0", Role::Number).FontSize(26.0f);
        const auto bar = setting.SliderBar(name, low, high).Grow();
        const auto slider = bar.With<Vexo_UI_CustomizationSlider>();
        slider->customizationClass = kind;
        slider->slider = bar;
        slider->sliderValue = value;
        // The handler is registered last, when the component already knows its class, its slider
        // and its value label.
        bar->ValueChanged.Add(&*slider, &Vexo_UI_CustomizationSlider::OnSlider);
    }
}

} // namespace

Node<Vexo_UI_Canvas_Customizer> BuildPackageCustomizer(const Box& canvas) {
    const auto root = canvas.Group("PackageCustomizer").Fill();
    const auto customizer = root.With<Vexo_UI_Canvas_Customizer>();
    // The drag area is made before the panels and buttons, so it lies behind them and they get the
    // first chance at a touch.
    root.TouchArea("showroomDrag").With<Vexo_UI_ShowroomCameraDrag>();

    // Every class follows the same three steps: make the panel, store it in the root component,
    // fill it. A new class also needs an entry in the Buttons table below, or nothing here would
    // open its panel.
    const auto colorClass = AddPanel(root, "colorClass", "Paint");
    customizer->colorClass = colorClass;
    AddColors(colorClass);
    const auto wheelClass = AddPanel(root, "wheelClass", "Rims");
    customizer->wheelClass = wheelClass;
    AddWheels(wheelClass);
    const auto modificationClass = AddPanel(root, "modificationClass", "Set-up");
    customizer->modificationClass = modificationClass;
    AddSetup(modificationClass);
    const auto upgradesClass = AddPanel(root, "upgradesClass", "Upgrades");
    customizer->upgradesClass = upgradesClass;
    AddUpgrades(upgradesClass);
    const auto spoilerClass = AddPanel(root, "spoilerClass", "Spoilers");
    customizer->spoilerClass = spoilerClass;
    AddChoices<Vexo_UI_Spoiler>(spoilerClass, "spoiler", 2);
    const auto sirenClass = AddPanel(root, "sirenClass", "Sirens");
    customizer->sirenClass = sirenClass;
    AddChoices<Vexo_UI_Siren>(sirenClass, "siren", 2);
    const auto decalsClass = AddPanel(root, "decalsClass", "Decals");
    customizer->decalsClass = decalsClass;
    AddDecals(decalsClass);
    const auto neonsClass = AddPanel(root, "neonsClass", "Neon");
    customizer->neonsClass = neonsClass;
    AddNeons(neonsClass);

    const auto classes = root.Panel("classes").AsRow(12.0f, 14.0f).At(Bottom, 0.0f, theme::BannerHeight + 10.0f);
    // Each entry holds the address of the button field to fill and a copy of the panel reference.
    // The copies are taken here, so this table has to come after the panels are stored; built
    // earlier, it would hold references that are not yet set.
    const std::tuple<Ref<Button>*, Ref<SceneObject>, std::string_view, std::string_view> Buttons[] = {
        {&customizer->bodyPaintButton, customizer->colorClass, "bodyPaintButton", "format-paint"},
        {&customizer->rimButton, customizer->wheelClass, "rimButton", "steering"},
        {&customizer->customizationButton, customizer->modificationClass, "customizationButton", "tune"},
        {&customizer->upgradeButton, customizer->upgradesClass, "upgradeButton", "wrench"},
        {&customizer->spoilersButton, customizer->spoilerClass, "spoilersButton", "car"},
        {&customizer->sirensButton, customizer->sirenClass, "sirensButton", "alarm"},
        {&customizer->decalsButton, customizer->decalsClass, "decalsButton", "sticker"},
        {&customizer->neonsButton, customizer->neonsClass, "neonsButton", "lightbulb"}};
    for (const auto& [field, panel, name, icon] : Buttons) {
        const auto button = classes.RoundButton(name, icon, 96.0f, Tone::Secondary);
        *field = button;
        // The handler runs long after this loop has ended, so it captures plain pointers by value
        // rather than references to the loop's locals. A click on rimButton, for example, calls
        // ChooseClass with the wheelClass object and then CheckButtonColors with rimButton itself.
        Vexo_UI_Canvas_Customizer* owner = &*customizer;
        SceneObject* shown = panel.Get();
        Button* pressed = &*button;
        button->Clicked.Add(owner, [owner, shown, pressed] {
            owner->ChooseClass(shown);
            owner->CheckButtonColors(pressed);
        });
    }
    // Leaving hands the car back to the player; the showroom camera's turning and the controls' help sit beside it.
    const auto leave = root.BackButton("leaveButton");
    leave->Clicked.Add(&*customizer, &Vexo_UI_Canvas_Customizer::DisableCustomization);
    const auto corner = root.Panel("view").AsRow(12.0f, 14.0f).At(TopRight);
    const auto turning = corner.Setting("Turn", "rotate-3d");
    const auto autoRotate = turning.Switch("autoRotateSwitch");
    // The switch is turned on before its listener is attached, so building the screen doesn't call
    // ToggleAutoRotation.
    autoRotate->SetOnSilently(true);
    autoRotate->ValueChanged.Add(&*customizer, &Vexo_UI_Canvas_Customizer::ToggleAutoRotation);
    const auto help = corner.RoundButton("controlsButton", "help", 72.0f, Tone::Secondary);
    const auto controls = root.Card("controlsPanel").Width(620.0f).At(TopRight, 0.0f, -130.0f).Inactive();
    controls.Text("title", "Controls", Role::Heading);
    controls.Paragraph("text", "Drag the showroom to turn the camera. Pick a class below, then what the car gets; "
                               "every choice is kept for this car.");
    // The toggling component sits on the help button, which stays active, and not on the card,
    // which starts inactive.
    const auto panel = help.With<Vexo_UI_ControlsPanel>();
    panel->controlsPanel = controls;
    help->Clicked.Add(&*panel, &Vexo_UI_ControlsPanel::TogglePanel);

    const auto tooltip = root.Text("tooltip", "", Role::Caption).At(Bottom, 0.0f, PanelLift - 40.0f);
    // The tooltip component sits on the very label that it is given as its text; the label starts
    // empty.
    tooltip.With<Vexo_UI_Tooltip>()->text = tooltip;
    return customizer;
}

} // namespace tolvane
