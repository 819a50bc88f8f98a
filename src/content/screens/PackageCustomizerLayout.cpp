#include "content/screens/PackageCustomizerLayout.h"

#include "garage/customizer/Vexo_ShowroomCamera.h"
#include "garage/customizer/Vexo_UI_CustomizerButtons.h"
#include "garage/customizer/Vexo_UI_Tooltip.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using namespace kit;

constexpr float PanelWidth = 1100.0f;
constexpr float PanelLift = theme::BannerHeight + 150.0f;

Node<CanvasImage> AddPanel(const Box& root, std::string_view name, std::string_view title) {
    const auto panel = root.Card(name).Width(PanelWidth).At(Bottom, 0.0f, PanelLift).Inactive();
    panel.Text("title", title, Role::Heading);
    return panel;
}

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
        Color shown = Vexo_UI_Color::ColorOf(picked);
        shown.a = 1.0f;
        tile.Tint(shown);
        const auto color = tile.With<Vexo_UI_Color>();
        color->_pickedColor = picked;
        tile->Clicked.Add(&*color, &Vexo_UI_Color::OnClick);
    }
}

void AddUpgrades(const Box& panel) {
    constexpr std::tuple<Vexo_UI_Upgrade::UpgradeClass, std::string_view, std::string_view, std::string_view> Rows[] = {
        {Vexo_UI_Upgrade::UpgradeClass::Engine, "engineUpgrade", "Engine", "engine"},
        {Vexo_UI_Upgrade::UpgradeClass::Handling, "handlingUpgrade", "Handling", "steering"},
        {Vexo_UI_Upgrade::UpgradeClass::Brake, "brakeUpgrade", "Brakes", "stop-circle"},
        {Vexo_UI_Upgrade::UpgradeClass::Speed, "speedUpgrade", "Speed", "speedometer"}};
    const auto row = panel.Row("upgrades", 16.0f);
    for (const auto& [kind, name, caption, icon] : Rows) {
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

template <class Part>
void AddChoices(const Box& panel, std::string_view prefix, int count) {
    const auto row = panel.Row("choices", 14.0f);
    for (int index = -1; index < count; ++index) {
        const auto button = row.SecondaryButton(fmt::format("{}{}", prefix, index + 1),
                                                index < 0 ? std::string("None") : fmt::format("{}", index + 1));
        const auto part = button.template With<Part>();
        part->index = index;
        button->Clicked.Add(&*part, &Part::Upgrade);
    }
}

void AddWheels(const Box& panel) {
    const auto row = panel.Row("choices", 14.0f);
    for (int index = 0; index < 4; ++index) {
        const auto button = row.SecondaryButton(fmt::format("wheel{}", index + 1), fmt::format("Rim {}", index + 1));
        const auto wheel = button.With<Vexo_UI_Wheel>();
        wheel->wheelIndex = index;
        button->Clicked.Add(&*wheel, &Vexo_UI_Wheel::OnClick);
    }
}

void AddSetup(const Box& panel) {
    using Class = Vexo_UI_CustomizationSlider::CustomizationClass;
    constexpr std::tuple<Class, std::string_view, std::string_view, float, float> Sliders[] = {
        {Class::Cambers_Front, "frontCamberSlider", "Front camber", -10.0f, 10.0f},
        {Class::Cambers_Rear, "rearCamberSlider", "Rear camber", -10.0f, 10.0f},
        {Class::SuspensionTargets_Front, "frontHeightSlider", "Front stiffness", 0.0f, 1.0f},
        {Class::SuspensionTargets_Rear, "rearHeightSlider", "Rear stiffness", 0.0f, 1.0f},
        {Class::SuspensionSprings_Front, "frontSpringSlider", "Front spring", 20000.0f, 90000.0f},
        {Class::SuspensionSprings_Rear, "rearSpringSlider", "Rear spring", 20000.0f, 90000.0f}};
    const auto grid = panel.Grid("sliders", 2, {500.0f, 76.0f}, 14.0f);
    for (const auto& [kind, name, caption, low, high] : Sliders) {
        const auto setting = grid.Setting(caption, "tune");
        const auto value = setting.Text(fmt::format("{}Value", name), "0", Role::Number).FontSize(26.0f);
        const auto bar = setting.SliderBar(name, low, high).Grow();
        const auto slider = bar.With<Vexo_UI_CustomizationSlider>();
        slider->customizationClass = kind;
        slider->slider = bar;
        slider->sliderValue = value;
        bar->ValueChanged.Add(&*slider, &Vexo_UI_CustomizationSlider::OnSlider);
    }
}

} // namespace

Node<Vexo_UI_Canvas_Customizer> BuildPackageCustomizer(const Box& canvas) {
    const auto root = canvas.Group("PackageCustomizer").Fill();
    const auto customizer = root.With<Vexo_UI_Canvas_Customizer>();
    root.TouchArea("showroomDrag").With<Vexo_UI_ShowroomCameraDrag>();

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
    customizer->decalsClass = AddPanel(root, "decalsClass", "Decals");
    customizer->neonsClass = AddPanel(root, "neonsClass", "Neon");

    const auto classes = root.Panel("classes").AsRow(12.0f, 14.0f).At(Bottom, 0.0f, theme::BannerHeight + 10.0f);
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
        Vexo_UI_Canvas_Customizer* owner = &*customizer;
        SceneObject* shown = panel.Get();
        Button* pressed = &*button;
        button->Clicked.Add(owner, [owner, shown, pressed] {
            owner->ChooseClass(shown);
            owner->CheckButtonColors(pressed);
        });
    }
    const auto tooltip = root.Text("tooltip", "", Role::Caption).At(Bottom, 0.0f, PanelLift - 40.0f);
    tooltip.With<Vexo_UI_Tooltip>()->text = tooltip;
    return customizer;
}

} // namespace tolvane
